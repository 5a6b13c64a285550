#pragma once
// Showing a window that lives only for the length of one piece of work.
class QWidget;

namespace ui::forms {

// Lets the window system activate `window`, just shown, before the work goes on: events
// other than the user's are processed until the window is active, for `waitMs` at most.
// A progress window hidden before the window manager's answer to its activation came in
// kept that late answer: Qt then sent every key to the hidden window.
void LetActivationSettle(QWidget* window, int waitMs = 250);

}  // namespace ui::forms
