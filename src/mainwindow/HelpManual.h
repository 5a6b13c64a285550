#pragma once
// The HTML manual shipped inside the program: unpacked into the user's cache folder and
// opened in the browser at the topic of a help context number.
#include <QString>
#include <QUrl>

namespace browse {

// The manual's page and anchor for a context (1: the contents).
QUrl ManualUrl(int context);
// A page of the manual with an optional anchor: "search.html#found".
QUrl ManualPageUrl(const QString& page);
// Opens the manual at a context or a page; false when it could not be unpacked or no
// browser could be started.
bool OpenManual(int context);
bool OpenManual(const QUrl& url);

}  // namespace browse
