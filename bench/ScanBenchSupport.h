#pragma once
// What the scan benchmarks share: scanning a folder into a catalog in memory, and the
// heap a scanned disk holds.
#include <malloc.h>

#include <QDir>
#include <functional>

#include "model/Model.h"
#include "scan/DiskScanner.h"

namespace benchsupport {

struct TScanned {
  DBTree tree;
  DBNode* disk = nullptr;
};

// Scans `folder` as a virtual root into a new catalog of `s`; `adjust` sets options.
inline void ScanInto(TScanned& s, const QString& folder, scan::TScanHooks& hooks,
                     const std::function<void(scan::TScanRequest&)>& adjust = {}) {
  DBNode* cat = AddCatalogNode(s.tree, "Bench", NewCatalogRec());
  scan::TScanRequest r;
  r.drive = *scan::DriveOf(folder);
  r.rootPath = scan::RootPathOf(r.drive.mountPoint, QDir(folder).canonicalPath());
  r.diskName = "Tree";
  r.catalog = cat;
  if (adjust) adjust(r);
  scan::TScanProgress progress;
  scan::TDiskScanner scanner(progress, hooks);
  s.disk = scanner.ScanDisk(r).disk;
}

// Heap bytes a scan made by `scan` keeps, per item of the count `items` gives.
inline double HeapPerItem(const std::function<void(TScanned&)>& scan,
                          const std::function<int(const TDiskRec&)>& items, int* count = nullptr) {
  const size_t before = mallinfo2().uordblks;
  auto* s = new TScanned;
  scan(*s);
  const size_t after = mallinfo2().uordblks;
  const int n = items(*AsDisk(s->disk->Data));
  if (count) *count = n;
  delete s;
  return double(after - before) / n;
}

}  // namespace benchsupport
