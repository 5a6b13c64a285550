#pragma once
// The keyboard around short-lived windows: progress windows and dialogs.
#include <QObject>
#include <QPointer>

class QWidget;

namespace ui::forms {

// Lets the window system activate `window`, just shown, before the work goes on: events
// other than the user's are processed until the window is active, for `waitMs` at most.
// A progress window hidden before the window manager's answer to its activation came in
// kept that late answer: Qt then sent every key to the hidden window.
void LetActivationSettle(QWidget* window, int waitMs = 250);

// Gives the keyboard back to the window a dialog or progress window sat on (the main
// window, or a tool window such as the search window) when it closes and no visible window
// has it: without a window manager's help (or with a late answer from one) Qt left it with
// the hidden window, and no key reached the program any more.
class TKeyboardKeeper : public QObject {
 public:
  explicit TKeyboardKeeper(QWidget* mainWindow);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void GiveBack();

  QPointer<QWidget> main_;
  QPointer<QWidget> owner_;  // the window the dialog that closed last sat on
};

}  // namespace ui::forms
