#pragma once
// The state of a result list (normal hits in list slot 0, duplicates in slot 2) and what
// the window does to it: appending hits, removing, clearing, sorting by a column, and the
// texts of its cells and status panels. The list itself is the model's item list, so
// records freed elsewhere (a closed catalog, a deleted disk) leave it on their own.
#include <QSet>
#include <QString>
#include <functional>
#include <vector>

#include "browse/ColumnTable.h"
#include "model/Model.h"

namespace search {

// The columns of the result list, in their default order.
enum TFoundColumn : int {
  fcName = 0,
  fcExt,
  fcSize,
  fcDate,
  fcTime,
  fcMediaName,
  fcMediaType,
  fcLocation,
  fcCategory,
  fcDescription,
  fcColumnCount
};

using browse::TColumnTable;
const TColumnTable& FoundColumns();

QString FoundColumnCaption(int column);
// The item-text field shown in a column for disks or for other items; -1 when empty.
int FoundFieldCode(int column, bool disk);
QString FoundCellText(TItemHeader* rec, int column, bool formattedSizes = true);

constexpr uint8_t kUnsorted = 255;
constexpr int16_t kMinPaneHeight = 100;

struct TFoundListState {
  explicit TFoundListState(TItemListId id) : list(ItemList(id)) {}
  TItemList& list;
  uint8_t SortColumn = kUnsorted;
  int16_t PaneHeight = kMinPaneHeight;
  bool Descending = false;
  bool Maximized = false;
  bool ListShown = false;
  // The duplicate list's first member of each group (the groups are shaded in turn). Only
  // compared with listed records, never read.
  QSet<const TItemHeader*> GroupStarts;

  int count() const { return list.count(); }
  TItemHeader* at(int row) const { return list.at(row); }
};

// The items listed now (the walk never reports them again).
QSet<const TItemHeader*> ListedItems(const TFoundListState& s);
// Whether the line at `row` belongs to an odd group (every other group is set apart);
// `bands` is refilled when it does not cover the list.
bool InShadedGroup(const TFoundListState& s, int row, std::vector<bool>& bands);
// Drops the group starts no longer listed (records freed or removed).
void PruneGroupStarts(TFoundListState& s);
// Appends the hits not listed yet; returns how many were added.
int AppendHits(TFoundListState& s, const std::vector<TItemHeader*>& hits);
void ClearFoundList(TFoundListState& s);
// Removes the rows; returns the row to select afterwards (the item that moved into the
// old focus row, else the new last one; -1 when the list is empty).
int RemoveFoundRows(TFoundListState& s, std::vector<int> rows, int focusRow);
// Sorts the list by its sort state (nothing when unsorted).
void ApplySort(TFoundListState& s, const TColumnTable& table, const std::function<bool()>& halt = {});
// A header click: the sorted column reverses the list, another sorts it ascending.
// `halt` may stop a long sort (the list then keeps every item, partly sorted).
void SortFoundList(TFoundListState& s, int column, const std::function<bool()>& halt = {},
                   const TColumnTable& table = FoundColumns());

// The status while a search runs: the normal search, or the duplicate search collecting
// candidates (`found` collected) or grouping them (`found` listed of `position` checked).
QString SearchProgressText(bool duplicates, bool collecting, int64_t position, int found);

// The first status panel (the others are the main window's item and totals texts).
QString ItemsInListText(int count);

}  // namespace search
