#pragma once
// "What is this?" for any window: until the next mouse click the cursor asks, and the
// click opens the manual at the topic of what was clicked.
#include <QWidget>
#include <functional>

namespace browse {

// The topic of the widget clicked: `topicOf` may name it (0: it does not), else the
// nearest "helpContext" property of the widget or of what holds it, else the contents.
// Escape leaves the mode without opening the manual.
void StartHelpMode(std::function<int(QWidget*)> topicOf = {});

// The manual at a topic, or a message saying where its pages are when no browser could
// be started for it.
void ShowManual(int context);
// The same for a page of the manual ("search.html#found").
void ShowManualPage(const QString& page);

}  // namespace browse
