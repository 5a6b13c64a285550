/*
 * Lets the user choose, create, rename or delete a folder in a tree of drives. ShowDrive or
 * ShowAllDrives sets the roots, StartAt the first selection, and Choose runs the dialog and
 * returns the path. Branches are read late: Fill lists one when it is first expanded or when
 * SelectFolder walks through it. After a change on the disk the parent is filled again, which
 * replaces its child items, so the new selection is made by path and not by an old item pointer.
 */
#include "adddisk/forms/TBrowseFolderForm.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include "media/MountTable.h"
#include "uiservices/UiServices.h"

namespace adddisk::forms {

namespace {

enum Role { rlPath = Qt::UserRole, rlFilled, rlDevice };

// The device of a folder itself (a link is not followed); -1 when it cannot be told.
qint64 DeviceOf(const QString& path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return -1;
  return qint64(st.st_dev);
}

// The placeholder child gives the item its expand arrow before anything is read from the disk. A
// folder without sub-folders loses the arrow once it is opened.
QStandardItem* NewFolderItem(const QString& text, const QString& path, qint64 device) {
  auto* item = new QStandardItem(text);
  item->setEditable(false);
  item->setData(path, rlPath);
  item->setData(false, rlFilled);
  item->setData(device, rlDevice);
  // Stands for the sub-folders until the branch is opened and listed.
  item->appendRow(new QStandardItem);
  return item;
}

// Names a folder can have here: not empty, not "." or "..", and no separator of either the
// file system or the catalog's paths.
bool ValidFolderName(const QString& name) {
  // A Linux file name may contain a backslash, but catalog paths use it between folders, so a\b is
  // refused just like a/b.
  return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
         !name.contains('\\');
}

void ShowError(const QString& text) {
  ui::Ui().MessageBox(QStringLiteral("Error"), text, ui::mbOK, ui::MsgIcon::Error);
}

QString Quoted(const QString& text) { return '"' + text + '"'; }

}  // namespace

TBrowseFolderForm::TBrowseFolderForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Select Folder"));
  PathLabel = new QLabel(this);
  PathLabel->setObjectName(QStringLiteral("PathLabel"));
  PathLabel->setTextFormat(Qt::PlainText);
  model_ = new QStandardItemModel(this);
  FolderTree = new QTreeView(this);
  FolderTree->setObjectName(QStringLiteral("FolderTree"));
  FolderTree->setModel(model_);
  FolderTree->header()->hide();
  FolderTree->setMinimumSize(300, 320);
  // Lists a branch on its first opening only; closing and opening it again keeps the items.
  connect(FolderTree, &QTreeView::expanded, this, [this](const QModelIndex& index) {
    QStandardItem* item = model_->itemFromIndex(index);
    if (item && !item->data(rlFilled).toBool()) Fill(item);
  });
  // setModel gives the view its selection model, so this connection has to come after it.
  connect(FolderTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TBrowseFolderForm::CurrentChanged);

  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  RefreshBtn = new QPushButton(QStringLiteral("Refresh"), this);
  NewFolderBtn = new QPushButton(QStringLiteral("New Folder"), this);
  RenameBtn = new QPushButton(QStringLiteral("Rename"), this);
  DeleteBtn = new QPushButton(QStringLiteral("Delete"), this);
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(RefreshBtn, &QPushButton::clicked, this, &TBrowseFolderForm::Refresh);
  connect(NewFolderBtn, &QPushButton::clicked, this, &TBrowseFolderForm::NewFolder);
  connect(RenameBtn, &QPushButton::clicked, this, &TBrowseFolderForm::RenameFolder);
  connect(DeleteBtn, &QPushButton::clicked, this, &TBrowseFolderForm::DeleteFolder);

  auto* side = new QVBoxLayout;
  for (QPushButton* b : {OKBtn, CancelBtn, RefreshBtn, NewFolderBtn, RenameBtn, DeleteBtn})
    side->addWidget(b);
  side->addStretch();
  auto* body = new QHBoxLayout;
  body->addWidget(FolderTree, 1);
  body->addLayout(side);
  auto* all = new QVBoxLayout(this);
  all->addWidget(PathLabel);
  all->addLayout(body, 1);
  // Comes last, because it ends in CurrentChanged, which uses the label and the buttons made
  // above.
  ShowAllDrives();
}

