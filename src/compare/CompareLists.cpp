/*
 * Brings the results of a compare with a medium and of a file check into one shape, and answers
 * for each row its cell texts, status lines and place in a sort. List 0 holds the new files, which
 * describe themselves; the higher lists hold borrowed catalog records at index list - 1, with the
 * medium's size and stamp in a parallel array where the compare supplied them. A sort moves these
 * arrays together and returns where each old row went.
 */
#include "compare/CompareLists.h"

#include <algorithm>
#include <numeric>

#include "browse/ItemTexts.h"
#include "browse/SizeText.h"
#include "browse/StatusTexts.h"
#include "compare/CatalogItems.h"
#include "util/Text.h"

namespace compare {

namespace {

struct TListNames {
  const char* tab;
  const char* combo;
};

// Indexed by list number, so the order must stay that of TCompareList.
constexpr TListNames kMediaLists[] = {
    {"New files", "New files on media, not yet in the catalog"},
    {"Same files", "Files that did not change since last cataloguing"},
    {"Changed files", "Files that have changed since last cataloguing"},
    {"Deleted files", "Deleted files since last cataloguing"},
};
constexpr TListNames kCheckLists[] = {
    {"New files", "Files not found in selected catalog"},
    {"Found files", "Files found to be the same as in selected catalog"},
    {"Found, but changed", "Files found in the catalog, but only matching file name"},
};

// The item-text position of a column for catalog records.
int Position(int column) {
  // Indexed by TCompareColumn from ccName to ccDescription: a column added in that range needs its
  // entry at the same place here.
  static constexpr int kPositions[] = {browse::cpName,     browse::cpExt,  browse::cpSize,
                                       browse::cpDate,     browse::cpDiskName, browse::cpPath,
                                       browse::cpDescription};
  return column >= 0 && column <= ccDescription ? kPositions[column] : -1;
}

QString NewFileName(const TNewFile& f) { return QString::fromUtf8(f.name); }

}  // namespace

QString CompareColumnCaption(int column) {
  static const char* const kCaptions[] = {"File or Folder", "Ext",         "Item Size",
                                          "Item Date",      "Media Name",  "Folder",
                                          "Description",    "Size on Media", "Date on Media"};
  return column >= 0 && column < ccColumnCount ? kCaptions[column] : QString();
}

TCompareLists::TCompareLists(TCompareMode mode, TCompareResult result)
    : mode_(mode), newFiles_(std::move(result.newFiles)) {
  // The record pointers are copied out before same and changed are moved from below, because
  // Records() reads those vectors. Row r of records_ and row r of matches_ then stand for the same
  // file.
  for (int list = 1; list <= 3; ++list) records_[list - 1] = result.Records(list);
  matches_[clSame - 1] = std::move(result.same);
  matches_[clChanged - 1] = std::move(result.changed);
}

TCompareLists::TCompareLists(TCompareMode mode, TCheckResult result)
    : mode_(mode), newFiles_(std::move(result.notFound)) {
  // matches_ stays empty for a check, so OnMedium() finds nothing for its records and their two
  // medium columns are blank.
  records_[0] = std::move(result.found);
  records_[1] = std::move(result.changed);
}

QString TCompareLists::ComboText(int list) const {
  // `list` must be below ListCount(): the check captions have no entry 3.
  const TListNames& n = mode_ == TCompareMode::cmMedia ? kMediaLists[list] : kCheckLists[list];
  return QString(n.combo) + " (" + util::CountText(Count(list), "file") + ")";
}

QString TCompareLists::TabText(int list) const {
  const TListNames& n = mode_ == TCompareMode::cmMedia ? kMediaLists[list] : kCheckLists[list];
  return "  " + QString(n.tab) + " (" + QString::number(Count(list)) + ")  ";
}

int TCompareLists::Count(int list) const {
  return list == 0 ? newFiles_.count() : static_cast<int>(records_[list - 1].size());
}

TItemHeader* TCompareLists::Record(int list, int row) const {
  if (list == 0 || row < 0 || row >= Count(list)) return nullptr;
  return records_[list - 1][row];
}

std::optional<std::pair<int64_t, DosDateTime>> TCompareLists::OnMedium(int list, int row) const {
  if (list == 0) return std::pair{newFiles_.at(row).size, newFiles_.at(row).writeTime};
  const std::vector<TMatch>& matches = matches_[list - 1];
  // Deleted files and the lists of a check have no matches, so every row of theirs ends here.
  if (row >= static_cast<int>(matches.size())) return std::nullopt;
  return std::pair{matches[row].size, matches[row].writeTime};
}

QString TCompareLists::CellText(int list, int row, int column, bool formattedSizes) const {
  if (row < 0 || row >= Count(list)) return {};
  // Handled before the split by list, as these two columns read the same way for new files and
  // catalog records, and Position() has no item text for them.
  if (column == ccMediaSize || column == ccMediaDate) {
    const auto facts = OnMedium(list, row);
    if (!facts) return {};
    return column == ccMediaSize ? browse::SizeText(facts->first, formattedSizes)
                                 : browse::DateText(facts->second);
  }
  if (list > 0)
    return browse::ItemText(Record(list, row), Position(column), {formattedSizes, false});
  const TNewFile& f = newFiles_.at(row);
  switch (column) {
    case ccName: return NewFileName(f);
    case ccExt: return browse::ExtensionOf(NewFileName(f));
    case ccSize: return browse::SizeText(f.size, formattedSizes);
    case ccDate: return browse::DateText(f.writeTime);
    case ccMediaName: return QStringLiteral("(none)");
    case ccFolder: return newFiles_.FolderText(row);
    default: return {};
  }
}

std::vector<int> TCompareLists::SortByColumn(int list, int column) {
  const int n = Count(list);
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  // The description keeps the order; the medium's size and date sort like the catalog's.
  const bool onMedium = column == ccMediaSize || column == ccMediaDate;
  // The unchanged order maps every row to itself, and sorted_ keeps the earlier column.
  if (column < 0 || column >= ccColumnCount || column == ccDescription) return order;
  // sorted_ starts at 0, which is ccName, so a first click on the name column reverses the list.
  // That suits a compare's lists, which arrive sorted by name.
  if (sorted_[list] == column) {
    std::reverse(order.begin(), order.end());
  } else {
    // Keys made once: numbers for size and date, folded texts for the others.
    std::vector<int64_t> numbers(n);
    std::vector<QString> texts(n);
    const bool numeric = column == ccSize || column == ccDate || onMedium;
    for (int i = 0; i < n; ++i) {
      if (onMedium) {
        const auto facts = OnMedium(list, i);
        // A row without a file on the medium gets -1 and so sorts ahead of an empty file, whose
        // size is 0.
        numbers[i] = !facts ? -1 : column == ccMediaSize ? facts->first : facts->second;
      } else if (column == ccSize || column == ccDate) {
        TItemHeader* rec = Record(list, i);
        // Record() gives nullptr throughout list 0, which sends new files to their own size and
        // stamp.
        numbers[i] = column == ccSize ? (rec ? CatalogSize(rec) : newFiles_.at(i).size)
                                      : (rec ? CatalogWriteTime(rec) : newFiles_.at(i).writeTime);
      } else {
        texts[i] = CellText(list, i, column, false).toCaseFolded();
      }
    }
    // Stable, so rows with equal keys keep the order they had: sorting by name and then by
    // extension leaves the names in order within each extension.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return numeric ? numbers[a] < numbers[b] : texts[a] < texts[b];
    });
  }
  sorted_[list] = column;
  Reorder(list, order);
  std::vector<int> moved(n);
  // order maps new row to old, and callers need the inverse. With order {2, 0, 1} old row 2 is now
  // row 0, and moved becomes {1, 2, 0}.
  for (int i = 0; i < n; ++i) moved[order[i]] = i;
  return moved;
}

