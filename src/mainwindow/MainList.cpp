// The file list: filling, sorting, view styles, keys, type-ahead and opening lines.
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QTreeView>
#include <unordered_set>

#include "catalogfile/CatalogReader.h"
#include "browse/ItemTexts.h"
#include "browse/ListContents.h"
#include "lists/forms/ItemViews.h"
#include "mainwindow/TCatalogTreeModel.h"
#include "mainwindow/TFileListModel.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/WorkingStatus.h"
#include "settings/TSettings.h"
#include "uiservices/UiServices.h"
#include "util/Abort.h"
#include "util/StreamErrors.h"

namespace {
// The widest the name column grows by itself to fit the names of a list.
constexpr int kMaxNameColumn = 480;
}  // namespace

QAbstractItemView* TMainForm::ListWidget() const {
  return listStack_->Current();
}

// The current row is read from details_'s selection model whichever view is on show, and -1 means
// no current row. Callers test for a negative value or hand it on to RecordAt.
int TMainForm::CurrentRow() const {
  const QModelIndex i = details_->selectionModel()->currentIndex();
  return i.isValid() ? i.row() : -1;
}

// With select, the row becomes the whole selection and earlier selected rows are dropped. Without
// it the current row moves and the selection stays, which SortList needs after it has put back a
// selection of several lines. Selection goes through details_, while scrolling concerns the view
// on show.
void TMainForm::SetCurrentRow(int row, bool select) {
  QItemSelectionModel* sel = details_->selectionModel();
  const QModelIndex i = listModel_->index(row, 0);
  sel->setCurrentIndex(i, select ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                 : QItemSelectionModel::NoUpdate);
  ListWidget()->scrollTo(i);
}

TItemHeader* TMainForm::FocusedRecord() const { return listModel_->RecordAt(CurrentRow()); }

// Expands the selection's ranges to single rows. The records follow the order of the ranges, which
// need not be the order on screen, and the up item is included when its line is selected, so
// callers that act on records have to skip it.
std::vector<TItemHeader*> TMainForm::SelectedRecords() const {
  std::vector<TItemHeader*> out;
  const QItemSelection selection = details_->selectionModel()->selection();
  for (const QItemSelectionRange& r : selection)
    for (int row = r.top(); row <= r.bottom(); ++row) out.push_back(listModel_->RecordAt(row));
  return out;
}

