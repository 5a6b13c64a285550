/*
 * Shows two catalogs next to each other and applies the buttons and drops to the disks selected in
 * the active pane. The combos and list entries carry raw node pointers, so a list has to be
 * refilled or trimmed whenever its nodes go. Focus or a drop sets active_, from which source,
 * target, button captions and status line are derived. Each operation calls the functions of
 * CatalogManager, reports through the Changed and DisksDeleted callbacks, and then brings the
 * controls or the status line up to date.
 */
#include "diskmgmt/forms/TCatManagerForm.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

#include "diskmgmt/CatalogManager.h"
#include "diskmgmt/forms/TDragDropListBox.h"
#include "model/Model.h"
#include "uiservices/UiServices.h"
#include "util/Text.h"

namespace diskmgmt::forms {

TCatManagerForm::TCatManagerForm(DBTree& tree, QWidget* parent) : QDialog(parent), tree_(tree) {
  setWindowTitle("Catalog Manager");
  setObjectName("TCatManagerForm");
  // One fresh token for both lists: they recognise each other's drags, while a second dialog gets
  // another token.
  const QByteArray token = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
  CatalogCombo1 = new QComboBox(this);
  CatalogCombo2 = new QComboBox(this);
  DiskList1 = new TDragDropListBox(1, token, this);
  DiskList2 = new TDragDropListBox(2, token, this);
  MoveBtn = new QPushButton("Move >>", this);
  CopyBtn = new QPushButton("Copy >>", this);
  RenameBtn = new QPushButton("Rename", this);
  DeleteBtn = new QPushButton("Delete", this);
  DoneBtn = new QPushButton("Close", this);
  StatusBar = new QLabel(this);
  CatalogCombo1->setObjectName("CatalogCombo1");
  CatalogCombo2->setObjectName("CatalogCombo2");
  DiskList1->setObjectName("DiskList1");
  DiskList2->setObjectName("DiskList2");
  MoveBtn->setObjectName("MoveBtn");
  CopyBtn->setObjectName("CopyBtn");
  RenameBtn->setObjectName("RenameBtn");
  DeleteBtn->setObjectName("DeleteBtn");
  DoneBtn->setObjectName("DoneBtn");
  StatusBar->setObjectName("StatusBar");
  StatusBar->setFrameShape(QFrame::StyledPanel);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Left Catalog:", this), 0, 0);
  grid->addWidget(new QLabel("Right Catalog:", this), 0, 2);
  grid->addWidget(CatalogCombo1, 1, 0);
  grid->addWidget(CatalogCombo2, 1, 2);
  grid->addWidget(DiskList1, 2, 0);
  grid->addWidget(DiskList2, 2, 2);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {MoveBtn, CopyBtn, RenameBtn, DeleteBtn}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(DoneBtn);
  grid->addLayout(buttons, 2, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(StatusBar);
  resize(640, 420);

  for (int pane : {1, 2}) {
    Combo(pane)->installEventFilter(this);
    List(pane)->installEventFilter(this);
    // QComboBox emits activated for a choice by the user, not for setCurrentIndex; Fill therefore
    // fills the lists itself.
    connect(Combo(pane), &QComboBox::activated, this, [this, pane] {
      FillList(pane);
      UpdateControls();
    });
    connect(List(pane), &QListWidget::itemSelectionChanged, this, [this] { UpdateStatus(); });
    connect(List(pane), &QListWidget::currentRowChanged, this, [this] { UpdateControls(); });
    // The drop is signalled by the receiving list, with the pane the disks came from. Making that
    // pane active first lets Transfer find the source and target the way the buttons do. A drop
    // moves, it does not copy.
    connect(List(pane), &TDragDropListBox::DisksDropped, this, [this](int from) {
      SetActivePane(from);
      Transfer(browse::TDiskTransfer::Move);
    });
  }
  connect(MoveBtn, &QPushButton::clicked, this, &TCatManagerForm::MoveClick);
  connect(CopyBtn, &QPushButton::clicked, this, &TCatManagerForm::CopyClick);
  connect(RenameBtn, &QPushButton::clicked, this, &TCatManagerForm::RenameClick);
  connect(DeleteBtn, &QPushButton::clicked, this, &TCatManagerForm::DeleteClick);
  connect(DoneBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TCatManagerForm::Execute(DBNode* mainSelected) {
  Fill(mainSelected);
  exec();
}

// Starts the dialog's state afresh from the open catalogs. The combos come first because FillList
// asks them for the catalog, and UpdateControls comes last because it reads both lists.
void TCatManagerForm::Fill(DBNode* mainSelected) {
  const std::vector<DBNode*>& catalogs = tree_.roots();
  for (int pane : {1, 2}) {
    Combo(pane)->clear();
    for (DBNode* c : catalogs)
      Combo(pane)->addItem(util::DisplayText(c->Text), QVariant::fromValue<void*>(c));
  }
  // The left pane opens on the catalog holding the main tree's selected node, or on the first one
  // when nothing is selected.
  int left = 0;
  if (mainSelected)
    for (size_t i = 0; i < catalogs.size(); ++i)
      if (catalogs[i] == mainSelected->rootNode()) left = static_cast<int>(i);
  CatalogCombo1->setCurrentIndex(catalogs.empty() ? -1 : left);
  // The right pane takes the first catalog that is not on the left: left 0 gives right 1, left 2
  // gives right 0. With fewer than two catalogs it stays empty.
  CatalogCombo2->setCurrentIndex(catalogs.size() < 2 ? -1 : left != 0 ? 0 : 1);
  active_ = 1;
  FillList(1);
  FillList(2);
  UpdateControls();
}

// With no current entry the combo returns an invalid QVariant, which converts to a null pointer;
// callers test for that.
DBNode* TCatManagerForm::CatalogOf(int pane) const {
  return static_cast<DBNode*>(Combo(pane)->currentData().value<void*>());
}

void TCatManagerForm::FillList(int pane) {
  TDragDropListBox* list = List(pane);
  // Clearing and setting the current row would otherwise run UpdateControls on a half-filled list.
  // The signals being held back, the caller has to call UpdateControls afterwards.
  QSignalBlocker block(list);
  list->clear();
  if (DBNode* cat = CatalogOf(pane)) {
    for (DBNode* disk : cat->children()) {
      auto* item = new QListWidgetItem(util::DisplayText(disk->Text), list);
      item->setData(Qt::UserRole, QVariant::fromValue<void*>(disk));
    }
  }
  // NoUpdate makes the first row current without selecting it, so the buttons have a row to go by
  // while no disk is chosen yet.
  if (list->count() > 0) list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void TCatManagerForm::RefillPanes() {
  FillList(1);
  FillList(2);
  UpdateControls();
}

void TCatManagerForm::SetActivePane(int pane) {
  if (pane != 1 && pane != 2) return;
  active_ = pane;
  UpdateControls();
}

bool TCatManagerForm::eventFilter(QObject* watched, QEvent* event) {
  // Buttons are not watched, so pressing one leaves the pane the user last worked in active.
  if (event->type() == QEvent::FocusIn)
    for (int pane : {1, 2})
      if (watched == Combo(pane) || watched == List(pane)) SetActivePane(pane);
  return QDialog::eventFilter(watched, event);
}

void TCatManagerForm::UpdateControls() {
  const bool two = tree_.roots().size() >= 2;
  for (QWidget* w : {static_cast<QWidget*>(CatalogCombo2), static_cast<QWidget*>(DiskList2)}) {
    w->setEnabled(two);
    // The base colour is set by hand so that the disabled right pane looks like the dialog's
    // background and gets its normal colour back once two catalogs are open.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, palette().color(two ? QPalette::Base : QPalette::Button));
    w->setPalette(p);
  }
  TDragDropListBox* list = List(active_);
  const bool entry = list->count() > 0 && list->currentRow() >= 0;
  DeleteBtn->setEnabled(entry);
  RenameBtn->setEnabled(entry);
  // The panes may show the same catalog, and then there is nowhere to transfer to.
  const bool transfer = two && entry && CatalogOf(1) && CatalogOf(2) && CatalogOf(1) != CatalogOf(2);
  MoveBtn->setEnabled(transfer);
  CopyBtn->setEnabled(transfer);
  MoveBtn->setText(active_ == 1 ? "Move >>" : "<< Move");
  CopyBtn->setText(active_ == 1 ? "Copy >>" : "<< Copy");
  UpdateStatus();
}

void TCatManagerForm::UpdateStatus() {
  TDragDropListBox* list = List(active_);
  std::vector<DBNode*> all;
  // The status line covers every disk of the active pane as well as the selected ones, so the
  // whole list is collected.
  for (int row = 0; row < list->count(); ++row) all.push_back(list->NodeAt(row));
  StatusBar->setText(PaneStatusText(active_ == 1, all, list->SelectedDisks()));
}

void TCatManagerForm::Changed(DBNode* catalog) {
  if (CatalogChanged && catalog) CatalogChanged(catalog);
}

// The shared path of both buttons and of a drop. A drop does not pass through the enabled state of
// the buttons, so the conditions are tested again here.
void TCatManagerForm::Transfer(browse::TDiskTransfer how) {
  DBNode* source = CatalogOf(active_);
  // The other pane's number: 3 - 1 is 2 and 3 - 2 is 1.
  DBNode* target = CatalogOf(3 - active_);
  const std::vector<DBNode*> disks = List(active_)->SelectedDisks();
  if (!source || !target || source == target || disks.empty()) return;
  TransferDisks(disks, target, how, [this](const QString& text) { StatusBar->setText(text); });
  Changed(target);
  // A copy leaves the source catalog as it was, so only a move reports it.
  if (how == browse::TDiskTransfer::Move) Changed(source);
  // After the callbacks, since CatalogChanged may reorder the disks. The refill also replaces the
  // status text that TransferDisks cleared at its end.
  RefillPanes();
}

void TCatManagerForm::RenameClick() {
  TDragDropListBox* list = List(active_);
  DBNode* catalog = CatalogOf(active_);
  bool renamed = false;
  for (DBNode* disk : list->SelectedDisks()) {
    const QString name = util::DisplayText(disk->Text);
    StatusBar->setText("Renaming disk \"" + name + "\"...");
    // Kept outside the prompt loop, so a refused name is offered again for editing instead of the
    // old one.
    QString value = name;
    bool given = false;
    // A name another disk has is refused: the prompt comes back with it, to be changed.
    while ((given = ui::Ui().Prompt("Rename Disk", "Rename disk \"" + name + "\" to:", value))) {
      const QString taken = TakenNameMessage(disk, value.toUtf8());
      if (taken.isEmpty()) break;
      ui::Ui().MessageBox("Rename Disk", taken, ui::mbOK, ui::MsgIcon::Information);
    }
    // Cancelling or giving an empty name ends the whole series, not just this disk. Disks renamed
    // before it keep their new names and are still reported below.
    if (!given || !RenameDisk(disk, value.toUtf8())) break;
    renamed = true;
    // Both panes may show this catalog.
    for (int pane : {1, 2})
      for (int row = 0; row < List(pane)->count(); ++row)
        if (List(pane)->NodeAt(row) == disk)
          List(pane)->item(row)->setText(util::DisplayText(disk->Text));
  }
  if (renamed) Changed(catalog);
  UpdateStatus();
}

void TCatManagerForm::DeleteClick() {
  const std::vector<DBNode*> disks = List(active_)->SelectedDisks();
  if (disks.empty()) return;
  if (ui::Ui().MessageBox("Delete", DeleteQuestion(disks), ui::mbOK | ui::mbCancel,
                          ui::MsgIcon::Warning) != ui::mbOK)
    return;
  StatusBar->setText("Deleting selected disks, please wait...");
  // Fetched before the deletion for the callback at the end; the catalog node itself is not among
  // those deleted.
  DBNode* catalog = CatalogOf(active_);
  // The entries go before the records they refer to.
  for (int pane : {1, 2})
    for (int row = List(pane)->count() - 1; row >= 0; --row)
      if (std::find(disks.begin(), disks.end(), List(pane)->NodeAt(row)) != disks.end())
        delete List(pane)->takeItem(row);
  // Taking out a list entry can change the current row and so run UpdateStatus, which reads the
  // nodes of the remaining rows. That is why the nodes must last until both lists are trimmed;
  // from here on the pointers in disks are dangling.
  DeleteDisks(disks);
  if (DisksDeleted) DisksDeleted();
  Changed(catalog);
  UpdateControls();
}

}  // namespace diskmgmt::forms
