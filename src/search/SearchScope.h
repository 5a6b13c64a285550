#pragma once
// Which catalogs and disks a search walks. The ticks of the scope tree live in the
// ifInSearch flag of the records, so they survive the rebuilding of that tree; the walk
// gets a frozen copy taken on the main thread.
#include <QByteArray>
#include <vector>

#include "model/Model.h"

namespace search {

// State of a scope node: excluded, included, partly included (a catalog of mixed disks).
enum TScopeState : int { ssExcluded = 1, ssIncluded = 2, ssPartly = 3 };

TScopeState DiskScopeState(DBNode* diskNode);
// Derived from the catalog's disks.
TScopeState CatalogScopeState(DBNode* catalogNode);
// Ticks or unticks a disk; the catalog's own flag follows its disks.
void SetDiskInSearch(DBNode* diskNode, bool on);
// Gives every disk of the catalog the state.
void SetCatalogInSearch(DBNode* catalogNode, bool on);
// Include All / Exclude All.
void SetAllInSearch(DBTree& tree, bool on);

struct TScopeDisk {
  DBNode* node = nullptr;
  TDiskRec* disk = nullptr;
  // Taken when the search starts: loading a chain changes the kind byte on the main
  // thread, so the walk never reads it from the record.
  uint8_t kind = 0;
  QByteArray name;
  int64_t bytes = 0;  // capacity
  int64_t folders = 0, files = 0;  // files include archive members
};
struct TScopeCatalog {
  DBNode* node = nullptr;
  const TCatalogRec* catalog = nullptr;
  std::vector<TScopeDisk> disks;
};
using TSearchScope = std::vector<TScopeCatalog>;

// The ticked disks, or every disk when `all` (the scope was not limited).
TSearchScope FreezeScope(const DBTree& tree, bool all);

}  // namespace search