// A call for the node already listed returns at once, so repeated calls from tree selection and
// opening cost nothing. A null node is exempt from this shortcut and is refilled at every call,
// with the disk columns.
void TMainForm::FillList(DBNode* node) {
  if (node && node == listed_) return;
  listed_ = node;
  browse::TWorkingStatus status("Loading files...");
  // Painting stays off until the records, columns, widths and focused row are all in place. Each
  // path from here must reach the matching call near the end, or the view would stay frozen.
  ListWidget()->setUpdatesEnabled(false);
  std::vector<TItemHeader*> records;
  // A failed or aborted read does not leave the function: the list is still filled with the
  // records the node has by then. A stream error is reported, an abort passes silently.
  try {
    if (node && node->Data) EnsureFiles(node);
  } catch (const EStreamError& e) {
    ui::Ui().MessageBox("Error", e.message(), ui::mbOK, ui::MsgIcon::Error);
  } catch (const EAbort&) {
  }
  records = browse::ListedRecords(node, settings_.ShowPrevCheck);
  const bool disks = !node || (node->Data && AsCatalog(node->Data));
  SortRecords(records, true);
  // Each column set keeps the widths the user gave it; a set shown the first time takes
  // widths that fit its texts (measured on the first lines only). Without lines it fits its
  // header texts for now, never the other set's widths, and keeps nothing, so that its first
  // lines are measured when they come.
  const browse::TColumnSet set = disks ? browse::TColumnSet::Disks : browse::TColumnSet::Files;
  QHeaderView* header = details_->header();
  const browse::TColumnSet before = listModel_->ColumnSetShown();
  // The old set's widths must be taken before SetRecords switches the columns, as the header then
  // describes the new set. A set with nothing stored is skipped, so widths that were fitted to
  // header texts alone do not become kept ones.
  if (listModel_->columnCount() > 0 && !columnWidths_[int(before)].isEmpty())
    for (int c = 0; c < header->count(); ++c)
      columnWidths_[int(before)][c] = header->sectionSize(c);
  ReadMainColumns();
  listModel_->SetRecords(std::move(records), set);
  ApplyMainColumns();
  // widths refers to the stored list, shown is a working copy. Measured values reach the store
  // just when there are lines to measure.
  QList<int>& widths = columnWidths_[int(set)];
  QList<int> shown = widths;
  if (shown.isEmpty()) {
    header->resizeSections(QHeaderView::ResizeToContents);
    // The measured width gets 12 pixels of air and is then limited. A text of 20 gives 32 and is
    // raised to 40; one of 400 gives 412 and is cut to 320 for the first column, 260 for the
    // others.
    for (int c = 0; c < header->count(); ++c)
      shown << std::clamp(header->sectionSize(c) + 12, 40, c == 0 ? 320 : 260);
    if (listModel_->rowCount() > 0) widths = shown;
  }
  for (int c = 0; c < shown.size() && c < header->count(); ++c)
    header->resizeSection(c, shown[c]);
  // The name column grows to fit the names of this list (measured on its first lines).
  if (header->count() > 0 && listModel_->rowCount() > 0) {
    // The cast is needed because QTreeView makes sizeHintForColumn protected while the base class
    // has it public. Names 300 wide give 312, names 600 wide stop at 480. The column is not
    // narrowed here, and the grown width is stored with the others when the next fill saves the
    // header.
    const int fit = std::min(
        static_cast<QAbstractItemView*>(details_)->sizeHintForColumn(0) + 12, kMaxNameColumn);
    if (fit > header->sectionSize(0)) header->resizeSection(0, fit);
  }
  ShowSortIndicator();
  // The record to return to is used for one fill and cleared even when it is not in this list, so
  // it cannot move the focus in a later one.
  if (backRecord_) {
    const int row = listModel_->RowOf(backRecord_);
    backRecord_ = nullptr;
    if (row >= 0) SetCurrentRow(row, true);
  }
  ListWidget()->setUpdatesEnabled(true);
  UpdateStatusBar();
}

// The comparer's sort calls this as it runs, and true ends the sort. Calls within 100 ms of the
// last poll return false at once, which keeps the cost of polling low.
bool TMainForm::AskHaltSort() {
  // The user's Esc is seen only when events are processed; the window itself is disabled.
  if (sortPoll_.elapsed() < 100) return false;
  sortPoll_.restart();
  QApplication::processEvents(QEventLoop::AllEvents, 20);
  if (!sortHaltRequested_) return false;
  // Cleared before the question is asked, so that after a No the sort goes on and stops again just
  // for a new request.
  sortHaltRequested_ = false;
  return ui::Ui().MessageBox("Cancel sort",
                             "Sorting was temporarily halted by user.\rWould you like to cancel "
                             "sort and proceed with partial results?",
                             ui::mbYes | ui::mbNo, ui::MsgIcon::Question) == ui::mbYes;
}

// A full sort orders by the key of the present mode. Otherwise the records must already be in that
// order, and a change of direction is a plain reversal: up, a, b, c becomes up, c, b, a.
void TMainForm::SortRecords(std::vector<TItemHeader*>& records, bool full) {
  if (!full) {
    // Reversed in place, the up item staying first.
    auto first = records.begin();
    if (first != records.end() && *first == UpItem()) ++first;
    std::reverse(first, records.end());
    return;
  }
  // Disk and file lists have a key each but share the reverse flag, so a reversed direction
  // carries over from one kind of list to the other.
  const browse::TSortSpec spec{DiskMode() ? sort_.diskKey : sort_.fileKey, sort_.reverse,
                               !settings_.ArchivesSortCheck};
  if (records.size() < 2) return;
  sorting_ = true;
  sortHaltRequested_ = false;
  sortPoll_.start();
  // Filtering the whole application lets this window see events while the sort polls, even though
  // SortList has disabled it. The filter is removed as soon as the sort returns.
  qApp->installEventFilter(this);
  browse::TItemComparer(spec).Sort(records, [this] { return AskHaltSort(); });
  qApp->removeEventFilter(this);
  sorting_ = false;
}

