/*
 * Turns a list column into item text: whether the item is a disk picks the field code, and a
 * negative code gives no text.
 */
#include "browse/ColumnTable.h"

namespace browse {

QString TColumnTable::CellText(TItemHeader* rec, int column, const TItemTextOptions& options) const {
  const int code = FieldCode(column, AsDisk(rec) != nullptr);
  return code < 0 ? QString() : ItemText(rec, code, options);
}

QString TColumnTable::CellText(TItemHeader* rec, int column, bool formattedSizes) const {
  TItemTextOptions options;
  options.formattedSizes = formattedSizes;
  return CellText(rec, column, options);
}

// For an empty cell `out` keeps its earlier content unchanged.
void TColumnTable::AppendCellText(QByteArray& out, TItemHeader* rec, int column,
                                  const TItemTextOptions& options) const {
  const int code = FieldCode(column, AsDisk(rec) != nullptr);
  if (code >= 0) AppendItemText(out, rec, code, options);
}

// Columns with a null key are skipped, and of two equal keys the lower index wins.
int TColumnTable::ColumnOfKey(QStringView key) const {
  for (int i = 0; i < count; ++i)
    if (columns[i].key && key.compare(QLatin1StringView(columns[i].key), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

}  // namespace browse
