/*
 * Keeps a result list's rows, sort state and group starts in step while hits are appended,
 * removed, cleared or sorted. Rows live in the model's list; sorting works on a copy of them and
 * hands the new order back through SetOrder. GroupStarts holds bare record pointers, so it is
 * pruned or cleared together with the rows and only ever compared. Groups are shaded only while
 * the list is unsorted, since a sort scatters their members.
 */
#include "search/FoundList.h"

#include <algorithm>

#include "browse/ItemCompare.h"
#include "browse/ItemTexts.h"

namespace search {

namespace {
// The item-text fields of each column, for file entries and folders, and for disks.
constexpr browse::TColumnDef kColumns[fcColumnCount] = {
    {"File, Folder or Disk", browse::cpName, browse::cpName},
    {"Ext", browse::cpExt, -1},
    {"Item Size", browse::cpSize, browse::cpDate},
    {"Item Date", browse::cpDate, browse::cpAttr},
    {"Item Time", browse::cpTime, -1},
    {"Media Name", browse::cpDiskName, -1},
    {"Media Type", browse::cpMediaType, browse::cpExt},
    {"Location", browse::cpPath, browse::cpDiskName},
    {"Category", browse::cpCategory, -1},
    {"Description", browse::cpDescription, browse::cpDiskDescription},
};
// A key no field of a disk answers to: disks compare equal.
constexpr int kNoDiskKey = 99;
}  // namespace

const TColumnTable& FoundColumns() {
  static const TColumnTable table{kColumns, fcColumnCount, fcName, fcSize};
  return table;
}

QString FoundColumnCaption(int column) { return FoundColumns().Caption(column); }
int FoundFieldCode(int column, bool disk) { return FoundColumns().FieldCode(column, disk); }
QString FoundCellText(TItemHeader* rec, int column, bool formattedSizes) {
  return FoundColumns().CellText(rec, column, formattedSizes);
}

// A snapshot: hits appended later are not in it.
QSet<const TItemHeader*> ListedItems(const TFoundListState& s) {
  QSet<const TItemHeader*> set;
  set.reserve(s.count());
  for (TItemHeader* rec : s.list.items())
    if (rec) set.insert(rec);
  return set;
}

int AppendHits(TFoundListState& s, const std::vector<TItemHeader*>& hits) {
  int added = 0;
  for (TItemHeader* rec : hits) {
    // The record itself knows its row in this list, so the test needs no search through the rows.
    if (rec->ListSlot[s.list.id()] != -1) continue;
    s.list.Add(rec);
    ++added;
  }
  return added;
}

void ClearFoundList(TFoundListState& s) {
  s.list.Clear();
  s.GroupStarts.clear();
}

bool InShadedGroup(const TFoundListState& s, int row, std::vector<bool>& bands) {
  if (s.GroupStarts.isEmpty() || s.SortColumn != kUnsorted || row < 0 || row >= s.count()) return false;
  // Size is the only sign of stale bands; a caller that changes rows but keeps their number has to
  // empty `bands` itself.
  if (bands.size() != size_t(s.count())) {
    bands.assign(s.count(), false);
    bool odd = true;  // the first group is not shaded
    for (int r = 0; r < s.count(); ++r) {
      // Each group start flips the shade: starts at rows 0, 2 and 5 of six rows give plain, plain,
      // shaded, shaded, shaded, plain.
      if (s.GroupStarts.contains(s.at(r))) odd = !odd;
      bands[r] = odd;
    }
  }
  return bands[row];
}

// Goes through the listed rows and not the set, whose pointers may belong to freed records.
void PruneGroupStarts(TFoundListState& s) {
  if (s.GroupStarts.isEmpty()) return;
  QSet<const TItemHeader*> kept;
  for (TItemHeader* rec : s.list.items())
    if (s.GroupStarts.contains(rec)) kept.insert(rec);
  s.GroupStarts = std::move(kept);
}

int RemoveFoundRows(TFoundListState& s, std::vector<int> rows, int focusRow) {
  s.list.RemoveRows(rows);
  PruneGroupStarts(s);
  // Must precede the clamp, whose upper bound would be -1 for an empty list. With rows 8 and 9 of
  // ten removed and focus on 9, row 7 is returned.
  if (s.count() == 0) return -1;
  return std::clamp(focusRow, 0, s.count() - 1);
}

void ApplySort(TFoundListState& s, const TColumnTable& table, const std::function<bool()>& halt) {
  if (s.SortColumn == kUnsorted) return;
  std::vector<TItemHeader*> items = s.list.items();
  browse::TSortSpec spec;
  spec.key = table.FieldCode(s.SortColumn, false);
  const int diskCode = table.FieldCode(s.SortColumn, true);
  spec.diskKey = diskCode < 0 ? kNoDiskKey : diskCode;
  spec.reverse = s.Descending;
  browse::TItemComparer(spec).Sort(items, halt);
  s.list.SetOrder(std::move(items));
}

void SortFoundList(TFoundListState& s, int column, const std::function<bool()>& halt,
                   const TColumnTable& table) {
  // A second click reverses the rows without comparing them again, so items that compare equal
  // swap their order too.
  if (s.SortColumn == column) {
    s.Descending = !s.Descending;
    std::vector<TItemHeader*> items = s.list.items();
    std::reverse(items.begin(), items.end());
    s.list.SetOrder(std::move(items));
    return;
  }
  s.SortColumn = static_cast<uint8_t>(column);
  s.Descending = false;
  ApplySort(s, table, halt);
}

// `position` is ignored while collecting. When grouping, 20 found and position 5000 give
// "Duplicates: 20 of 5000".
QString SearchProgressText(bool duplicates, bool collecting, int64_t position, int found) {
  if (!duplicates) return QString("Checked %1 items, found %2...").arg(position).arg(found);
  if (collecting) return "Collecting all items: " + QString::number(found);
  return QString("Duplicates: %1 of %2").arg(found).arg(position);
}

QString ItemsInListText(int count) { return "Items in list: " + QString::number(count); }

}  // namespace search
