#pragma once
// The lists of the compare window in either of its modes, as the window shows them: the
// list captions with their counts, the cell texts, the sort by a column and the status
// texts. The window only borrows the catalog records (it is modal, so nothing frees them
// while it is shown).
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "compare/CheckFiles.h"
#include "compare/MediaCompare.h"

namespace compare {

enum class TCompareMode { cmMedia = 0, cmCheckFiles = 1 };

// The window's columns, in their default order.
enum TCompareColumn : int {
  ccName = 0,
  ccExt,
  ccSize,
  ccDate,
  ccMediaName,
  ccFolder,
  ccDescription,
  // The file as it is on the medium now, beside the catalog's "Item Size" and "Item Date"
  // (compare with media only).
  ccMediaSize,
  ccMediaDate,
  ccColumnCount
};
QString CompareColumnCaption(int column);
// Whether the column holds sizes (shown right-aligned).
inline bool IsSizeColumn(int column) { return column == ccSize || column == ccMediaSize; }

class TCompareLists {
 public:
  TCompareLists(TCompareMode mode, TCompareResult result);
  TCompareLists(TCompareMode mode, TCheckResult result);

  TCompareMode Mode() const { return mode_; }
  int ListCount() const { return mode_ == TCompareMode::cmMedia ? 4 : 3; }
  // "New files (3 files)", "  New files (3)  ".
  QString ComboText(int list) const;
  QString TabText(int list) const;

  int Count(int list) const;
  bool IsNewList(int list) const { return list == 0; }
  // A catalog record of the lists 1 and up; nullptr in the new-files list.
  TItemHeader* Record(int list, int row) const;
  const TNewFiles& NewFiles() const { return newFiles_; }
  const std::vector<TItemHeader*>& Records(int list) const { return records_[list - 1]; }

  QString CellText(int list, int row, int column, bool formattedSizes) const;

  // A header click on `column` of `list`: the sorted column reverses the list, another
  // sorts it ascending (the description column and those after it keep the order).
  // Returns the new positions of the old rows (old row -> new row).
  std::vector<int> SortByColumn(int list, int column);
  int SortedColumn(int list) const { return sorted_[list]; }

  // Status panels: "Total files: n"; the focused line; the selection or list totals.
  QString TotalText(int list) const;
  QString FocusedText(int list, int row) const;
  QString TotalsText(int list, const std::vector<int>& selectedRows) const;

 private:
  void Reorder(int list, const std::vector<int>& order);
  // The size and stamp on the medium of a row: a new file's own; a catalog record's when
  // the compare met its file (the same and changed files of a compare with media).
  std::optional<std::pair<int64_t, DosDateTime>> OnMedium(int list, int row) const;

  TCompareMode mode_;
  TNewFiles newFiles_;
  std::array<std::vector<TItemHeader*>, 3> records_;
  // Beside records_: the files met on the medium, for the lists that have them.
  std::array<std::vector<TMatch>, 3> matches_;
  std::array<int, 4> sorted_{};
};

}  // namespace compare
