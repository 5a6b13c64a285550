#include "mainwindow/TMainForm.h"

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle("Ondrak");
  resize(900, 600);
}
