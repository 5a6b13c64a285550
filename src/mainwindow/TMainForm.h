#pragma once
#include <QMainWindow>

// The program's main window. For now an empty frame: the tree, the list and the
// commands arrive with the browsing work.
class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* parent = nullptr);
};
