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
// has it, unless another window opened meanwhile: without a window manager's help (or with a late answer from one) Qt left it with
// the hidden window, and no key reached the program any more.
// Once the main window has the keyboard again, its focus is where it was before the
// dialog: a command chosen from the menu by keys had left it on the menu bar, which takes
// no keys but Tab.
class TKeyboardKeeper : public QObject {
 public:
  explicit TKeyboardKeeper(QWidget* mainWindow);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void GiveBack();
  void RestoreFocus();

  QPointer<QWidget> main_;
  QPointer<QWidget> owner_;  // the window the dialog that closed last sat on
  QPointer<QWidget> focus_;  // the main window's last focus widget other than the menu bar
  bool returning_ = false;   // a dialog closed; the main window's focus is due back
  bool shownSince_ = false;  // another window opened after it: that one takes the keys
};

}  // namespace ui::forms
