#include "uiservices/forms/WindowActivation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace ui::forms {

void LetActivationSettle(QWidget* window, int waitMs) {
  QElapsedTimer waited;
  waited.start();
  do {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
  } while (!window->isActiveWindow() && window->isVisible() && waited.elapsed() < waitMs);
}

TKeyboardKeeper::TKeyboardKeeper(QWidget* mainWindow) : QObject(mainWindow), main_(mainWindow) {
  qApp->installEventFilter(this);
}

bool TKeyboardKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Hide && watched->isWidgetType()) {
    auto* window = static_cast<QWidget*>(watched);
    if (window->isWindow() && window != main_ &&
        (window->isModal() || window->windowType() == Qt::Dialog)) {
      QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
      owner_ = owner && owner->isVisible() ? owner : main_.data();
      QTimer::singleShot(0, this, &TKeyboardKeeper::GiveBack);
    }
  }
  return false;
}

void TKeyboardKeeper::GiveBack() {
  QWidget* owner = owner_ ? owner_.data() : main_.data();
  if (!owner || !owner->isVisible() || QApplication::activeModalWidget() ||
      QApplication::activePopupWidget())
    return;
  if (QWindow* focused = QGuiApplication::focusWindow(); focused && focused->isVisible()) return;
  owner->activateWindow();
}

}  // namespace ui::forms
