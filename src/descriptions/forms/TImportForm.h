#pragma once
// "Import from Quillbox": a folder tree, the Quillbox databases (*.DSK) of the chosen
// folder, and the check of the selected one; OK only for a valid database.
#include <QDialog>

class QFileSystemModel;
class QTreeView;
class QListWidget;
class QLabel;
class QPushButton;

namespace descriptions {

class TImportForm : public QDialog {
  Q_OBJECT
 public:
  explicit TImportForm(QWidget* parent = nullptr);

  // Shows the databases of `folder` (the tree follows).
  void SetFolder(const QString& folder);
  // The selected .DSK file, empty when none.
  QString SelectedFile() const;

  QTreeView* DirTree = nullptr;
  QListWidget* FileListBox = nullptr;
  QLabel* DBName = nullptr;
  QLabel* DisksLabel = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  void FillFileList();
  void CheckSelection();

  QFileSystemModel* dirs_ = nullptr;
  QString folder_;
};

}  // namespace descriptions
