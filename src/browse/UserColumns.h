#pragma once
// The user list's columns: what its window shows, and what reports of it and custom
// reports (ondrak-cli report too) print.
#include "browse/ColumnTable.h"

namespace browse {

// In their default order.
enum TUserColumn : int {
  ucName = 0,
  ucExt,
  ucSize,
  ucDate,
  ucLocation,
  ucMediaType,
  ucFolder,
  ucCategory,
  ucDescription,
  ucColumnCount
};

// Keys: "name", "ext", "size", "date", "location", "media", "folder", "category",
// "description".
const TColumnTable& UserColumns();

}  // namespace browse
