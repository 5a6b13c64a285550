#pragma once
// "Replace Item?": the overwrite question of a copy, with the details of both items and
// the box that keeps the answer for the rest of the copy.
#include <QDialog>

#include "fileops/CopyRun.h"

class QCheckBox;
class QPushButton;

namespace fileops::forms {

class TOverwriteAskForm : public QDialog {
  Q_OBJECT
 public:
  // `incomingDetails` as the run tells them (TOverwriteAsk).
  TOverwriteAskForm(const QString& existing, const QString& incoming,
                    const QString& incomingDetails, QWidget* parent = nullptr);
  // Shows the question modally.
  TOverwriteReply Ask();

  QPushButton* YesBtn;
  QPushButton* NoBtn;
  QPushButton* CancelBtn;
  QCheckBox* SameAnswerCheck;

 protected:
  // As in a message box, a button's access key works without Alt too: Y, N, D.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TOverwriteAnswer answer_ = TOverwriteAnswer::Cancel;
};

// "Missing Files or Folders": the items of a medium that are not there; true: Continue.
bool ConfirmMissingItems(const QStringList& missing, QWidget* parent);

}  // namespace fileops::forms
