#pragma once
// "Change Serial Number?": asked before a medium that looks like an already catalogued disk
// is added as a new disk, so that it can be told apart from that disk in the future.
#include <QDialog>

#include "adddisk/AddDiskState.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace adddisk::forms {

class TSerialAskForm : public QDialog {
  Q_OBJECT
 public:
  explicit TSerialAskForm(QWidget* parent = nullptr);

  // Shows the question modally with the check box off. Escape and the close box answer No.
  TSerialAnswer Ask();

  QLabel* IconLabel;
  QLabel* TextLabel;
  QPushButton* YesBtn;
  QPushButton* NoBtn;
  QCheckBox* DontAskCheck;
};

}  // namespace adddisk::forms