void TMainForm::SortList(bool full) {
  if (session_.Tree().roots().empty()) return;
  // The sort works on a copy. Events are processed while it runs, and a repaint then still finds
  // the model whole and in its old order until Reorder takes the result.
  std::vector<TItemHeader*> records = listModel_->Records();
  const bool wasEnabled = isEnabled();
  browse::TWorkingStatus status(
      QStringLiteral("Sorting %1 files, please wait...").arg(records.size()));
  // Keeps the user from starting another command from this window while the sort lets events
  // through. The former state is restored afterwards, not simply true, since a caller may have
  // disabled the window already.
  setEnabled(false);
  // Selection and focus are remembered as records, because row numbers mean other lines after
  // Reorder.
  const std::vector<TItemHeader*> selected = SelectedRecords();
  TItemHeader* focused = FocusedRecord();
  SortRecords(records, full);
  listModel_->Reorder(std::move(records));
  // Selection and focus stay on the same records.
  QItemSelection selection;
  // A hash set keeps the pass over all rows linear, even when every line of a long list is
  // selected.
  std::unordered_set<const TItemHeader*> wanted(selected.begin(), selected.end());
  if (!wanted.empty()) {
    int row = 0;
    for (TItemHeader* rec : listModel_->Records()) {
      if (wanted.count(rec)) selection.select(listModel_->index(row, 0), listModel_->index(row, 0));
      ++row;
    }
  }
  QItemSelectionModel* sel = details_->selectionModel();
  sel->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  if (focused) SetCurrentRow(listModel_->RowOf(focused), false);
  setEnabled(wasEnabled);
  ShowSortIndicator();
  SortTreeChildren(SelectedNode());
  RefreshCommands();
}

