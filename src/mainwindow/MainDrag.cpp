// Moving disks between catalogs by dragging them from the tree or the list onto another
// catalog, and catalog files dropped on the window.
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QListView>
#include <QMimeData>
#include <QTreeView>

#include "browse/DiskMove.h"
#include "lists/forms/ItemDrag.h"
#include "mainwindow/TCatalogTreeModel.h"
#include "mainwindow/TFileListModel.h"
#include "mainwindow/TMainForm.h"
#include "uiservices/UiServices.h"
#include "util/StreamErrors.h"
#include "util/Text.h"

QString TMainForm::DiskDragMimeType() { return QStringLiteral("application/x-ondrak-disks"); }

bool TMainForm::CanDropOn(DBNode* target, bool fromList) const {
  // Moving frees records a running search or scan may be reading: no drops while one runs.
  if (session_.SearchRunning() || ScanRunning() || !target || !target->Data ||
      !AsCatalog(target->Data))
    return false;
  if (fromList) {
    if (!listed_ || !listed_->Data || !AsCatalog(listed_->Data) || listed_ == target) return false;
    const std::vector<TItemHeader*> lines = SelectedRecords();
    if (lines.empty()) return false;
    for (TItemHeader* rec : lines)
      if (!AsDisk(rec)) return false;
    return true;
  }
  return dragSource_ && dragSource_->Data && AsDisk(dragSource_->Data) &&
         dragSource_->rootNode() != target;
}

void TMainForm::StartDrag(bool fromList) {
  dragArmed_ = false;
  if (fromList) {
    const std::vector<TItemHeader*> lines = SelectedRecords();
    if (lines.empty() || !lines.front()->Node) return;
    dragSource_ = lines.front()->Node;
  } else {
    dragSource_ = SelectedNode();
    if (!dragSource_ || !dragSource_->Data || AsCatalog(dragSource_->Data)) return;
  }
  dragFromList_ = fromList;
  auto* mime = new QMimeData;
  mime->setData(DiskDragMimeType(), dragToken_);
  lists::forms::SetItemDragData(mime, fromList ? TItemSource::List : TItemSource::Tree);
  auto* drag = new QDrag(fromList ? static_cast<QObject*>(ListWidget()) : tree_);
  drag->setMimeData(mime);
  drag->exec(Qt::MoveAction);
  dragSource_ = nullptr;
}

bool TMainForm::DragEvent(QObject*, QEvent* event, bool tree) {
  QAbstractItemView* view = tree ? static_cast<QAbstractItemView*>(tree_) : ListWidget();
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QModelIndex at = view->indexAt(e->position().toPoint());
      dragArmed_ =
          e->button() == Qt::LeftButton && at.isValid() && (!tree || at == tree_->currentIndex());
      dragStart_ = e->position().toPoint();
      return false;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (!dragArmed_ || !(e->buttons() & Qt::LeftButton)) return false;
      if ((e->position().toPoint() - dragStart_).manhattanLength() <
          QApplication::startDragDistance())
        return false;
      StartDrag(!tree);
      return true;
    }
    case QEvent::MouseButtonRelease:
      dragArmed_ = false;
      return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      if (!tree) return false;
      auto* e = static_cast<QDropEvent*>(event);
      const bool ours = e->mimeData()->data(DiskDragMimeType()) == dragToken_;
      DBNode* target = treeModel_->NodeOf(tree_->indexAt(e->position().toPoint()));
      if (ours && CanDropOn(target, dragFromList_)) {
        e->setDropAction(Qt::MoveAction);
        e->accept();
      } else {
        e->ignore();
      }
      return true;
    }
    case QEvent::Drop: {
      if (!tree) return false;
      auto* e = static_cast<QDropEvent*>(event);
      DBNode* target = treeModel_->NodeOf(tree_->indexAt(e->position().toPoint()));
      if (e->mimeData()->data(DiskDragMimeType()) != dragToken_ ||
          !CanDropOn(target, dragFromList_)) {
        e->ignore();
        return true;
      }
      e->acceptProposedAction();
      DropDisks(target, dragFromList_);
      return true;
    }
    default:
      return false;
  }
}

void TMainForm::DropDisks(DBNode* target, bool fromList) {
  if (!CanDropOn(target, fromList)) return;
  std::vector<DBNode*> disks;
  if (fromList) {
    for (TItemHeader* rec : SelectedRecords()) disks.push_back(rec->Node);
  } else {
    disks.push_back(dragSource_);
  }
  DBNode* selectedBefore = SelectedNode();
  ui::Ui().SetStatus("Moving disks, please wait...", true);
  ui::Ui().ShowWait("Moving disks to selected catalog...", false, false);
  setUpdatesEnabled(false);
  BeginBusy();
  DBNode* moved = nullptr;
  for (DBNode* disk : disks) {
    ui::Ui().SetWaitText("Moving disk \"" + util::DisplayText(disk->Text) + "\"...");
    try {
      moved = browse::MoveDiskToCatalog(disk, target);
    } catch (const EStreamError& e) {
      ui::Ui().HideWait(true);
      ui::Ui().MessageBox("Error", e.message(), ui::mbOK, ui::MsgIcon::Error);
      ui::Ui().HideWait(false);
      break;
    }
  }
  CatalogsChanged();
  SortTreeChildren(target);
  tree_->expand(treeModel_->IndexOf(target));
  target->Expanded = true;
  EndBusy();
  if (!fromList && moved) {
    SelectNode(moved);
  } else {
    listed_ = nullptr;
    SelectNode(selectedBefore);
  }
  setUpdatesEnabled(true);
  ui::Ui().CloseWait();
  ui::Ui().SetStatus({}, false);
  RefreshCommands();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  event->acceptProposedAction();
  OpenDroppedFiles(paths);
}

void TMainForm::OpenDroppedFiles(const QStringList& paths) {
  QStringList catalogs;
  int others = 0;
  for (const QString& path : paths) {
    if (path.size() <= 1024 && QFileInfo(path).suffix().compare("ctf", Qt::CaseInsensitive) == 0)
      catalogs << path;
    else
      ++others;
  }
  if (!catalogs.isEmpty()) {
    pendingOpens_ += catalogs;
    OpenPending();
  } else if (others > 0) {
    raise();
    activateWindow();
    ui::Ui().MessageBox("Invalid file",
                        others == 1
                            ? "Sorry, the file you dropped does not seem to be a catalog file."
                            : "Sorry, none of files you just dropped is a valid catalog file.",
                        ui::mbOK, ui::MsgIcon::Information);
  }
}

void TMainForm::HandOver(const QStringList& files) {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
  if (files.isEmpty()) return;
  pendingOpens_ += files;
  OpenPending();
}
