#include "uiservices/forms/WindowActivation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

namespace ui::forms {

void LetActivationSettle(QWidget* window, int waitMs) {
  QElapsedTimer waited;
  waited.start();
  do {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
  } while (!window->isActiveWindow() && window->isVisible() && waited.elapsed() < waitMs);
}

}  // namespace ui::forms
