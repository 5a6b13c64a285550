#include "search/forms/ItemListView.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QHeaderView>

#include "search/forms/TFoundListModel.h"
#include "uiservices/UiServices.h"

namespace search::forms {

TItemHeader* FocusedRecord(const QAbstractItemView* view, const TFoundListModel& model) {
  return model.RecordAt(view->currentIndex().row());
}

std::vector<TItemHeader*> SelectedRecords(const QAbstractItemView* view, const TFoundListModel& model) {
  std::vector<TItemHeader*> out;
  for (const QModelIndex& i : view->selectionModel()->selectedRows())
    if (TItemHeader* rec = model.RecordAt(i.row())) out.push_back(rec);
  return out;
}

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
    const int row = rec->ListSlot[slot];
    if (row >= 0) selection.select(model.index(row, 0), model.index(row, model.columnCount() - 1));
  }
  view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  if (focused && focused->ListSlot[slot] >= 0) {
    const QModelIndex index = model.index(focused->ListSlot[slot], 0);
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    view->scrollTo(index);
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
