#pragma once
// Drives a modal dialog from inside its own event loop, for the add/update-disk tests of the
// dialogs and of the main window.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace adddisktest {

// Runs `body` once a modal dialog of the program is up (after the steps it queues on being
// shown), then closes whatever modal dialog is left with Cancel. Nothing runs once `context`
// is gone.
inline void WhenShown(QObject* context, const std::function<void()>& body) {
  QTimer::singleShot(0, context, [context, body] {
    QTimer::singleShot(0, context, [body] {
      body();
      for (int i = 0; i < 4; ++i)
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
          dialog->reject();
    });
  });
}

// Runs `open`, and `body` with the modal dialog of type D it shows; false when it showed
// none.
template <typename D>
bool WhileShown(const std::function<void()>& open, const std::function<void(D&)>& body) {
  QObject context;
  bool ran = false;
  WhenShown(&context, [&] {
    auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    if (!dialog) return;
    ran = true;
    body(*dialog);
  });
  open();
  return ran;
}

}  // namespace adddisktest