void TBrowseFolderForm::ShowDrive(const QString& mountPoint) { ShowRoots({mountPoint}); }

void TBrowseFolderForm::ShowAllDrives() {
  QStringList mountPoints;
  for (const media::TDrive& d : media::ListDrives()) mountPoints << d.mountPoint;
  ShowRoots(mountPoints);
}

void TBrowseFolderForm::ShowRoots(const QStringList& mountPoints) {
  roots_ = mountPoints;
  model_->clear();
  for (const QString& mp : mountPoints)
    model_->appendRow(NewFolderItem(QDir::toNativeSeparators(mp), mp, DeviceOf(mp)));
  if (model_->rowCount() > 0) FolderTree->setCurrentIndex(model_->index(0, 0));
  // Without drives nothing becomes current and no signal comes, so this call empties the label and
  // disables the buttons.
  CurrentChanged();
}

// Lists the sub-folders anew. The former child items, placeholder included, are deleted, so
// pointers to them are invalid afterwards; `item` itself stays. Links and hidden folders are left
// out.
void TBrowseFolderForm::Fill(QStandardItem* item) {
  if (!item) return;
  const QString path = item->data(rlPath).toString();
  const qint64 device = item->data(rlDevice).toLongLong();
  item->removeRows(0, item->rowCount());
  const QFileInfoList entries = QDir(path).entryInfoList(
      QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& entry : entries) {
    const QString child = entry.absoluteFilePath();
    if (DeviceOf(child) != device) continue;  // another volume mounted here
    item->appendRow(NewFolderItem(entry.fileName(), child, device));
  }
  // Set even when nothing was found, so that ChildNamed does not read an empty folder again.
  item->setData(true, rlFilled);
}

QStandardItem* TBrowseFolderForm::CurrentItem() const {
  return model_->itemFromIndex(FolderTree->currentIndex());
}

QString TBrowseFolderForm::Folder() const {
  QStandardItem* item = CurrentItem();
  return item ? item->data(rlPath).toString() : QString();
}

// The branch is filled first, as the placeholder has no name to match. The comparison is
// case-sensitive.
QStandardItem* TBrowseFolderForm::ChildNamed(QStandardItem* item, const QString& name) {
  if (!item->data(rlFilled).toBool()) Fill(item);
  for (int row = 0; row < item->rowCount(); ++row)
    if (item->child(row)->text() == name) return item->child(row);
  return nullptr;
}

bool TBrowseFolderForm::SelectFolder(const QString& path) {
  const QString wanted = QDir::cleanPath(path);
  for (int row = 0; row < model_->rowCount(); ++row) {
    QStandardItem* item = model_->item(row);
    const QString root = item->data(rlPath).toString();
    // For the root /media/usb, the path /media/usb/a/b gives a/b and is walked as a, then b. The
    // root itself gives "." and is selected directly, while /home/x gives ../../home/x and lies
    // outside.
    const QString relative = QDir(root).relativeFilePath(wanted);
    if (relative.startsWith("..") || QDir::isAbsolutePath(relative)) continue;
    for (const QString& part : relative.split('/', Qt::SkipEmptyParts)) {
      if (part == ".") continue;
      FolderTree->expand(item->index());
      item = ChildNamed(item, part);
      // The current item has not been changed yet, so a failed search leaves the selection alone.
      if (!item) return false;
    }
    FolderTree->setCurrentIndex(item->index());
    FolderTree->scrollTo(item->index());
    return true;
  }
  return false;
}

