// Catalog files that other programs change while the window has them open (a script that
// describes or rescans a disk, a second person on a shared folder): a catalog without
// changes of its own is read again at once, keeping the tree's expanded folders and the
// selection; one with changes gets the notice bar, and its save asks before it writes
// over the other version. Nothing is lost either way.
#include <algorithm>

#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>
#include <QThread>
#include <QTreeView>

#include "catalogio/TreeState.h"
#include "lists/KeptUserList.h"
#include "lists/forms/TUserListForm.h"
#include "mainwindow/TCatalogNotice.h"
#include "mainwindow/TCatalogTreeModel.h"
#include "mainwindow/TMainForm.h"
#include "uiservices/UiServices.h"

namespace {
// Change events come in bursts (a save writes, renames, syncs): one look after the last.
constexpr int kSettleMs = 150;
// How often a look that had to wait (a dialog, a save, a search) is tried again.
constexpr int kRetryMs = 500;
}  // namespace

void TMainForm::ScheduleCatalogCheck() {
  if (!fileWatcher_) {
    fileWatcher_ = new QFileSystemWatcher(this);
    catalogCheck_.setSingleShot(true);
    connect(&catalogCheck_, &QTimer::timeout, this, &TMainForm::CheckCatalogFiles);
    connect(fileWatcher_, &QFileSystemWatcher::fileChanged, this,
            [this] { catalogCheck_.start(kSettleMs); });
    connect(fileWatcher_, &QFileSystemWatcher::directoryChanged, this,
            [this] { catalogCheck_.start(kSettleMs); });
    connect(catalogNotice_, &TCatalogNotice::ReloadChosen, this, [this](const QString& file) {
      DBNode* cat = CatalogOfFile(file);
      if (!cat) return;
      if (session_.RefusedWhileSearching(catalogio::TGuarded::Update))
        catalogNotice_->Conflict(file);  // asked again once the search is over
      else
        ReloadChangedCatalog(cat);
      ScheduleCatalogCheck();
    });
    connect(catalogNotice_, &TCatalogNotice::KeepChosen, this, [this](const QString& file) {
      if (const auto now = IdentityOfPath(file)) keptOver_[file] = *now;
      ScheduleCatalogCheck();
    });
  }
  catalogCheck_.start(kSettleMs);
}

void TMainForm::WatchCatalogFiles() {
  QSet<QString> wanted;
  for (DBNode* root : session_.Tree().roots()) {
    const QString& file = AsCatalog(root->Data)->FileName;
    if (file.isEmpty()) continue;
    wanted << file << QFileInfo(file).absolutePath();
  }
  // A file replaced by a rename drops out of the watch: every wanted path is added again.
  const QStringList watched = fileWatcher_->files() + fileWatcher_->directories();
  for (const QString& path : watched)
    if (!wanted.contains(path)) fileWatcher_->removePath(path);
  for (const QString& path : wanted)
    if (!watched.contains(path) && QFileInfo::exists(path)) fileWatcher_->addPath(path);
  for (auto it = keptOver_.begin(); it != keptOver_.end();)
    it = wanted.contains(it->first) ? std::next(it) : keptOver_.erase(it);
}

DBNode* TMainForm::CatalogOfFile(const QString& file) const {
  for (DBNode* root : session_.Tree().roots())
    if (AsCatalog(root->Data)->FileName == file) return root;
  return nullptr;
}

void TMainForm::CheckCatalogFiles() {
  if (closing_ || !fileWatcher_) return;
  // Only from the main event loop and with nothing under way: a reload replaces records
  // that a dialog, a save or a search may be using.
  if (session_.Busy() || busy_ > 0 || ui::Ui().ModalShowing() ||
      QThread::currentThread()->loopLevel() > 1) {
    catalogCheck_.start(kRetryMs);
    return;
  }
  WatchCatalogFiles();
  const std::vector<DBNode*> roots = session_.Tree().roots();
  for (DBNode* root : roots) {
    const TCatalogRec* cat = AsCatalog(root->Data);
    const QString file = cat->FileName;
    if (file.isEmpty() || !catalogio::ChangedByAnother(cat, file)) continue;
    if (!cat->Modified) {
      if (ReloadChangedCatalog(root) && !catalogNotice_->Asking()) catalogNotice_->Reloaded(file);
      continue;
    }
    const auto now = IdentityOfPath(file);
    const auto kept = keptOver_.find(file);
    if (!now || (kept != keptOver_.end() && kept->second == *now)) continue;
    // One question at a time: the next conflict shows once this one is answered.
    if (!catalogNotice_->Asking() || catalogNotice_->File() == file) {
      catalogNotice_->Conflict(file);
      break;
    }
  }
  // The catalog the bar asks about may be gone, or saved over the other version.
  if (catalogNotice_->isVisible()) {
    const DBNode* shown = CatalogOfFile(catalogNotice_->File());
    if (!shown || (catalogNotice_->Asking() &&
                   !catalogio::ChangedByAnother(AsCatalog(shown->Data), catalogNotice_->File())))
      catalogNotice_->hide();
  }
}

bool TMainForm::ReloadChangedCatalog(DBNode* catalogNode) {
  DBNode* selected = SelectedNode();
  const bool ownSelection = selected && selected->rootNode() == catalogNode;
  const catalogio::TNodePath place = ownSelection ? catalogio::PathOf(selected) : catalogio::TNodePath();
  // The user list's items of this catalog go with its records: they come back from the new
  // reading as kept items do at an open, where they are still there.
  std::vector<lists::TKeptItem> listed;
  if (userListForm_)
    for (lists::TKeptItem& item : lists::KeptItems(userListForm_->State().list.items()))
      if (item.catalogFile == AsCatalog(catalogNode->Data)->FileName) listed.push_back(std::move(item));
  keptUserList_.insert(keptUserList_.end(), listed.begin(), listed.end());
  DBNode* fresh = session_.ReloadCatalog(catalogNode);
  if (!fresh) {
    std::erase_if(keptUserList_, [&](const lists::TKeptItem& item) {
      return std::find(listed.begin(), listed.end(), item) != listed.end();
    });
    return false;
  }
  keptOver_.erase(AsCatalog(fresh->Data)->FileName);
  // The view shows the folders the reload expanded again, parents first.
  std::vector<DBNode*> open{fresh};
  while (!open.empty()) {
    DBNode* node = open.back();
    open.pop_back();
    if (!node->Expanded) continue;
    tree_->expand(treeModel_->IndexOf(node));
    open.insert(open.end(), node->children().begin(), node->children().end());
  }
  if (ownSelection) SelectNode(catalogio::NodeAtPath(fresh, place));
  UpdateStatusBar();
  return true;
}

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Not every file system tells of changes (network shares): coming back to the window
  // looks at the files again.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && startupDone_)
    ScheduleCatalogCheck();
}
