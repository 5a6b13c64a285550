/*
 * Returns the keyboard to a sensible place after a dialog closes. The keeper filters the
 * application's events: a dialog's Hide notes its owner and queues GiveBack, which activates that
 * owner or, if the main window is concerned, restores the focus inside it. RestoreFocus also runs
 * when the main window becomes active while a return is pending.
 */
#include "uiservices/forms/WindowActivation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace ui::forms {

// Runs at least one round of events, even with waitMs at 0. User input stays queued until later,
// and hiding the window ends the wait early.
void LetActivationSettle(QWidget* window, int waitMs) {
  QElapsedTimer waited;
  waited.start();
  do {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
  } while (!window->isActiveWindow() && window->isVisible() && waited.elapsed() < waitMs);
}

namespace {
// Accepts null. A menu bar does not count, so it is neither remembered as the last focus nor left
// holding the keys.
bool TakesKeys(const QWidget* w) { return w && w->isVisible() && !qobject_cast<const QMenuBar*>(w); }
}  // namespace

TKeyboardKeeper::TKeyboardKeeper(QWidget* mainWindow) : QObject(mainWindow), main_(mainWindow) {
  qApp->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (main_ && now && now->window() == main_ && TakesKeys(now)) focus_ = now;
  });
}

bool TKeyboardKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Hide && watched->isWidgetType()) {
    auto* window = static_cast<QWidget*>(watched);
    if (window->isWindow() && window != main_ &&
        (window->isModal() || window->windowType() == Qt::Dialog)) {
      QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
      owner_ = owner && owner->isVisible() ? owner : main_.data();
      returning_ = owner_ == main_;
      shownSince_ = false;
      // Deferred until the event loop runs again, because the dialog is still in the middle of
      // hiding here.
      QTimer::singleShot(0, this, &TKeyboardKeeper::GiveBack);
    }
  } else if (event->type() == QEvent::Show && watched->isWidgetType() && watched != main_) {
    // A window opened right after a dialog closed (the tips after the start's progress
    // window) is the one to take the keys, though no window has them yet.
    const auto* window = static_cast<QWidget*>(watched);
    // Popups and tooltips have other window types and do not stop the return.
    if (window->isWindow() &&
        (window->windowType() == Qt::Dialog || window->windowType() == Qt::Window))
      shownSince_ = true;
  } else if (event->type() == QEvent::WindowActivate && watched == main_ && returning_) {
    QTimer::singleShot(0, this, &TKeyboardKeeper::RestoreFocus);
  }
  // The filter just watches; true would swallow the event.
  return false;
}

void TKeyboardKeeper::GiveBack() {
  QWidget* owner = owner_ ? owner_.data() : main_.data();
  if (!owner || !owner->isVisible() || shownSince_ || QApplication::activeModalWidget() ||
      QApplication::activePopupWidget())
    return;
  // A visible window that already has the keyboard keeps it.
  QWindow* focused = QGuiApplication::focusWindow();
  if (!focused || !focused->isVisible())
    owner->activateWindow();  // the focus follows once the window is active
  else if (owner == main_)
    RestoreFocus();
}

void TKeyboardKeeper::RestoreFocus() {
  if (!main_ || QApplication::activeWindow() != main_ || QApplication::activeModalWidget() ||
      QApplication::activePopupWidget())
    return;
  // Cleared only after the checks above, so a blocked attempt is retried at the next activation.
  returning_ = false;
  if (TakesKeys(QApplication::focusWidget())) return;
  QWidget* to = focus_;
  if (!TakesKeys(to) || !to->isEnabled() || to->window() != main_) {
    // Gone meanwhile (an in-place editor, say): the first control Tab would reach.
    to = nullptr;
    // The focus chain is a ring, so coming back to main_ ends the search.
    for (QWidget* w = main_->nextInFocusChain(); w && w != main_; w = w->nextInFocusChain())
      if (w->window() == main_ && TakesKeys(w) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
        to = w;
        break;
      }
  }
  if (to) to->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace ui::forms
