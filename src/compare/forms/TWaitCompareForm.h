#pragma once
// The compare's progress window: a tool window over the main window with the running
// counts of new, changed, unchanged and deleted files, and Cancel. It shows with the first
// text of the compare (after its questions); the compare runs as a background job, and
// the program's other windows stay usable.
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
