#pragma once
// What the result lists and the user list do alike with their view: the focused and the
// selected records, selecting a row, sorting by a header click with the selection kept,
// and removing the selected rows after the question.
#include <vector>

class QString;

class QAbstractItemView;
class QHeaderView;
class QTreeView;
struct TItemHeader;

namespace browse {
struct TColumnTable;
}
namespace search {
struct TFoundListState;
}

namespace search::forms {

class TFoundListModel;

TItemHeader* FocusedRecord(const QAbstractItemView* view, const TFoundListModel& model);
std::vector<TItemHeader*> SelectedRecords(const QAbstractItemView* view, const TFoundListModel& model);
// Makes the row current and selected, and scrolls to it (nothing for a row not there).
void SelectRow(QAbstractItemView* view, TFoundListModel& model, int row);
// A header click: sorts (or reverses) the model's list by `column`; the same items stay
// selected and the focused one in view.
void SortKeepingSelection(QAbstractItemView* view, TFoundListModel& model, int column);
// Every shown column takes the width of its texts; a date column at least that of the
// longest date and time the locale writes, since the line holding it may be scrolled away.
void FitColumns(QTreeView* view, const browse::TColumnTable& columns);
// The header's arrow on the list's sort column, pointing its way; none while unsorted.
void ShowSortIndicator(QHeaderView* header, const TFoundListState& state);
// Asks (naming the list: "found list", "user list"), then removes the selected rows and
// selects the row that took the focused one's place. False when nothing was removed.
bool RemoveSelectedRows(QAbstractItemView* view, TFoundListModel& model, const QString& listName);

}  // namespace search::forms
