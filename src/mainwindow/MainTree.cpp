// The catalog tree: selection with its delayed list refresh, expansion, keys, renaming,
// deleting disks and the popup.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QTreeView>

#include "catalogfile/CatalogReader.h"
#include "diskmgmt/CatalogManager.h"
#include "mainwindow/TCatalogTreeModel.h"
#include "mainwindow/TFileListModel.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/WorkingStatus.h"
#include "settings/TSettings.h"
#include "uiservices/UiServices.h"
#include "util/Abort.h"
#include "util/StreamErrors.h"
#include "util/Text.h"

namespace {

// Reads a folder's next level; a read error is shown and the levels read so far stay.
void ReadNextLevel(DBNode* node) {
  if (!node || !AsFolder(node->Data)) return;
  try {
    EnsureSubfolders(node, false, false);
  } catch (const EStreamError& e) {
    ui::Ui().MessageBox("Error", e.message(), ui::mbOK, ui::MsgIcon::Error);
  } catch (const EAbort&) {
  }
}

// These keys move the selection in the tree. TreeKey uses the answer to delay the list refresh
// until the key is released.
bool IsNavigationKey(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
      return true;
    case Qt::Key_PageUp:
      return true;  // Ctrl+Page Up counts as Backspace
    default:
      return false;
  }
}

}  // namespace

DBNode* TMainForm::SelectedNode() const { return treeModel_->NodeOf(tree_->currentIndex()); }

bool TMainForm::DiskMode() const {
  DBNode* n = SelectedNode();
  // No selection counts as disk mode too, which the sort keys in RefreshCommands depend on.
  return !n || (n->Data && AsCatalog(n->Data));
}

void TMainForm::SelectNode(DBNode* node) {
  const QModelIndex index = treeModel_->IndexOf(node);
  // Setting the index that is already current would emit no change, so the list is refreshed
  // directly.
  if (index.isValid() && index == tree_->currentIndex()) {
    DBTreeChange(node, true);
    return;
  }
  // The change handler below runs for the new node as a change made by the program.
  ++busy_;
  tree_->setCurrentIndex(index);
  tree_->scrollTo(index);
  // The counter has to be down again before DBTreeChange, because RefreshCommands returns early
  // while it is raised.
  --busy_;
  DBTreeChange(node, true);
}

// This also runs for changes made in SelectNode and Back, where the raised busy_ makes
// DBTreeChange drop them.
void TMainForm::OnTreeCurrentChanged(const QModelIndex& current) {
  DBTreeChange(treeModel_->NodeOf(current), false);
}

void TMainForm::DBTreeChange(DBNode* node, bool byProgram) {
  if (!byProgram) {
    // While a node leaves the tree the view moves its current index off it, onto nodes
    // the list must not be filled from yet (a parent still holding the leaving one): the
    // list is filled once the node is gone.
    if (busy_ > 0 || closing_ || sorting_ || removing_ > 0) return;
    if (listUpdateTimer_.isActive()) {
      listUpdateTimer_.start(500);
      return;
    }
  }
  tree_->viewport()->update();
  ReadNextLevel(node);
  if (byProgram) listed_ = nullptr;
  FillList(node);
  UpdateSortCaptions();
  RefreshCommands();
}

void TMainForm::OnExpanding(DBNode* node) {
  browse::TWorkingStatus status("Loading sub-folders...");
  ReadNextLevel(node);
}

void TMainForm::ListUpdateTimerFired() {
  if (sorting_) {
    // The list must not be refilled in the middle of a sort, so the update tries again half a
    // second later.
    listUpdateTimer_.start(500);
    return;
  }
  if (busy_ > 0) --busy_;
  DBNode* selected = SelectedNode();
  // A node already listed is not filled again. Passing the change as one by the program keeps the
  // busy and timer checks from putting it off once more.
  if (selected != listed_) DBTreeChange(selected, true);
  listRefreshRan_ = true;
}

// Brings the list up to the selection without waiting, for code that needs both to agree now.
// Stopping the timer first prevents a second run; during a sort the update is still only put off.
void TMainForm::FlushListUpdate() {
  if (!listUpdateTimer_.isActive()) return;
  listUpdateTimer_.stop();
  ListUpdateTimerFired();
}

