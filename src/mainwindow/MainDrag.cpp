// Moving disks between catalogs by dragging them from the tree or the list onto another
// catalog, and catalog files dropped on the window.
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QListView>
#include <QMimeData>
#include <QTreeView>

#include "diskmgmt/CatalogManager.h"
#include "lists/forms/ItemDrag.h"
#include "mainwindow/TCatalogTreeModel.h"
#include "mainwindow/TFileListModel.h"
#include "mainwindow/TMainForm.h"
#include "uiservices/UiServices.h"

// Disks travel through one shared path: DragEvent arms on a press and calls StartDrag once the
// mouse has moved far enough, and the drag then runs inside QDrag::exec. While it runs, the tree's
// drag and drop events come back to DragEvent, which asks CanDropOn and finally calls DropDisks.
// dragSource_ and dragFromList_ carry the source between these steps, and dragToken_ marks the
// data as this window's own. Files dropped on the window go another way, through OpenDroppedFiles
// into pendingOpens_.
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
  } else if (!dragSource_) {
    return;  // the pressed node went meanwhile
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
      dragArmed_ = e->button() == Qt::LeftButton && at.isValid();
      dragStart_ = e->position().toPoint();
      if (tree) {
        // The press selects the node (the view takes it next); a disk or folder pressed
        // is what a drag from here moves, whatever the mouse passes over before it starts.
        DBNode* pressed = treeModel_->NodeOf(at);
        dragArmed_ = dragArmed_ && pressed->Data && !AsCatalog(pressed->Data);
        dragSource_ = dragArmed_ ? pressed : nullptr;
      }
      return false;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (!dragArmed_ || !(e->buttons() & Qt::LeftButton)) return false;
      if ((e->position().toPoint() - dragStart_).manhattanLength() <
          QApplication::startDragDistance())
        return tree;  // the tree's own moves with the button down would select other nodes
      StartDrag(!tree);
      return true;
    }
    case QEvent::MouseButtonRelease:
      dragArmed_ = false;
      if (tree) dragSource_ = nullptr;
      return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      if (!tree) return false;
      auto* e = static_cast<QDropEvent*>(event);
      const bool ours = e->mimeData()->data(DiskDragMimeType()) == dragToken_;
      DBNode* target = treeModel_->NodeOf(tree_->indexAt(e->position().toPoint()));
      if (ours && event->type() == QEvent::DragEnter) {
        // Entered over any node (the dragged one, mostly): a drag refused on entering
        // gets no moves, so each move decides by the node under the mouse.
        e->accept();
      } else if (ours && CanDropOn(target, dragFromList_)) {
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
    for (TItemHeader* rec : SelectedRecords()) disks.push_back(+rec->Node);
  } else {
    disks.push_back(dragSource_);
  }
  // From the list the listed catalog stays selected; from the tree the moved disk is
  // selected where it went.
  DBNode* selectedBefore = fromList ? SelectedNode() : nullptr;
  setUpdatesEnabled(false);
  BeginBusy();
  const std::vector<DBNode*> moved = diskmgmt::TransferDisks(
      disks, target, browse::TDiskTransfer::Move,
      [](const QString& text) {
        if (!text.isEmpty()) ui::Ui().SetWaitText(text);
      },
      diskmgmt::TTransferTexts{"Moving disks, please wait...",
                               "Moving disks to selected catalog...", "Moving disk \"%1\"..."});
  CatalogsChanged();
  SortTreeChildren(target);
  tree_->expand(treeModel_->IndexOf(target));
  target->Expanded = true;
  EndBusy();
  listed_ = nullptr;
  if (!fromList && !moved.empty())
    SelectNode(moved.back());
  else
    SelectNode(fromList ? selectedBefore : disks.front());  // nothing moved: it stays
  setUpdatesEnabled(true);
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
    // Only the last suffix counts, in either case: "A.CTF" is taken, "a.ctf.bak" is not. A path
    // longer than 1024 characters counts among the others.
    if (path.size() <= 1024 && QFileInfo(path).suffix().compare("ctf", Qt::CaseInsensitive) == 0)
      catalogs << path;
    else
      ++others;
  }
  // If at least one catalog was dropped, the other files are passed over without a message.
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
  // The window comes to the front even when no files are handed over.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
  if (files.isEmpty()) return;
  pendingOpens_ += files;
  OpenPending();
}
