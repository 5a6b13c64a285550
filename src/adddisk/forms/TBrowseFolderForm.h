#pragma once
// The folder chooser: the folders of one drive (its mount point as the root) or of every
// drive, with the current path above them; folders can be made, renamed and removed here.
// The tree stays on each drive's own volume: links and volumes mounted inside it are not
// shown.
#include <QDialog>

class QLabel;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

namespace adddisk::forms {

class TBrowseFolderForm : public QDialog {
  Q_OBJECT
 public:
  explicit TBrowseFolderForm(QWidget* parent = nullptr);

  // Only the volume mounted at `mountPoint`, its root selected.
  void ShowDrive(const QString& mountPoint);
  // Every drive of the machine.
  void ShowAllDrives();
  // The folder selected now; empty when none is.
  QString Folder() const;
  // Selects the folder, opening the branches above it; false when the tree does not hold it.
  bool SelectFolder(const QString& path);
  // Selects the first of `folders` that the tree holds (else the first root) with its branch
  // open, so that typing a name finds the folders around it and in it.
  void StartAt(const QStringList& folders);
  // Shows the dialog modally: the chosen folder, or empty on Cancel.
  QString Choose();

  QLabel* PathLabel;
  QTreeView* FolderTree;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* RefreshBtn;
  QPushButton* NewFolderBtn;
  QPushButton* RenameBtn;
  QPushButton* DeleteBtn;

 private:
  void ShowRoots(const QStringList& mountPoints);
  // Lists the sub-folders of the item's folder (again).
  void Fill(QStandardItem* item);
  QStandardItem* CurrentItem() const;
  QStandardItem* ChildNamed(QStandardItem* item, const QString& name);
  void CurrentChanged();
  void Refresh();
  void NewFolder();
  void RenameFolder();
  void DeleteFolder();

  QStandardItemModel* model_;
  QStringList roots_;
};

}  // namespace adddisk::forms
