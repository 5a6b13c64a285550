#pragma once
// The compare's progress window: a borderless window over the program with the running
// counts of new, changed, unchanged and deleted files, and Cancel. The program's other
// windows are disabled while it shows.
#include <QDialog>

#include "compare/MediaCompare.h"

class QLabel;
class QPushButton;

namespace compare::forms {

class TWaitCompareForm : public QDialog, public TCompareProgress {
  Q_OBJECT
 public:
  explicit TWaitCompareForm(QWidget* parent = nullptr);

  void SetText(const QString& text) override;
  void SetCounts(int newFiles, int changed, int same, int deleted) override;
  void ProcessEvents() override;
  bool CancelRequested() const override { return cancelled_; }

  QString Text() const;
  QString CountText(int counter) const;  // 0 new, 1 changed, 2 unchanged, 3 deleted

 private:
  QLabel* text_;
  QLabel* counts_[4];
  QPushButton* cancel_;
  bool cancelled_ = false;
};

}  // namespace compare::forms
