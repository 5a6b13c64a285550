#include "adddisk/forms/TDiskSelectForm.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "browse/ItemCompare.h"
#include "uiservices/UiServices.h"

namespace adddisk::forms {

namespace {

// The columns are the disk columns of the main file list, in their positions 0-6.
const char* const kColumns[] = {"Disk Name",  "Media Type",   "Volume Name", "Capacity",
                                "Free Space", "Last Updated", "Description"};

}  // namespace

// The matching disks as rows; a header click sorts them, the same header again reverses.
class TDiskSelectModel : public QAbstractTableModel {
 public:
  // Every node passed in must have its record in Data, and that record's Node must lead back to
  // it, since DiskAt and Disks return nodes by that route.
  TDiskSelectModel(const std::vector<DBNode*>& disks, const browse::TItemTextOptions& texts,
                   QObject* parent)
      : QAbstractTableModel(parent), texts_(texts) {
    for (DBNode* d : disks) disks_.push_back(d->Data);
  }

  DBNode* DiskAt(int row) const {
    return row >= 0 && row < int(disks_.size()) ? disks_[row]->Node : nullptr;
  }
  std::vector<DBNode*> Disks() const {
    std::vector<DBNode*> nodes;
    for (TItemHeader* rec : disks_) nodes.push_back(+rec->Node);  // copied out of the packed record
    return nodes;
  }

  void SortBy(int column) {
    // Must be worked out before key is overwritten, as it compares with the previous column. From
    // the initial key -1, a click on column 2 sorts with reverse false, a second click on 2 turns
    // it true, and a click on column 0 starts again at false.
    spec_.reverse = column == spec_.key ? !spec_.reverse : false;
    spec_.key = column;
    // The two signals make the view redraw the moved rows. Persistent indexes are not remapped, so
    // the selection stays at its row number and not with its disk; the header click handler in the
    // form corrects that.
    emit layoutAboutToBeChanged();
    browse::TItemComparer(spec_).Sort(disks_);
    emit layoutChanged();
  }
  const browse::TSortSpec& Spec() const { return spec_; }

  int rowCount(const QModelIndex& parent = {}) const override {
    // Rows have no children: the table is flat, so a valid parent has neither rows nor columns.
    return parent.isValid() ? 0 : int(disks_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(std::size(kColumns));
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    // The column number goes straight to ItemText, and SortBy uses the same number as its sort
    // key. A change to the order of kColumns would therefore put headings over the wrong data.
    return browse::ItemText(disks_[index.row()], index.column(), texts_);
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return QString::fromLatin1(kColumns[section]);
  }

 private:
  std::vector<TItemHeader*> disks_;
  browse::TItemTextOptions texts_;
  browse::TSortSpec spec_{-1, false, false};  // no column sorted yet
};

TDiskSelectForm::TDiskSelectForm(const std::vector<DBNode*>& disks,
                                 const browse::TItemTextOptions& texts, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Select Disk"));
  TextLabel = new QLabel(
      QStringLiteral("The following disks in catalog have been detected to have the same "
                     "properties as the inserted media. Select the disk you would like to update "
                     "in catalog (right-click a disk to access detailed info about that disk):"),
      this);
  TextLabel->setWordWrap(true);

  model_ = new TDiskSelectModel(disks, texts, this);
  DiskList = new QTableView(this);
  DiskList->setObjectName(QStringLiteral("DiskList"));
  DiskList->setModel(model_);
  DiskList->setSelectionBehavior(QAbstractItemView::SelectRows);
  DiskList->setSelectionMode(QAbstractItemView::SingleSelection);
  DiskList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DiskList->setShowGrid(false);
  DiskList->verticalHeader()->hide();
  DiskList->horizontalHeader()->setSectionsClickable(true);
  DiskList->horizontalHeader()->setStretchLastSection(true);
  DiskList->setContextMenuPolicy(Qt::CustomContextMenu);
  DiskList->setMinimumSize(560, 160);
  // Gives Update a disk to work on from the start; it needs the model set above.
  if (model_->rowCount() > 0) DiskList->selectRow(0);
  connect(DiskList->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    // Remembered as a disk, because after the sort the same row number may stand for another one.
    // If the disk moves from row 0 to row 3, row 3 is selected below; with no selection this is
    // null and nothing is selected again.
    DBNode* current = CurrentDisk();
    model_->SortBy(column);
    DiskList->horizontalHeader()->setSortIndicatorShown(true);
    DiskList->horizontalHeader()->setSortIndicator(
        column, model_->Spec().reverse ? Qt::DescendingOrder : Qt::AscendingOrder);
    const std::vector<DBNode*> order = model_->Disks();
    const auto at = std::find(order.begin(), order.end(), current);
    if (at != order.end()) DiskList->selectRow(int(at - order.begin()));
  });
  // The position arrives in the viewport's coordinates, so both indexAt and the mapping to the
  // screen use the viewport. A click below the last row opens no menu.
  connect(DiskList, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    const QModelIndex at = DiskList->indexAt(pos);
    if (!at.isValid()) return;
    // The menu acts on the selected disk, so the row under the mouse has to be selected before the
    // menu opens.
    DiskList->selectRow(at.row());
    ShowDiskMenu(DiskList->viewport()->mapToGlobal(pos));
  });

