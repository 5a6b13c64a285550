#pragma once
// The columns of a list of catalog items (the result lists, the user list and reports of
// them): caption and item-text field for file entries and folders, and for disks.
#include <QString>
#include <QStringView>

#include "browse/ItemTexts.h"

namespace browse {

struct TColumnDef {
  const char* caption;
  int fileCode;  // -1: an empty cell
  int diskCode;
  const char* key = nullptr;  // the word that names the column on the command line
};

struct TColumnTable {
  const TColumnDef* columns;
  int count;
  int nameColumn, sizeColumn;  // the size column is aligned to the right
  QString Caption(int column) const { return columns[column].caption; }
  // The item-text field shown in a column for disks or for other items; -1 when empty.
  int FieldCode(int column, bool disk) const {
    if (column < 0 || column >= count) return -1;
    return disk ? columns[column].diskCode : columns[column].fileCode;
  }
  QString CellText(TItemHeader* rec, int column, const TItemTextOptions& options) const;
  QString CellText(TItemHeader* rec, int column, bool formattedSizes = true) const;
  // The cell text appended to `out` in UTF-8.
  void AppendCellText(QByteArray& out, TItemHeader* rec, int column, const TItemTextOptions& options) const;
  // The column named by `key` (without regard to case); -1 when none is.
  int ColumnOfKey(QStringView key) const;
};

}  // namespace browse
