#pragma once
// The splash window of the start-up: the program's picture and what it is doing. It
// closes by itself 3500 ms after it appeared.
#include <QTimer>
#include <QWidget>

class QLabel;

namespace app {

class TSplashForm : public QWidget {
  Q_OBJECT
 public:
  TSplashForm();
  void SetText(const QString& text);

  QLabel* TextLabel;

 private:
  QTimer closeTimer_;
};

}  // namespace app
