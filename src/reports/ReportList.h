#pragma once
// The list a report is made of: any of the program's item lists (file list, search
// results, duplicates, user list, compare lists) hands the generator its rows, its columns
// and its own cell-text routine, so a report shows exactly what the list shows.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "model/Model.h"
#include "reports/ChainRows.h"

namespace reports {

// The generator's sources; also the row of the column table.
enum TReportSource : int {
  rsCatalog = 0,       // the main file list
  rsSearch = 1,        // search results (and duplicates)
  rsUser = 2,          // user list
  rsCompareMedia = 3,  // compare to media results
  rsCheckFiles = 4,    // check for files results
  rsCustom = 5,        // a selection in the generator's own copy of the catalog tree
};
constexpr int kSourceCount = 6;
constexpr int kMaxColumns = 15;

enum TColumnAlign : uint8_t { caLeft = 0, caRight = 1, caCenter = 2 };

struct TSourceColumn {
  QString caption;
  TColumnAlign align = caLeft;
  int width = -1;  // the list's current width; 0 = hidden in the list, -1 = unknown
};

struct TReportList {
  int count = 0;
  // The catalog record of a row; nullptr for entries that are not catalog records (some
  // compare lists): those are never sorted or grouped and count as files of bytes(row).
  std::function<TItemHeader*(int row)> item;
  // For rows whose entries are read only when the report reaches them: the node whose
  // chain holds the row, nullptr for other rows; empty when every record is in memory.
  // Asking `item` for such a row reads its chain; sorting and grouping ask this instead.
  std::function<DBNode*(int row)> holder;
  // Appends the cell text of a row in a column (0-based index of `columns`), as the list
  // shows it, to `utf8`: reports write their texts as bytes, without a string per cell.
  // `rec` is the row's record as `item` gave it (nullptr for a row that is none), handed
  // in so that a row's record is looked up once, not once per cell.
  std::function<void(int row, TItemHeader* rec, int column, QByteArray& utf8)> text;
  // The icon index of a row in the program's icon table; -1 or empty = none.
  std::function<int(int row)> icon;
  // Bytes of a row that is no catalog record; empty = 0.
  std::function<int64_t(int row)> bytes;
  // The list's columns in index order (at most kMaxColumns are reportable).
  std::vector<TSourceColumn> columns;
  // The list's current column order on screen (indexes of `columns`); empty = index order.
  std::vector<int> displayOrder;
  // False where sorting by source makes no sense (the file list, foreign compare lists).
  bool sortable = true;
  // The list's name for titles (the compare window's current list).
  QString name;
};

// A list of catalog records with a cell-text routine taking the record (appending UTF-8,
// as TReportList::text): what every list of catalog items passes in one line. Rows of
// `onFile` stand for entries read when the report reaches them (their place in `items`
// is empty).
using TRecordCellText = std::function<void(TItemHeader* rec, int column, QByteArray& utf8)>;
TReportList ItemReportList(std::vector<TItemHeader*> items, std::vector<TSourceColumn> columns,
                           TRecordCellText text,
                           std::function<int(TItemHeader* rec)> icon = {},
                           std::shared_ptr<TChainRows> onFile = {});

}  // namespace reports