// Returns true for a key dealt with here and false to leave it to the tree. Both press and release
// arrive: a navigation press starts the busy state, and its release starts the delayed refresh.
bool TMainForm::TreeKey(QKeyEvent* e, bool press) {
  if (tree_->indexWidget(tree_->currentIndex())) return false;  // the in-place editor has the keys
  const bool ctrlPgUp = e->key() == Qt::Key_PageUp && (e->modifiers() & Qt::ControlModifier);
  if (IsNavigationKey(e)) {
    if (press) {
      if (busy_ == 0) BeginBusy();
      if (e->key() == Qt::Key_Backspace || ctrlPgUp) {
        // Up one level, as the platform's tree does on Backspace.
        if (DBNode* n = SelectedNode(); n && n->parent() && n->parent()->parent())
          tree_->setCurrentIndex(treeModel_->IndexOf(n->parent()));
        // The key is taken even when there is no level to move up to and the selection stays, so
        // the tree does not act on it as well.
        return true;
      }
      return false;
    }
    // A held key sends repeated releases; only the real one starts the delay.
    if (!e->isAutoRepeat() && busy_ == 0 && startupDone_) {
      UpdateStatusBar();
      listUpdateTimer_.start(500);
    }
    return false;
  }
  if (!press) return false;
  switch (e->key()) {
    case Qt::Key_Escape:
      Back();
      return true;
    case Qt::Key_Delete:
      DeleteKeyInTree();
      return true;
    case Qt::Key_F10:
      if (e->modifiers() & Qt::ShiftModifier) {
        // The pending refresh is run first, so that the menu is prepared with the list already
        // showing the selected node.
        FlushListUpdate();
        DBNode* n = SelectedNode();
        ShowTreePopup(
            tree_->viewport()->mapToGlobal(tree_->visualRect(tree_->currentIndex()).center()), n);
        return true;
      }
      return false;
    default:
      return false;
  }
}

void TMainForm::DeleteKeyInTree() {
  DBNode* n = SelectedNode();
  if (!n || !n->Data) return;
  // Only disks and catalogs react to the key; on a folder it does nothing.
  if (AsDisk(n->Data)) {
    DeleteDiskFromTree(n);
  } else if (AsCatalog(n->Data)) {
    if (ui::Ui().MessageBox("Confirm closing", "Would you really like to close selected catalog?",
                            ui::mbOK | ui::mbCancel, ui::MsgIcon::Question) == ui::mbOK)
      session_.CloseCommand(n, false);
  }
}

void TMainForm::ShowTreePopup(const QPoint& globalPos, DBNode* target) {
  // The menu is prepared for the target before it shows, as the target need not be the selected
  // node.
  PrepareTreePopup(target);
  treePopup_->popup(globalPos);
}

namespace {
bool RefusedRemovingDisk(const catalogio::TCatalogSession& session) {
  if (!session.SearchRunning()) return false;
  ui::Ui().MessageBox("Can't remove disk",
                      "Sorry, removing disk is not allowed while search is in progress.\rPlease "
                      "cancel the search or wait for search to finish.",
                      ui::mbOK, ui::MsgIcon::Information);
  return true;
}

// Any answer other than OK counts as no.
bool ConfirmDiskRemoval(DBNode* disk) {
  return ui::Ui().MessageBox("Delete disk",
                             "Please confirm removing all data for disk \"" +
                                 util::DisplayText(disk->Text) + "\" from the catalog.",
                             ui::mbOK | ui::mbCancel, ui::MsgIcon::Warning) == ui::mbOK;
}
}  // namespace

void TMainForm::DeleteDiskFromTree(DBNode* diskNode) {
  if (!diskNode || !diskNode->Data || !AsDisk(diskNode->Data)) return;
  // The refusal is tested first, so during a search the user is not asked to confirm a removal
  // that will not take place.
  if (RefusedRemovingDisk(session_) || !ConfirmDiskRemoval(diskNode)) return;
  // The catalog is marked through the disk's node, so this must come before the node is deleted.
  MarkDiskModified(diskNode, true);
  BeginBusy();
  DeleteItemNode(diskNode);
  EndBusy();
  CatalogsChanged();
  DBTreeChange(SelectedNode(), true);
}

void TMainForm::DeleteDiskFromList() {
  TItemHeader* rec = FocusedRecord();
  DBNode* selected = SelectedNode();
  // The line must be a disk directly under the selected node, so a list that lags behind the tree
  // cannot lead to deleting a disk of another catalog.
  if (!rec || !AsDisk(rec) || !selected || rec->Node->parent() != selected) return;
  DBNode* diskNode = rec->Node;
  if (RefusedRemovingDisk(session_) || !ConfirmDiskRemoval(diskNode)) return;
  MarkDiskModified(diskNode, true);
  // The row is noted before the deletion, because OnNodeAboutToBeRemoved takes the line out of the
  // list.
  const int row = CurrentRow();
  // The line goes at once; the catalog stays selected and listed.
  DeleteItemNode(diskNode);
  CatalogsChanged();
  // The same row number now holds the next disk. After deleting the last of five lines, row 4 is
  // cut to 3, the new last line.
  if (listModel_->rowCount() > 0) SetCurrentRow(std::min(row, listModel_->rowCount() - 1), true);
  UpdateStatusBar();
  RefreshCommands();
}

void TMainForm::OnNodeAboutToBeRemoved(DBNode* node) {
  ++removing_;
  // The list never keeps a record that is about to be freed.
  for (DBNode* n = listed_; n; n = n->parent()) {
    if (n == node) {
      listed_ = nullptr;
      listModel_->Clear();
      break;
    }
  }
  if (listed_ && node->parent() == listed_) listModel_->Remove(listModel_->RowOf(node->Data));
  if (backRecord_)
    for (DBNode* n = backRecord_->Node; n; n = n->parent())
      if (n == node) backRecord_ = nullptr;
  for (DBNode* n = dragSource_; n; n = n->parent())
    if (n == node) dragSource_ = nullptr;
  if (popupTarget_ == node) popupTarget_ = nullptr;
}

