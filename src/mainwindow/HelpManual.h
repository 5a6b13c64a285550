#pragma once
// The HTML manual shipped inside the program: unpacked into the user's cache folder and
// opened in the browser at the topic of a help context number.
#include <QString>
#include <QUrl>

namespace browse {

// The manual's page and anchor for a context (1: the contents).
QUrl ManualUrl(int context);
// Opens the manual at a context; false when it could not be unpacked or no browser could
// be started.
bool OpenManual(int context);

}  // namespace browse
