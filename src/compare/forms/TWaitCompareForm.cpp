/*
 * Shows a compare's progress text and four counts, and stays hidden until the first SetText.
 * Cancel merely sets a flag, which the running compare has to poll through CancelRequested; the
 * window does not close itself.
 */
#include "compare/forms/TWaitCompareForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace compare::forms {

TWaitCompareForm::TWaitCompareForm(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
  setObjectName("WaitCompareForm");
  setWindowTitle("Compare to media");
  setWindowModality(Qt::NonModal);
  auto* frame = new QVBoxLayout(this);
  text_ = new QLabel;
  frame->addWidget(text_);
  auto* grid = new QGridLayout;
  // The order must match the values in SetCounts and the index of CountText.
  const char* const captions[] = {"New Files:", "Changed Files:", "Unchanged Files:",
                                  "Deleted Files:"};
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(new QLabel(captions[i]), i, 0);
    counts_[i] = new QLabel("0");
    counts_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(counts_[i], i, 1);
  }
  frame->addLayout(grid);
  cancel_ = new QPushButton("Cancel");
  cancel_->setObjectName("CancelBtn");
  frame->addWidget(cancel_, 0, Qt::AlignHCenter);
  connect(cancel_, &QPushButton::clicked, this, [this] {
    cancelled_ = true;
    text_->setText("Canceled...");
  });
}

// After a cancel the "Canceled..." text stays, whatever the compare still reports.
void TWaitCompareForm::SetText(const QString& text) {
  if (!cancelled_) text_->setText(text);
  if (!isVisible()) show();
}

// SetCounts(3, 1, 40, 2) shows 3 new, 1 changed, 40 unchanged and 2 deleted files, and
// CountText(2) then gives "40".
void TWaitCompareForm::SetCounts(int newFiles, int changed, int same, int deleted) {
  const int values[] = {newFiles, changed, same, deleted};
  for (int i = 0; i < 4; ++i) counts_[i]->setText(QString::number(values[i]));
}

QString TWaitCompareForm::Text() const { return text_->text(); }
QString TWaitCompareForm::CountText(int counter) const { return counts_[counter]->text(); }

}  // namespace compare::forms
