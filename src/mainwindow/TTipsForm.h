#pragma once
// "Tip of the Day": one tip at a time, the next on request, and the setting that shows it
// at start-up.
#include <QDialog>

class QCheckBox;
class QLabel;

namespace settings {
class TSettings;
}

namespace browse {

class TTipsForm : public QDialog {
  Q_OBJECT
 public:
  TTipsForm(settings::TSettings& settings, QWidget* parent = nullptr);

  static const QStringList& Tips();
  void ShowTip(int index);

  QLabel* TipLabel;
  QCheckBox* ShowCheck;

 private:
  settings::TSettings& settings_;
  int index_ = 0;
};

}  // namespace browse
