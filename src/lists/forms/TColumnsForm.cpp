/*
 * Edits the column order and visibility of one list at a time on the copy edit_, which reaches the
 * shared layouts and the list's header only through Apply. Load fills the copy and Fill shows it
 * as checkable rows; Move and the check boxes change it and mark it pending. The check list leaves
 * out columns the view does not have, so positions_ translates a row into its layout position.
 * filling_ is set while code changes the widgets, to keep their signals from being taken for the
 * user's edits.
 */
#include "lists/forms/TColumnsForm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "lists/forms/ColumnView.h"
#include "mainwindow/TFileListModel.h"

namespace lists::forms {

namespace {
// The main list's column sets, named from their fixed tables while the list shows the
// other set.
constexpr int kDiskColumns = 7, kFileColumns = 8;
}  // namespace

TColumnsForm::TColumnsForm(QWidget* parent) : QDialog(parent) {
  setObjectName("ColumnsForm");
  setWindowTitle("Columns Setup");
  setModal(true);
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel("List View to modify:"), 0, 0, 1, 2);
  list_ = new QComboBox;
  list_->setObjectName("ListCombo");
  for (int i = 0; i < kLayoutCount; ++i) list_->addItem(LayoutTitle(i));
  layout->addWidget(list_, 1, 0, 1, 2);
  layout->addWidget(new QLabel("Column Order and State:"), 2, 0, 1, 2);
  columns_ = new QListWidget;
  columns_->setObjectName("ColumnsCheckList");
  layout->addWidget(columns_, 3, 0, 3, 1);
  up_ = new QPushButton("Up");
  up_->setObjectName("UpBtn");
  down_ = new QPushButton("Down");
  down_->setObjectName("DownBtn");
  layout->addWidget(up_, 3, 1);
  layout->addWidget(down_, 4, 1);
  auto* buttons = new QDialogButtonBox;
  QPushButton* ok = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
  ok->setObjectName("OKBtn");
  QPushButton* cancel = buttons->addButton("C&ancel", QDialogButtonBox::RejectRole);
  cancel->setObjectName("CancelBtn");
  apply_ = buttons->addButton("Apply", QDialogButtonBox::ApplyRole);
  apply_->setObjectName("ApplyBtn");
  revert_ = buttons->addButton("Revert", QDialogButtonBox::ResetRole);
  revert_->setObjectName("RevertBtn");
  layout->addWidget(buttons, 6, 0, 1, 2);

  connect(up_, &QPushButton::clicked, this, [this] { Move(-1); });
  connect(down_, &QPushButton::clicked, this, [this] { Move(1); });
  connect(ok, &QPushButton::clicked, this, [this] {
    Apply();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(apply_, &QPushButton::clicked, this, &TColumnsForm::Apply);
  connect(revert_, &QPushButton::clicked, this, &TColumnsForm::Revert);
  connect(list_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (filling_ || index == index_) return;
    // Unsaved changes go to the list being left: index_ still names it here, and Load changes it
    // only afterwards.
    if (pending_) Apply();
    Load(index);
  });
  connect(columns_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (filling_) return;
    // With eight columns and an order starting 0, 9, 1, row 1 of the check list stands for layout
    // position 2, so the row number cannot be used directly.
    edit_.Visible[positions_[columns_->row(item)]] = item->checkState() == Qt::Checked ? 1 : 0;
    SetPending(true);
  });
}

int TColumnsForm::Open(int index) {
  Load(index);
  return exec();
}

int TColumnsForm::ColumnCount() const {
  // A live header decides; the fixed counts serve the main list's set that is not on show. Other
  // lists without a header give 0 and an empty check list.
  if (QHeaderView* header = HeaderOf ? HeaderOf(index_) : nullptr) return header->count();
  if (index_ == liDisks) return kDiskColumns;
  if (index_ == liFiles) return kFileColumns;
  return 0;
}

QString TColumnsForm::Caption(int column) const {
  if (QHeaderView* header = HeaderOf ? HeaderOf(index_) : nullptr)
    return header->model()->headerData(column, Qt::Horizontal).toString();
  return browse::ColumnCaption(index_ == liDisks ? browse::TColumnSet::Disks : browse::TColumnSet::Files,
                               column);
}

void TColumnsForm::Load(int index) {
  // This is set first because ColumnCount and Caption, called through Fill, look up the header by
  // it.
  index_ = index;
  filling_ = true;
  list_->setCurrentIndex(index);
  filling_ = false;
  // The stored layout is the base; when there is a header, its present order and visibility are
  // laid over it.
  edit_ = ColumnLayouts()[index];
  if (QHeaderView* header = HeaderOf ? HeaderOf(index) : nullptr)
    edit_ = ReadLayout(header, edit_, HiddenColumnOf ? HiddenColumnOf(index) : QList<int>());
  Fill();
  columns_->setCurrentRow(0);
  SetPending(false);
}

void TColumnsForm::Fill() {
  filling_ = true;
  // The row is remembered because clear() loses it. After refilling it is limited to the last row,
  // or -1 when the list is empty.
  const int row = columns_->currentRow();
  columns_->clear();
  positions_.clear();
  const int count = ColumnCount();
  for (int p = 0; p < kLayoutColumns; ++p) {
    if (edit_.Order[p] >= count) continue;
    auto* item = new QListWidgetItem(Caption(edit_.Order[p]), columns_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // This emits itemChanged before the row has its entry in positions_; without filling_ the
    // handler would index past the end.
    item->setCheckState(edit_.Visible[p] ? Qt::Checked : Qt::Unchecked);
    positions_.push_back(p);
  }
  columns_->setCurrentRow(std::min(row, columns_->count() - 1));
  filling_ = false;
}

void TColumnsForm::Move(int delta) {
  const int row = columns_->currentRow();
  const int other = row + delta;
  // Nothing moves without a current row, or past either end.
  if (row < 0 || other < 0 || other >= int(positions_.size())) return;
  // The swap uses layout positions, so entries for columns the view lacks stay where they are:
  // rows at positions 0 and 2 trade places around position 1.
  edit_.Swap(positions_[row], positions_[other]);
  Fill();
  // The selection follows the moved column, so repeated clicks carry it further.
  columns_->setCurrentRow(other);
  SetPending(true);
}

void TColumnsForm::Apply() {
  // This updates the layouts in memory; nothing is written to the settings store here.
  ColumnLayouts()[index_] = edit_;
  if (QHeaderView* header = HeaderOf ? HeaderOf(index_) : nullptr)
    ApplyLayout(header, edit_, HiddenColumnOf ? HiddenColumnOf(index_) : QList<int>(),
                index_ >= liFound);
  SetPending(false);
}

void TColumnsForm::SetPending(bool on) {
  pending_ = on;
  apply_->setEnabled(on);
  revert_->setEnabled(on);
}

}  // namespace lists::forms