// order[i] is the old row that goes to row i. It must hold every row exactly once, or files would
// be lost or doubled.
void TCompareLists::Reorder(int list, const std::vector<int>& order) {
  if (list == 0) {
    std::vector<TNewFile> files;
    files.reserve(order.size());
    // Only the files move. Each refers to its folder by index, so the folders must stay where they
    // are.
    for (int i : order) files.push_back(newFiles_.files[i]);
    newFiles_.files = std::move(files);
    return;
  }
  std::vector<TItemHeader*> recs;
  recs.reserve(order.size());
  for (int i : order) recs.push_back(records_[list - 1][i]);
  records_[list - 1] = std::move(recs);
  std::vector<TMatch>& matches = matches_[list - 1];
  // A list without matches has nothing to move along, and indexing the empty vector by row would
  // read past its end.
  if (matches.empty()) return;
  std::vector<TMatch> moved;
  moved.reserve(order.size());
  for (int i : order) moved.push_back(matches[i]);
  matches = std::move(moved);
}

QString TCompareLists::TotalText(int list) const {
  return "Total files: " + QString::number(Count(list));
}

QString TCompareLists::FocusedText(int list, int row) const {
  if (row < 0 || row >= Count(list)) return {};
  if (list > 0) return browse::ItemStatusText(Record(list, row));
  const TNewFile& f = newFiles_.at(row);
  return NewFileName(f) + "\t (file), " + browse::SizeText(f.size, true) + ", " +
         browse::DateText(f.writeTime);
}

QString TCompareLists::TotalsText(int list, const std::vector<int>& selectedRows) const {
  const bool selection = !selectedRows.empty();
  std::vector<int> rows = selectedRows;
  // With nothing selected the totals cover the whole list, so rows becomes 0 to Count(list) - 1.
  // The wording still follows `selection`, not the number of rows.
  if (!selection) {
    rows.resize(Count(list));
    std::iota(rows.begin(), rows.end(), 0);
  }
  if (list > 0) {
    std::vector<TItemHeader*> recs;
    for (int r : rows) recs.push_back(Record(list, r));
    return browse::TotalsText(recs, selection);
  }
  // Summed in 64 bits, since the sizes of a whole list can exceed what an int holds.
  int64_t bytes = 0;
  for (int r : rows) bytes += newFiles_.at(r).size;
  return QString(selection ? "Selected: " : "Total: ") + util::CountText(static_cast<int64_t>(rows.size()), "file") +
         ", " + browse::SizeText(bytes, true);
}

}  // namespace compare
