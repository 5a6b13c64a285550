#pragma once
// The about box.
#include <QDialog>

namespace browse {

class TAboutForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutForm(QWidget* parent = nullptr);
};

}  // namespace browse
