/*
 * Selection, sorting, column widths and row removal for a view over a found list, done by free
 * functions that keep no state of their own. The list's state lives in the model, the selection in
 * the view's selection model, and row numbers link the two only until the list is reordered or
 * shortened. Sorting therefore carries the selection across as record pointers, and removal
 * carries on from the row that RemoveFoundRows returns. Both change the state first, then reset
 * the model, and only then select again.
 */
#include "search/forms/ItemListView.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QTreeView>

#include "browse/ItemTexts.h"
#include "search/forms/TFoundListModel.h"
#include "util/DateTime.h"
#include "uiservices/UiServices.h"

namespace search::forms {

TItemHeader* FocusedRecord(const QAbstractItemView* view, const TFoundListModel& model) {
  return model.RecordAt(view->currentIndex().row());
}

// Records come in the selection model's order, which need not be the order of the rows on view.
std::vector<TItemHeader*> SelectedRecords(const QAbstractItemView* view, const TFoundListModel& model) {
  std::vector<TItemHeader*> out;
  for (const QModelIndex& i : view->selectionModel()->selectedRows())
    if (TItemHeader* rec = model.RecordAt(i.row())) out.push_back(rec);
  return out;
}

// A row outside the list, such as -1 or any row of an emptied list, leaves selection and scroll
// position as they are.
void SelectRow(QAbstractItemView* view, TFoundListModel& model, int row) {
  if (row < 0 || row >= model.rowCount()) return;
  const QModelIndex index = model.index(row, 0);
  view->selectionModel()->setCurrentIndex(index,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view->scrollTo(index);
}

void SortKeepingSelection(QAbstractItemView* view, TFoundListModel& model, int column) {
  TFoundListState& state = model.State();
  const std::vector<TItemHeader*> selected = SelectedRecords(view, model);
  TItemHeader* focused = FocusedRecord(view, model);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  SortFoundList(state, column, {}, model.Columns());
  QApplication::restoreOverrideCursor();
  model.Reset();
  const int slot = state.list.id();
  QItemSelection selection;
  for (TItemHeader* rec : selected) {
    // After the sort a record's ListSlot entry for this list gives its new row: one selected at
    // row 2 and sorted to row 7 is selected again at 7. A negative entry is skipped. The range
    // spans all columns because selectedRows() reports only fully selected rows.
    const int row = rec->ListSlot[slot];
    if (row >= 0) selection.select(model.index(row, 0), model.index(row, model.columnCount() - 1));
  }
  view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  if (focused && focused->ListSlot[slot] >= 0) {
    const QModelIndex index = model.index(focused->ListSlot[slot], 0);
    // NoUpdate moves the focus without disturbing the selection just restored.
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    view->scrollTo(index);
  }
}

namespace {
// The widest date, with its time as disks show their cataloguing date, of any month.
int LongestDateWidth(const QFontMetrics& metrics) {
  int widest = 0;
  for (int month = 1; month <= 12; ++month) {
    // Day 28 exists in every month, and month names can differ in width, so all twelve are
    // measured.
    const QDateTime t(QDate(2000, month, 28), QTime(23, 59, 59));
    widest = std::max({widest, metrics.horizontalAdvance(browse::DateText(util::PackDosDateTime(t))),
                       metrics.horizontalAdvance(browse::CatalogedOnText(util::ToDayCount(t)))});
  }
  return widest;
}
}  // namespace

void FitColumns(QTreeView* view, const browse::TColumnTable& columns) {
  QHeaderView* header = view->header();
  const int dateWidth = LongestDateWidth(view->fontMetrics()) + 12;
  for (int c = 0; c < columns.count && c < header->count(); ++c) {
    if (header->isSectionHidden(c)) continue;
    view->resizeColumnToContents(c);
    const bool date = columns.FieldCode(c, false) == browse::cpDate || columns.FieldCode(c, true) == browse::cpAttr;
    // Fitting to contents may measure only rows near the visible ones, so a wider date scrolled in
    // later would be cut short without this minimum.
    if (date && header->sectionSize(c) < dateWidth) header->resizeSection(c, dateWidth);
  }
}

void ShowSortIndicator(QHeaderView* header, const TFoundListState& state) {
  const bool sorted = state.SortColumn != kUnsorted;
  header->setSortIndicatorShown(sorted);
  if (sorted)
    header->setSortIndicator(state.SortColumn, state.Descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

bool RemoveSelectedRows(QAbstractItemView* view, TFoundListModel& model, const QString& listName) {
  const QModelIndexList rows = view->selectionModel()->selectedRows();
  if (rows.isEmpty()) return false;
  if (ui::Ui().MessageBox("Delete items", "Remove selected item(s) from the " + listName + "?",
                          ui::mbYes | ui::mbNo, ui::MsgIcon::Question) != ui::mbYes)
    return false;
  // Row numbers and focus are taken before the removal, while they still match the list.
  std::vector<int> remove;
  for (const QModelIndex& i : rows) remove.push_back(i.row());
  const int focus = view->currentIndex().row();
  view->clearSelection();
  const int next = RemoveFoundRows(model.State(), remove, focus);
  model.Reset();
  SelectRow(view, model, next);
  return true;
}

}  // namespace search::forms
