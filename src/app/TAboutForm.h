#pragma once
// The about box.
#include <QDialog>

namespace app {

class TAboutForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutForm(QWidget* parent = nullptr);
};

}  // namespace app