// The first folder that can be selected wins. Empty entries are skipped, and without a match the
// first root is taken.
void TBrowseFolderForm::StartAt(const QStringList& folders) {
  bool found = false;
  for (const QString& folder : folders)
    if (!folder.isEmpty() && (found = SelectFolder(folder))) break;
  if (!found && model_->rowCount() > 0) FolderTree->setCurrentIndex(model_->index(0, 0));
  FolderTree->expand(FolderTree->currentIndex());
  FolderTree->scrollTo(FolderTree->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void TBrowseFolderForm::CurrentChanged() {
  QStandardItem* item = CurrentItem();
  PathLabel->setText(item ? QDir::toNativeSeparators(Folder()) : QString());
  const bool below = item && item->parent();  // a drive's root is not renamed or removed
  // A drive's root may be chosen too; what that means is up to the caller.
  OKBtn->setEnabled(item);
  NewFolderBtn->setEnabled(item);
  RenameBtn->setEnabled(below);
  DeleteBtn->setEnabled(below);
}

QString TBrowseFolderForm::Choose() {
  FolderTree->setFocus();
  // Empty after Cancel, so a caller need only test the path.
  return exec() == QDialog::Accepted ? Folder() : QString();
}

void TBrowseFolderForm::Refresh() {
  // Read before ShowRoots clears the tree and the current item with it.
  const QString current = Folder();
  ShowRoots(roots_);
  // The nearest folder that still exists is selected again.
  for (QString path = current; !path.isEmpty(); path = QFileInfo(path).path()) {
    // The search moves up one folder at a time, from /media/usb/a/b to /media/usb/a. The test for
    // the root ends the loop, since the parent of / is / again.
    if (SelectFolder(path) || QDir(path).isRoot()) break;
  }
}

void TBrowseFolderForm::NewFolder() {
  QStandardItem* parent = CurrentItem();
  if (!parent) return;
  QString name = QStringLiteral("New Folder");
  if (!ui::Ui().Prompt(QStringLiteral("New Folder"), QStringLiteral("Folder name:"), name)) return;
  if (!ValidFolderName(name)) {
    ShowError(Quoted(name) + " cannot be the name of a folder.");
    return;
  }
  const QString path = parent->data(rlPath).toString();
  if (!QDir(path).mkdir(name)) {
    ShowError("Could not create the folder " + Quoted(name) + " in " +
              Quoted(QDir::toNativeSeparators(path)) + ".");
    return;
  }
  // Listing the parent again puts the new folder in its sorted place, where SelectFolder then
  // finds it.
  Fill(parent);
  SelectFolder(QDir(path).filePath(name));
}

void TBrowseFolderForm::RenameFolder() {
  QStandardItem* item = CurrentItem();
  if (!item || !item->parent()) return;
  const QString oldName = item->text();
  QString name = oldName;
  // An unchanged name counts as cancelling; it would otherwise fail the test for an existing
  // folder below and be reported as an error.
  if (!ui::Ui().Prompt(QStringLiteral("Rename Folder"), QStringLiteral("New name:"), name) ||
      name == oldName)
    return;
  if (!ValidFolderName(name)) {
    ShowError(Quoted(name) + " cannot be the name of a folder.");
    return;
  }
  // Fetched now, because Fill(parent) deletes `item`, which must not be used after that.
  QStandardItem* parent = item->parent();
  const QString parentPath = parent->data(rlPath).toString();
  // rename() would replace an empty folder of that name.
  if (QFileInfo::exists(QDir(parentPath).filePath(name)) ||
      !QDir(parentPath).rename(oldName, name)) {
    ShowError("Could not rename the folder " + Quoted(oldName) + " to " + Quoted(name) + ".");
    return;
  }
  Fill(parent);
  SelectFolder(QDir(parentPath).filePath(name));
}

// Hidden and system entries count as content, so a folder that looks empty in the tree can still
// be refused.
void TBrowseFolderForm::DeleteFolder() {
  QStandardItem* item = CurrentItem();
  if (!item || !item->parent()) return;
  const QString path = item->data(rlPath).toString();
  const QString shown = Quoted(QDir::toNativeSeparators(path));
  // Only an empty folder is removed here: a file manager is the place to delete data.
  if (!QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
    ui::Ui().MessageBox(QStringLiteral("Delete Folder"),
                        "The folder " + shown + " is not empty. Only empty folders can be deleted.",
                        ui::mbOK, ui::MsgIcon::Warning);
    return;
  }
  // An answer other than Yes keeps the folder.
  if (ui::Ui().MessageBox(QStringLiteral("Delete Folder"), "Delete the folder " + shown + "?",
                          ui::mbYes | ui::mbNo, ui::MsgIcon::Question) != ui::mbYes)
    return;
  QStandardItem* parent = item->parent();
  // rmdir removes only an empty folder, so a file that appears after the test above makes it fail
  // and is not lost.
  if (!QDir().rmdir(path)) {
    ShowError("Could not delete the folder " + shown + ".");
    return;
  }
  const QString parentPath = parent->data(rlPath).toString();
  Fill(parent);
  // The deleted folder can no longer be current, so its parent is selected.
  SelectFolder(parentPath);
}

}  // namespace adddisk::forms
