#pragma once
// "Catalog Manager": two open catalogs side by side, each with its disks; disks are moved
// or copied from the active pane's catalog to the other one, renamed and deleted.
#include <QDialog>
#include <functional>

#include "browse/DiskMove.h"

class DBNode;
class DBTree;
class QComboBox;
class QLabel;
class QPushButton;

namespace diskmgmt::forms {

class TDragDropListBox;

class TCatManagerForm : public QDialog {
  Q_OBJECT
 public:
  explicit TCatManagerForm(DBTree& tree, QWidget* parent = nullptr);

  // Fills both panes for the main tree's selected node (may be nullptr) and shows the
  // dialog modally.
  void Execute(DBNode* mainSelected);
  // The opening step alone: catalogs, disks, active pane, enabling and status.
  void Fill(DBNode* mainSelected);

  int ActivePane() const { return active_; }  // 1 left, 2 right
  void SetActivePane(int pane);

  void MoveClick() { Transfer(browse::TDiskTransfer::Move); }
  void CopyClick() { Transfer(browse::TDiskTransfer::Copy); }
  void RenameClick();
  void DeleteClick();

  // Called after disks of a catalog came, went or were renamed: the main window re-sorts
  // that catalog's disks and refreshes its selection.
  std::function<void(DBNode* catalog)> CatalogChanged;
  // Called after disks were deleted: the search window rebuilds its catalog tree.
  std::function<void()> DisksDeleted;

  QComboBox* CatalogCombo1;
  QComboBox* CatalogCombo2;
  TDragDropListBox* DiskList1;
  TDragDropListBox* DiskList2;
  QPushButton* MoveBtn;
  QPushButton* CopyBtn;
  QPushButton* RenameBtn;
  QPushButton* DeleteBtn;
  QPushButton* DoneBtn;
  QLabel* StatusBar;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QComboBox* Combo(int pane) const { return pane == 1 ? CatalogCombo1 : CatalogCombo2; }
  TDragDropListBox* List(int pane) const { return pane == 1 ? DiskList1 : DiskList2; }
  DBNode* CatalogOf(int pane) const;
  void FillList(int pane);
  void RefillPanes();
  void UpdateControls();
  void UpdateStatus();
  void Transfer(browse::TDiskTransfer how);
  void Changed(DBNode* catalog);

  DBTree& tree_;
  int active_ = 1;
};

}  // namespace diskmgmt::forms
