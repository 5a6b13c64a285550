/*
 * Fills a DriveSpaceInfo with byte totals, sector and cluster sizes and cluster counts.
 * QueryDriveSpace takes real figures from the system, and falls back on EstimateGeometry, which
 * derives cluster sizes from the capacity, when they are not wanted or not to be had. Both end in
 * CountClusters, which may still enlarge the cluster.
 */
#include "media/DriveSpace.h"

#include <limits>

#include "media/SystemAccess.h"

namespace media {

namespace {

constexpr qint64 kMaxClusters = std::numeric_limits<qint32>::max();

// bytes / clusterBytes to the nearest integer, halves to even.
qint64 RoundedClusters(qint64 bytes, qint64 clusterBytes) {
  // 2560 bytes in 1024-byte clusters give 2 (a half, 2 is even), 3584 give 4. The cluster size
  // must not be 0.
  const qint64 q = bytes / clusterBytes, r = bytes % clusterBytes;
  if (2 * r > clusterBytes || (2 * r == clusterBytes && (q & 1))) return q + 1;
  return q;
}

// Counts the clusters of the byte totals, doubling the cluster until the counts fit.
void CountClusters(DriveSpaceInfo& info) {
  auto clusterBytes = [&] { return qint64(info.bytesPerSector) * info.sectorsPerCluster; };
  while (RoundedClusters(info.capacity, clusterBytes()) > kMaxClusters) info.sectorsPerCluster *= 2;
  info.totalClusters = qint32(RoundedClusters(info.capacity, clusterBytes()));
  // Only the capacity drives the doubling, so a larger free total is capped here.
  info.freeClusters =
      qint32(std::min(RoundedClusters(info.freeBytes, clusterBytes()), kMaxClusters));
}

}  // namespace

void EstimateGeometry(DriveSpaceInfo& info) {
  if (info.fileSystem == "FAT32") {
    info.bytesPerSector = 512;
    info.sectorsPerCluster = 1;
    if (info.capacity >= 268435456) {
      info.sectorsPerCluster = 8;
      // 20 GiB passes the limits of 8 and 16 GiB, so 8 sectors become 32. Exactly 8 GiB stays at
      // 8.
      for (qint64 limit = 8589934592; limit < info.capacity; limit *= 2)
        info.sectorsPerCluster *= 2;
    }
  } else if (info.fileSystem == "CDFS") {
    info.bytesPerSector = 2048;
    info.sectorsPerCluster = 1;
  } else {
    info.bytesPerSector = 512;
    info.sectorsPerCluster = 1;
    // 100 MiB passes two limits and gets 4 sectors.
    for (qint64 limit = 33554431; info.capacity > limit; limit *= 2) info.sectorsPerCluster *= 2;
  }
  CountClusters(info);
}

bool QueryDriveSpace(DriveSpaceInfo& info, bool skipSystem) {
  if (skipSystem) {
    EstimateGeometry(info);
    return false;
  }
  const std::optional<TSpaceFacts> space = System().Space(info.drive.mountPoint);
  if (!space || space->fragmentSize == 0) {
    // Zero totals still get a non-zero cluster size, which the division in CountClusters needs.
    info.capacity = info.freeBytes = 0;
    EstimateGeometry(info);
    return false;
  }
  const qint64 fragment = qint64(space->fragmentSize);
  info.capacity = qint64(space->blocks) * fragment;
  info.freeBytes = qint64(space->freeBlocks) * fragment;
  if (info.fileSystem == "CDFS") {
    EstimateGeometry(info);
    return true;
  }
  const int sector = System().BlockDevice(info.drive.device).logicalSectorSize;
  const qint64 bytesPerSector = sector > 0 ? sector : 512;
  // A 4096-byte fragment on 512-byte sectors gives 8 sectors per cluster. A fragment that is no
  // whole multiple becomes the sector itself.
  if (fragment >= bytesPerSector && fragment % bytesPerSector == 0) {
    info.bytesPerSector = qint32(bytesPerSector);
    info.sectorsPerCluster = qint32(fragment / bytesPerSector);
  } else {
    info.bytesPerSector = qint32(fragment);
    info.sectorsPerCluster = 1;
  }
  CountClusters(info);
  return true;
}

}  // namespace media
