#pragma once
// "Compare Files to Catalog": the disks and catalogs to look in, the folder whose files
// are checked, and what makes two files the same.
#include <QDialog>
#include <vector>

#include "compare/CheckFiles.h"
#include "model/DBTree.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace compare::forms {

class TCheckFilesForm : public QDialog {
  Q_OBJECT
 public:
  // `selected`: the main tree's selection (its catalog's disks start included);
  // `lastFolder`: the folder checked last, where the dialog starts while it exists (else in
  // the home folder).
  TCheckFilesForm(const DBTree& tree, DBNode* selected, const QString& lastFolder,
                  QWidget* parent = nullptr);

  // The included disks, catalog by catalog.
  std::vector<DBNode*> ChosenDisks() const;
  TCheckOptions Options() const;
  // The folder as validated by Search (with a final "/").
  QString Folder() const;

  void IncludeAll(bool on);
  // Validates the folder and accepts the dialog when it exists.
  void Search();
  void Browse();

  QTreeWidget* CatalogTree() const { return catalogTree_; }
  QLineEdit* SourceDir() const { return sourceDir_; }
  QPushButton* SearchBtn() const { return searchBtn_; }
  QCheckBox* SameSizeCheck() const { return sameSize_; }
  QCheckBox* SameDateCheck() const { return sameDate_; }
  QCheckBox* SameAttrCheck() const { return sameAttr_; }
  QCheckBox* SubfoldersCheck() const { return subfolders_; }

 private:
  void BuildTree(const DBTree& tree, DBNode* selected);
  bool AnyIncluded() const;

  QTreeWidget* catalogTree_;
  QLineEdit* sourceDir_;
  QPushButton *searchBtn_, *browseBtn_;
  QCheckBox *sameSize_, *sameDate_, *sameAttr_, *subfolders_;
};

}  // namespace compare::forms
