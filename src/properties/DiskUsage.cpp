#include "properties/DiskUsage.h"

#include "browse/SizeText.h"
#include "catalogfile/CatalogReader.h"
#include "properties/PropertyPages.h"

namespace properties {

namespace {
QString Short(ScaledBytes c) { return browse::FormatSize(static_cast<double>(c / 10000)); }
}  // namespace

TUsageChart UsageChart(const TDiskRec* disk) {
  TUsageChart chart;
  // A folder taken as a disk fills all of its own capacity: its chart sets it against the
  // free space of the volume holding it.
  const bool folder = disk->Kind & ifVirtualRoot;
  const ScaledBytes used = DiskSize(disk, dsUsed);
  const ScaledBytes free = DiskSize(disk, folder ? dsVolumeFree : dsFree);
  const ScaledBytes total = folder ? used + free : DiskSize(disk, dsTotal);
  if (total > 0) chart.usedPercent = RoundedPercent(used, total);
  // A part too small for a whole percent still has its slice and its label.
  chart.freeSlice = total > 0 && free > 0;
  chart.usedSlice = total <= 0 || used > 0;
  chart.freeLabel = "Free: " + Short(free);
  chart.usedLabel = "Used: " + Short(used);
  chart.footer = folder ? "The folder and the free space of its volume: " + Short(total)
                        : "Total capacity: " + Short(total);
  return chart;
}

std::optional<int64_t> LostBytes(DBNode* diskNode) {
  TDiskRec* disk = diskNode ? AsDisk(diskNode->Data) : nullptr;
  if (!disk || (disk->ScanFlags & 1) || (disk->Kind & ifVirtualRoot)) return std::nullopt;
  EnsureSubfolders(diskNode, false, false);
  const bool wasLoaded = disk->FilesInMemory;
  EnsureFiles(diskNode);
  ScaledBytes lost = DiskSize(disk, dsUsed) - RootFilesTotal(disk);
  if (!wasLoaded) ReleaseItems(diskNode, false, true);
  for (DBNode* child : diskNode->children())
    if (auto* f = AsFolder(child->Data)) lost -= f->TotalSize;
  // Compressed and network volumes can report less in use than their files hold.
  return std::max<int64_t>(0, lost / 10000);
}

}  // namespace properties
