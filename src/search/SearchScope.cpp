/*
 * Keeps the scope ticks in the ifInSearch flag of the records and copies the chosen disks into a
 * TSearchScope for the walk. The disks' flags decide; a catalog's state is counted from them, and
 * its own flag is on as soon as one disk is.
 */
#include "search/SearchScope.h"

namespace search {

TScopeState DiskScopeState(DBNode* diskNode) {
  return ItemIs(diskNode->Data, ifInSearch) ? ssIncluded : ssExcluded;
}

TScopeState CatalogScopeState(DBNode* catalogNode) {
  int in = 0, disks = 0;
  for (DBNode* d : catalogNode->children()) {
    if (!AsDisk(d->Data)) continue;
    ++disks;
    if (DiskScopeState(d) == ssIncluded) ++in;
  }
  // Tested first, so a catalog without disks is excluded and not included as 0 of 0.
  if (in == 0) return ssExcluded;
  return in == disks ? ssIncluded : ssPartly;
}

void SetDiskInSearch(DBNode* diskNode, bool on) {
  SetItemKind(diskNode->Data, ifInSearch, on);
  DBNode* cat = diskNode->parent();
  // Must follow the disk's own change, which the count includes.
  if (cat && cat->Data) SetItemKind(cat->Data, ifInSearch, CatalogScopeState(cat) != ssExcluded);
}

void SetCatalogInSearch(DBNode* catalogNode, bool on) {
  for (DBNode* d : catalogNode->children())
    if (AsDisk(d->Data)) SetItemKind(d->Data, ifInSearch, on);
  if (catalogNode->Data) SetItemKind(catalogNode->Data, ifInSearch, on);
}

void SetAllInSearch(DBTree& tree, bool on) {
  for (DBNode* cat : tree.roots()) SetCatalogInSearch(cat, on);
}

TSearchScope FreezeScope(const DBTree& tree, bool all) {
  TSearchScope scope;
  for (DBNode* cat : tree.roots()) {
    TScopeCatalog c{cat, AsCatalog(cat->Data), {}};
    if (!c.catalog) continue;
    for (DBNode* d : cat->children()) {
      TDiskRec* disk = AsDisk(d->Data);
      if (!disk || (!all && !ItemIs(disk, ifInSearch))) continue;
      c.disks.push_back({d, disk, disk->Kind, d->Text, DiskSize(disk, dsTotal) / 10000,
                         disk->FolderCount,
                         int64_t(disk->FileCount) + disk->ArchivedFileCount});
    }
    // Catalogs left without a disk are dropped, so the walk meets none that is empty.
    if (!c.disks.empty()) scope.push_back(std::move(c));
  }
  return scope;
}

}  // namespace search
