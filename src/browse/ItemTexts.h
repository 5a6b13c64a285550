#pragma once
// The cell texts of every list that shows catalog items (file list, search results, user
// list, compare lists, reports). Positions 0-7 are the file list's columns (disk columns
// for disk lines), 10-13 the extra positions of the search results and the user list.
#include <QString>

#include "model/Model.h"

namespace browse {

// Column positions of the file list.
enum TColumnPos : int {
  cpName = 0,
  cpExt = 1,
  cpSize = 2,
  cpDate = 3,
  cpTime = 4,
  cpAttr = 5,
  cpDescription = 6,
  cpCategory = 7,
  cpDiskName = 10,
  cpMediaType = 11,
  cpPath = 12,
  cpDiskDescription = 13,
};

struct TItemTextOptions {
  bool formattedSizes = true;    // FormattedSizesCheck
  bool fullDescription = false;  // reports: the whole description at position 6
};

// The cell text of `rec` at `position`; empty for positions a record has no text at.
QString ItemText(TItemHeader* rec, int position, const TItemTextOptions& options = {});
// The same text appended to `out` in UTF-8: reports write their cells as bytes.
void AppendItemText(QByteArray& out, TItemHeader* rec, int position, const TItemTextOptions& options = {});

// A catalog path or an archive member's name as the windows show it: "/" between its
// parts where the catalog keeps "\\" (the catalog, reports and ondrak-cli keep its form).
QString ShownPath(QString text);
// The cell text of `rec` at `position` as a window shows it: names and paths of entries
// through ShownPath, everything else as it is.
QString ShownItemText(TItemHeader* rec, int position, QString text);

// The date of a packed stamp as the lists show it; empty for 0.
QString DateText(DosDateTime t);
void AppendDateText(QByteArray& out, DosDateTime t);
// The item's name as shown: the entry's own name, or the text of the record's node.
QString ItemName(TItemHeader* rec);
// The part of a name after its last full stop; empty without one.
QString ExtensionOf(const QString& name);
QByteArrayView ExtensionOf(QByteArrayView utf8Name);
// "d", "r", "h", "s", "a" for the attribute bits that are set, in that order.
QString AttributeLetters(uint8_t attributes);
// The name of the category in bits 0-4 of `category` in the catalog's list; empty for 0
// or a number the catalog does not define.
QString CategoryName(const TCatalogRec* catalog, uint8_t category);
// A disk's "Last Updated": date and time, the date alone at midnight, empty for 0,
// "(unknown)" when it is no date.
QString CatalogedOnText(double catalogedOn);
// The item's description bytes as text (none for the up item's parent-less records).
QString ItemDescription(TItemHeader* rec);
// Bytes of an item as the lists total them: a file's size, a folder's total, a disk's
// capacity; 0 for the up item and catalogs.
int64_t ItemBytes(TItemHeader* rec);
// A catalog's disks' capacities summed in bytes.
int64_t CatalogBytes(DBNode* catalogNode);

}  // namespace browse
