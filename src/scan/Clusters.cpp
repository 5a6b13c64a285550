/*
 * Rounds file sizes up to clusters, settles the disk's totals and turns the running count into a
 * percentage.
 */
#include "scan/Clusters.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace scan {

int64_t ClustersOf(int64_t size, int64_t clusterSize) {
  if (size <= 0) return 0;
  if (clusterSize <= 0) return 1;
  // With clusters of 4096 bytes, 5000 bytes give 1 + 1 = 2 and 8192 give 2 + 0.
  return size / clusterSize + (size % clusterSize != 0);
}

void ReconcileClusters(TDiskRec& disk, int64_t counted) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  const int64_t total = disk.TotalClusters;
  if (total >= counted) {
    // With 1000 in total, 300 free and 600 counted, 100 remain.
    disk.OtherClusters = static_cast<int32_t>(total - disk.FreeClusters - counted);
  } else {
    disk.TotalClusters = static_cast<int32_t>(std::min(counted, kMax));
    disk.FreeClusters = 0;
    disk.OtherClusters = 0;
    disk.Kind |= ifCompressed;
  }
}

int TClusterMeter::Add(int64_t clusters) {
  counted_ += clusters;
  // A medium that reports nothing in use would otherwise cause a division by zero.
  if (used_ <= 0) return 0;
  return static_cast<int>(std::lround(static_cast<double>(counted_) / used_ * 100.0));
}

}  // namespace scan
