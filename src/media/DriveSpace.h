#pragma once
// Capacity, free space and cluster geometry of a volume.
#include <QByteArray>

#include "media/Drive.h"

namespace media {

struct DriveSpaceInfo {
  TDrive drive;
  QByteArray fileSystem;  // the catalog's name: "FAT", "FAT32", "CDFS", "NTFS", ...
  qint32 bytesPerSector = 0;
  qint32 sectorsPerCluster = 0;
  qint32 totalClusters = 0;
  qint32 freeClusters = 0;
  qint64 capacity = 0;
  qint64 freeBytes = 0;
};

// Fills geometry and byte totals of `info.drive` from the system; gives whether the system
// could tell. With `skipSystem` only the geometry estimate runs, on the byte totals the
// caller filled in (and the result is false). Cluster counts always fit in 32 bits: the
// sectors per cluster are doubled until they do.
bool QueryDriveSpace(DriveSpaceInfo& info, bool skipSystem);

// The geometry a volume of `info.capacity` bytes with `info.fileSystem` would have.
void EstimateGeometry(DriveSpaceInfo& info);

}  // namespace media