// The sort key is a position in the column set, not a header section, so the section showing that
// position has to be looked up. When the key's column is not on show, column stays -1 and Qt draws
// no indicator.
void TMainForm::ShowSortIndicator() {
  const int key = DiskMode() ? sort_.diskKey : sort_.fileKey;
  int column = -1;
  for (int c = 0; c < listModel_->columnCount(); ++c)
    if (listModel_->PositionOfColumn(c) == key) column = c;
  details_->header()->setSortIndicator(column,
                                       sort_.reverse ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TMainForm::SetSortKey(int key) {
  (DiskMode() ? sort_.diskKey : sort_.fileKey) = key;
  SortList(true);
}

void TMainForm::ToggleReverse() {
  sort_.reverse = !sort_.reverse;
  SortList(false);
}

// Choosing the present key flips the direction, another one sorts by it in the present direction.
// With key 2, position 2 reverses the list and position 0 sorts by key 0. An empty list or
// negative position changes nothing.
void TMainForm::SortByPosition(int position) {
  if (listModel_->rowCount() == 0 || position < 0) return;
  if (position == (DiskMode() ? sort_.diskKey : sort_.fileKey))
    ToggleReverse();
  else
    SetSortKey(position);
}

void TMainForm::SetViewStyle(browse::TViewStyle style) {
  viewStyle_ = style;
  listStack_->SetStyle(style);
  RefreshCommands();
}

int TMainForm::FindItem(const QString& text, int start) const {
  const auto& records = listModel_->Records();
  return lists::forms::FindByName(text, start, static_cast<int>(records.size()),
                                  [&records](int row) { return browse::ItemName(records[row]); });
}

// Three kinds of line part here: the up item goes back a level, files and catalogs run the
// configured action, and the rest are entered as nodes, in both the list and the tree.
void TMainForm::OpenLine(int row) {
  TItemHeader* rec = listModel_->RecordAt(row);
  if (!rec) return;
  if (rec == UpItem()) {
    Back();
    ListWidget()->setFocus();
    return;
  }
  if (AsFile(rec) || AsCatalog(rec)) {
    // The double-click action of the settings, when its command is available.
    static const char* const kActions[] = {nullptr,          "MenuProperties", "MenuOpenExplorer",
                                           "MenuLaunchFile", "MenuViewFile",   "MenuEditDesc"};
    // The setting indexes the table above: 2 triggers MenuOpenExplorer. 0 and values outside the
    // table do nothing, so a new entry needs the upper bound raised too.
    const int choice = settings_.FileDoubleClickCombo;
    if (choice > 0 && choice < 6 && Action(kActions[choice])->isEnabled())
      Action(kActions[choice])->trigger();
    return;
  }
  // The line's own node: names may repeat among siblings.
  DBNode* node = rec->Node;
  if (!node || !treeModel_->IndexOf(node).isValid()) return;
  if (AsFolder(rec)) {
    try {
      EnsureSubfolders(node, false, false);
    } catch (const EStreamError& e) {
      ui::Ui().MessageBox("Error", e.message(), ui::mbOK, ui::MsgIcon::Error);
    }
  }
  FillList(node);
  // While busy_ is above zero RefreshCommands returns at once, so moving the tree's current node
  // does not update the commands halfway. The call at the end does it once, with list and tree in
  // step.
  ++busy_;
  // Asked for again instead of being kept from the check above, because a QModelIndex must not be
  // held across changes to the model and subfolders may have been read since.
  const QModelIndex index = treeModel_->IndexOf(node);
  tree_->setCurrentIndex(index);
  tree_->scrollTo(index);
  --busy_;
  UpdateSortCaptions();
  if (listModel_->rowCount() > 0) SetCurrentRow(0, true);
  ListWidget()->setFocus();
  RefreshCommands();
}

// True means the key is used up, false leaves it to the view. Backspace and Escape are used up
// even when there is no level to go back to, and Delete even when the focused line is not a disk.
bool TMainForm::ListKey(QKeyEvent* e) {
  QAbstractItemView* view = ListWidget();
  if (view->indexWidget(view->currentIndex())) return false;  // the in-place editor has the keys
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  switch (e->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Escape:
      if (Action("MenuBackLevel")->isEnabled()) {
        Back();
        view->setFocus();
      }
      return true;
    case Qt::Key_PageUp:
      if (!ctrl) return false;
      if (Action("MenuBackLevel")->isEnabled()) {
        Back();
        view->setFocus();
      }
      return true;
    case Qt::Key_Delete:
      if (TItemHeader* rec = FocusedRecord(); rec && AsDisk(rec)) DeleteDiskFromList();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (e->modifiers() & Qt::AltModifier) {
        if (Action("MenuProperties")->isEnabled()) Action("MenuProperties")->trigger();
      } else {
        OpenLine(CurrentRow());
      }
      return true;
    case Qt::Key_F10:
      if (!(e->modifiers() & Qt::ShiftModifier)) return false;
      // A key press has no mouse position, so the menu opens at the middle of the current line.
      ShowListPopup(view->viewport()->mapToGlobal(view->visualRect(view->currentIndex()).center()));
      return true;
    default:
      break;
  }
  return false;  // typing is the list views' own
}

// Focus by keyboard makes the first line current and selects it. By mouse the line becomes current
// without being selected. An existing current row is left alone.
void TMainForm::ListFocused(bool byMouse) {
  if (listModel_->rowCount() > 0 && CurrentRow() < 0) SetCurrentRow(0, !byMouse);
  RefreshCommands();
}

// Edits are taken over for disks and catalogs that have a node; for other records the new text is
// dropped.
void TMainForm::OnListEdited(TItemHeader* rec, const QString& text) {
  if (rec && rec->Node && (AsDisk(rec) || AsCatalog(rec))) RenameNode(rec->Node, text, ListWidget());
}

void TMainForm::ShowListPopup(const QPoint& globalPos) {
  PrepareListPopup();
  listPopup_->popup(globalPos);
}
