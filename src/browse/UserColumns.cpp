/*
 * Holds the fixed column table of the user list and gives out one shared instance of it.
 */
#include "browse/UserColumns.h"

namespace browse {

namespace {
// Rows stand in the order of TUserColumn; a new row needs its enum value at the same place.
constexpr TColumnDef kColumns[ucColumnCount] = {
    {"File, Folder or Disk", cpName, cpName, "name"},
    {"Ext", cpExt, -1, "ext"},
    {"Item Size", cpSize, cpDate, "size"},
    {"Item Date", cpDate, cpAttr, "date"},
    {"Location", cpDiskName, cpDiskName, "location"},
    {"Media Type", cpMediaType, cpExt, "media"},
    {"Folder", cpPath, -1, "folder"},
    {"Category", cpCategory, -1, "category"},
    {"Description", cpDescription, cpDiskDescription, "description"},
};
}  // namespace

const TColumnTable& UserColumns() {
  static const TColumnTable table{kColumns, ucColumnCount, ucName, ucSize};
  return table;
}

}  // namespace browse