void TMainForm::OnNodeRemoved(DBNode* parent) {
  if (--removing_ > 0 || closing_) return;
  // The commands that remove nodes while busy select and list afterwards themselves; any
  // other removal (the catalog manager's, a closed catalog) leaves the list showing the
  // tree's current node. The current node went with an ancestor: its parent is current.
  if (busy_ > 0) return;
  if (!tree_->currentIndex().isValid() && parent) {
    SelectNode(parent);
  } else if (listed_ != SelectedNode()) {
    RefreshFileList();
  }
  UpdateStatusBar();
}

void TMainForm::RenameNode(DBNode* node, const QString& text, QAbstractItemView* view) {
  // The editor left as it opened changes nothing (a name in an old code page included).
  if (!node || !node->Data || text.isEmpty() || text == util::DisplayText(node->Text)) return;
  const QByteArray name = util::CutUtf8(text.toUtf8(), 255);
  if (AsCatalog(node->Data)) {
    node->Text = name;
    MarkCatalogModified(node, true);
    session_.Tree().NotifyChanged(node);
  } else if (AsDisk(node->Data)) {
    if (const QString taken = diskmgmt::TakenNameMessage(node, name); !taken.isEmpty()) {
      ui::Ui().MessageBox("Rename Disk", taken, ui::mbOK, ui::MsgIcon::Information);
      EditNameAgain(node, text, view);
      return;
    }
    diskmgmt::RenameDisk(node, name);
  } else {
    return;
  }
  SortTreeChildren(node->parent() && node->parent()->parent() ? node->parent() : nullptr);
  listModel_->RefreshTexts();
  UpdateStatusBar();
  RefreshCommands();
}

void TMainForm::EditNameAgain(DBNode* node, const QString& text, QAbstractItemView* view) {
  // From the event loop: the view is still closing the editor that handed the text over.
  QTimer::singleShot(0, this, [this, node, text, view] {
    // The disk may have gone meanwhile: it is looked for, not read.
    bool present = false;
    for (DBNode* catalog : session_.Tree().roots())
      for (DBNode* disk : catalog->children()) present = present || disk == node;
    if (!present) return;
    const QModelIndex index =
        view == tree_ ? treeModel_->IndexOf(node) : listModel_->index(listModel_->RowOf(node->Data), 0);
    if (!index.isValid()) return;
    view->setFocus();
    view->setCurrentIndex(index);
    view->edit(index);
    // The editor lies on the view (beside the closed one, not yet deleted); it takes the
    // focus only once the window is active again.
    for (QLineEdit* editor : view->viewport()->findChildren<QLineEdit*>()) {
      if (!editor->isVisible()) continue;
      editor->setText(text);
      editor->selectAll();
    }
  });
}

void TMainForm::SortTreeChildren(DBNode* parent) {
  const std::vector<DBNode*>& children = parent ? parent->children() : session_.Tree().roots();
  if (children.size() < 2) return;
  std::vector<TItemHeader*> records;
  for (DBNode* c : children)
    if (c->Data) records.push_back(c->Data);
  if (records.size() != children.size()) return;
  const bool disks = !parent || AsCatalog(parent->Data);
  browse::TSortSpec spec{disks ? sort_.diskKey : sort_.fileKey, sort_.reverse,
                         !settings_.ArchivesSortCheck};
  browse::TItemComparer(spec).Sort(records);
  std::vector<DBNode*> order;
  order.reserve(records.size());
  for (TItemHeader* r : records) {
    DBNode* node = r->Node;  // copied out: the packed record's member is not aligned
    order.push_back(node);
  }
  if (order != children) session_.Tree().Reorder(parent, std::move(order));
}

void TMainForm::Back() {
  DBNode* selected = SelectedNode();
  // A catalog is the top level, so there is nothing to go back to.
  if (!selected || !selected->Data || AsCatalog(selected->Data)) return;
  DBNode* parent = selected->parent();
  QWidget* focus = lastFocus_;
  ReadNextLevel(parent);
  backRecord_ = selected->Data;
  FillList(parent);
  // The list already shows the parent, so the counter is raised to keep the tree's change signal
  // from filling it a second time.
  ++busy_;
  tree_->setCurrentIndex(treeModel_->IndexOf(parent));
  --busy_;
  UpdateSortCaptions();
  RefreshCommands();
  // The focus noted at the start is given back, so going up from the list leaves the user in the
  // list.
  if (focus) focus->setFocus();
}

void TMainForm::SelectCatalog(DBNode* node) {
  tree_->setFocus();
  // The node is opened in the view only if its own Expanded flag says so.
  if (node && node->Expanded) tree_->expand(treeModel_->IndexOf(node));
  SelectNode(node);
}

// Refills the list for the current selection as a change by the program, so neither busy_ nor a
// running timer can hold it back.
void TMainForm::RefreshFileList() {
  listed_ = nullptr;
  DBTreeChange(SelectedNode(), true);
}
