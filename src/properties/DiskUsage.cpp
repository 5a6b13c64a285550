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
  const ScaledBytes total = DiskSize(disk, dsTotal), used = DiskSize(disk, dsUsed);
  if (total > 0) chart.usedPercent = RoundedPercent(used, total);
  chart.freeSlice = chart.usedPercent < 100;
  chart.usedSlice = chart.usedPercent > 0;
  chart.freeLabel = "Free: " + Short(DiskSize(disk, dsFree));
  chart.usedLabel = "Used: " + Short(used);
  chart.footer = "Total capacity: " + Short(total);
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
