#include <QApplication>

#include "mainwindow/TMainForm.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("ondrak");
  TMainForm form;
  form.show();
  return app.exec();
}
