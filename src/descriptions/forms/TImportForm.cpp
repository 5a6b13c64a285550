/*
 * Lets the user pick a Quillbox disk list by folder and file. A choice in the folder tree refills
 * the file list, and each change of the selected file runs a check that supplies both labels and
 * decides whether OK is enabled. The folder is held separately from the tree's selection, and the
 * full path is put together from it and the list's current row when asked for.
 */
#include "descriptions/forms/TImportForm.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "descriptions/QuillboxCheck.h"

namespace descriptions {

TImportForm::TImportForm(QWidget* parent) : QDialog(parent) {
  setObjectName("ImportForm");
  setWindowTitle("Import from Quillbox");
  dirs_ = new QFileSystemModel(this);
  dirs_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  dirs_->setRootPath("/");
  DirTree = new QTreeView(this);
  DirTree->setObjectName("DirTree");
  DirTree->setModel(dirs_);
  // Column 0 holds the names; the model's other columns are of no use for choosing a folder.
  for (int c = 1; c < dirs_->columnCount(); ++c) DirTree->hideColumn(c);
  DirTree->header()->hide();
  FileListBox = new QListWidget(this);
  FileListBox->setObjectName("FileListBox");
  DBName = new QLabel(this);
  DBName->setObjectName("DBName");
  DBName->setAlignment(Qt::AlignCenter);
  QFont bold = DBName->font();
  bold.setBold(true);
  DBName->setFont(bold);
  DisksLabel = new QLabel(this);
  DisksLabel->setObjectName("DisksLabel");
  DisksLabel->setAlignment(Qt::AlignCenter);
  OKBtn = new QPushButton("&OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton("C&ancel", this);
  CancelBtn->setObjectName("CancelBtn");

  auto* left = new QVBoxLayout;
  auto* treeLabel = new QLabel("Select Drive and Folder:", this);
  treeLabel->setBuddy(DirTree);
  left->addWidget(treeLabel);
  left->addWidget(DirTree);
  auto* right = new QVBoxLayout;
  auto* listLabel = new QLabel("Quillbox databases:", this);
  listLabel->setBuddy(FileListBox);
  right->addWidget(listLabel);
  right->addWidget(FileListBox);
  right->addWidget(DBName);
  right->addWidget(DisksLabel);
  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 3);
  columns->addLayout(right, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* all = new QVBoxLayout(this);
  all->addLayout(columns);
  all->addLayout(buttons);
  resize(520, 360);

  // The view gets its selection model from setModel, so this connection has to come after it. An
  // invalid index is no folder and empties the list.
  connect(DirTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            folder_ = dirs_->isDir(current) ? dirs_->filePath(current) : QString();
            FillFileList();
          });
  connect(FileListBox, &QListWidget::currentRowChanged, this, [this] { CheckSelection(); });
  connect(FileListBox, &QListWidget::itemDoubleClicked, this, [this] {
    // A double click accepts only what the OK button would accept too.
    if (OKBtn->isEnabled()) accept();
  });
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last because it fills the list and the labels, which must exist by then.
  SetFolder(QDir::currentPath());
}

void TImportForm::SetFolder(const QString& folder) {
  const QModelIndex index = dirs_->index(folder);
  if (index.isValid()) {
    DirTree->setCurrentIndex(index);
    DirTree->scrollTo(index);
  }
  // Set directly as well, because the tree sends no signal when the index is invalid or already
  // current. A path that isn't a folder leaves the list empty.
  folder_ = QFileInfo(folder).isDir() ? folder : QString();
  FillFileList();
}

QString TImportForm::SelectedFile() const {
  const QListWidgetItem* item = FileListBox->currentItem();
  // Empty when no row is current or no folder is set.
  return item && !folder_.isEmpty() ? QDir(folder_).filePath(item->text()) : QString();
}

void TImportForm::FillFileList() {
  FileListBox->clear();
  if (!folder_.isEmpty()) {
    // Files copied from DOS may have lower-case names: the mask ignores case.
    FileListBox->addItems(
        QDir(folder_).entryList({"*.DSK"}, QDir::Files, QDir::Name | QDir::IgnoreCase));
  }
  // Called even if the list stayed empty, so that the labels and OK don't keep the state of the
  // previous folder's file.
  CheckSelection();
}

void TImportForm::CheckSelection() {
  // Runs with an empty path too, when nothing is selected; labels and button follow the same
  // result.
  const TDatabaseCheck check = CheckDatabase(SelectedFile());
  DBName->setText(check.nameText);
  DisksLabel->setText(check.disksText);
  OKBtn->setEnabled(check.valid());
}

}  // namespace descriptions