  UpdateBtn = new QPushButton(QStringLiteral("&Update"), this);
  AddNewBtn = new QPushButton(QStringLiteral("Add as New"), this);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  HintBtn = new QPushButton(QStringLiteral("Hint"), this);
  UpdateBtn->setDefault(true);
  // answer_ is stored before the dialog closes, because accept() alone cannot tell an update from
  // adding a new disk.
  auto finish = [this](TDiskSelectAnswer answer) {
    answer_ = answer;
    if (answer == TDiskSelectAnswer::dsCancel)
      reject();
    else
      accept();
  };
  connect(UpdateBtn, &QPushButton::clicked, this,
          [finish] { finish(TDiskSelectAnswer::dsUpdate); });
  connect(AddNewBtn, &QPushButton::clicked, this,
          [finish] { finish(TDiskSelectAnswer::dsAddNew); });
  // Needs no answer of its own: Ask has already set dsCancel, which also covers Escape and the
  // close box.
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HintBtn, &QPushButton::clicked, this, &TDiskSelectForm::ShowHint);

  DiskMenu = new QMenu(this);
  UpdateThisDisk = DiskMenu->addAction(QStringLiteral("Update This Disk"));
  DiskProperties = DiskMenu->addAction(QStringLiteral("Disk Properties"));
  DiskMenu->setDefaultAction(UpdateThisDisk);
  // Goes through the button so that the menu and the button share one path, and the menu entry
  // does nothing while the button is disabled.
  connect(UpdateThisDisk, &QAction::triggered, UpdateBtn, &QPushButton::click);
  // Enabled by the add-disk dialog when it can show disk properties.
  DiskProperties->setShortcuts({QKeySequence(Qt::Key_F4), QKeySequence(Qt::ALT | Qt::Key_Return),
                                QKeySequence(Qt::ALT | Qt::Key_Enter)});
  DiskProperties->setShortcutContext(Qt::WindowShortcut);
  DiskProperties->setEnabled(false);
  // The action also belongs to the dialog itself, so its shortcuts work while the menu is closed.
  // Key_Return and Key_Enter are the main and the keypad key, hence both are listed.
  addAction(DiskProperties);
  // Key presses go to the table, which has the focus, so Shift+F10 has to be caught there before
  // the table handles it.
  DiskList->installEventFilter(this);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {UpdateBtn, AddNewBtn, CancelBtn, HintBtn}) buttons->addWidget(b);
  auto* all = new QVBoxLayout(this);
  all->addWidget(TextLabel);
  all->addWidget(DiskList, 1);
  all->addLayout(buttons);
}

// Reads the selection, not the current index. Ctrl+click can clear a single selection, so null is
// possible even when the list has rows.
DBNode* TDiskSelectForm::CurrentDisk() const {
  const QModelIndexList rows = DiskList->selectionModel()->selectedRows();
  return rows.isEmpty() ? nullptr : model_->DiskAt(rows.first().row());
}

std::vector<DBNode*> TDiskSelectForm::ListedDisks() const { return model_->Disks(); }

void TDiskSelectForm::ShowDiskMenu(const QPoint& globalPos) {
  if (!CurrentDisk()) return;
  DiskMenu->popup(globalPos);
}

TDiskSelectAnswer TDiskSelectForm::Ask(DBNode*& chosen) {
  // Reset on each call, so that an answer from an earlier run cannot survive a dialog closed with
  // Escape.
  answer_ = TDiskSelectAnswer::dsCancel;
  DiskList->setFocus();
  exec();
  chosen = answer_ == TDiskSelectAnswer::dsUpdate ? CurrentDisk() : nullptr;
  // An update without a selected row counts as a cancel, so a caller that gets dsUpdate can rely
  // on chosen not being null. For the other answers chosen is null.
  if (answer_ == TDiskSelectAnswer::dsUpdate && !chosen) return TDiskSelectAnswer::dsCancel;
  return answer_;
}

bool TDiskSelectForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DiskList && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The modifiers must be exactly Shift; Ctrl+Shift+F10, for instance, goes on to the table.
    if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
      const QRect row = DiskList->visualRect(DiskList->currentIndex());
      // Opens the menu at the lower left corner of the current cell, since there is no mouse
      // position to use.
      ShowDiskMenu(DiskList->viewport()->mapToGlobal(row.bottomLeft()));
      // Stops the key here, so the table does not handle it as well.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TDiskSelectForm::ShowHint() {
  ui::Ui().MessageBox(
      QStringLiteral("Hint on updating disks"),
      QStringLiteral(
          "The next time, if you would like to update data for an existing disk\r in a catalog, "
          "it is easier to do it by selecting disk in the left pane,\r right click it and select "
          "\"Update Disk Data\" from its object menu. \rThis way, there will be no need for "
          "selecting disks like it is now."),
      ui::mbOK, ui::MsgIcon::Information);
}

}  // namespace adddisk::forms
