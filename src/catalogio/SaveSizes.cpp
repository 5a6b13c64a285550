/*
 * Walks a catalog's disk nodes to predict the file size and the total for the save progress.
 */
#include "catalogio/SaveSizes.h"

#include "model/Model.h"

namespace catalogio {

int64_t EstimateCatalogSize(DBNode* catalogNode) {
  int64_t size = 38;
  for (DBNode* diskNode : catalogNode->children()) {
    const TDiskRec* d = AsDisk(diskNode->Data);
    // A disk of 10 files and 2 folders adds 102 + 310 + 78 = 490, so a catalog with just that disk
    // gives 528.
    size += 102 + 31 * int64_t(d->FileCount) + 39 * int64_t(d->FolderCount);
  }
  return size;
}

double SaveProgressTotal(DBNode* catalogNode) {
  double total = 0;
  for (DBNode* diskNode : catalogNode->children()) {
    if (diskNode->childCount() == 0) {
      total += static_cast<double>(DiskSize(AsDisk(diskNode->Data), dsTotal));
      continue;
    }
    for (DBNode* folder : diskNode->children())
      total += static_cast<double>(AsFolder(folder->Data)->TotalSize);
  }
  return total == 0 ? 1 : total;
}

}  // namespace catalogio
