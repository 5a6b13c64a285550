/*
 * Checks how QueryDriveSpace works out sector size, cluster size and cluster counts. With true as
 * its second argument it estimates them from the file system name and the capacity given in the
 * info; with false it asks the system, here a FakeMachine, for the block size and totals. The
 * tests cover the limits of the estimate, the rounding, volumes too large for 32-bit counts and a
 * failed query.
 */
#include <gtest/gtest.h>

#include "media/DriveSpace.h"
#include "media/FakeMachine.h"

using namespace media;

namespace {

DriveSpaceInfo Estimated(const QByteArray& fileSystem, qint64 capacity, qint64 freeBytes = 0) {
  DriveSpaceInfo info;
  info.fileSystem = fileSystem;
  info.capacity = capacity;
  info.freeBytes = freeBytes;
  // An estimate returns false although it fills in the figures.
  EXPECT_FALSE(QueryDriveSpace(info, true));
  return info;
}

}  // namespace

TEST(DriveSpace, GeometryEstimate) {
  // Pairs of capacities one byte apart pin down the limits: for FAT32, 268435455 gives one sector
  // per cluster and 268435456 gives eight.
  struct Case {
    QByteArray fs;
    qint64 capacity;
    int bytesPerSector, sectorsPerCluster;
  } cases[] = {
      {"FAT32", 300LL << 20, 512, 8},
      {"FAT32", 10000000000LL, 512, 16},
      {"FAT32", 268435455, 512, 1},
      {"FAT32", 268435456, 512, 8},
      {"FAT32", 8589934592LL, 512, 8},  // the limit itself still fits
      {"FAT32", 8589934593LL, 512, 16},
      {"CDFS", 700LL << 20, 2048, 1},
      {"FAT", 100LL << 20, 512, 4},
      {"NTFS", 100000000, 512, 4},
      {"FAT", 33554431, 512, 1},
      {"FAT", 33554432, 512, 2},      // the limit is 0x1FFFFFF, not 0x2000000
      {"EXT4", 3LL << 30, 512, 128},  // above 2 GB handled like smaller volumes
      {"FAT", 0, 512, 1},
  };
  for (const Case& c : cases) {
    const DriveSpaceInfo info = Estimated(c.fs, c.capacity);
    EXPECT_EQ(info.bytesPerSector, c.bytesPerSector) << c.fs.constData() << " " << c.capacity;
    EXPECT_EQ(info.sectorsPerCluster, c.sectorsPerCluster) << c.fs.constData() << " " << c.capacity;
  }
}

TEST(DriveSpace, EstimatedClusterCountsRoundHalvesToEven) {
  // 2048-byte clusters: 5 x 1024 bytes is 2.5 clusters, 7 x 1024 is 3.5.
  DriveSpaceInfo info = Estimated("CDFS", 5 * 1024, 7 * 1024);
  EXPECT_EQ(info.totalClusters, 2);
  EXPECT_EQ(info.freeClusters, 4);
  // Just off the half, rounding goes to the nearer count: 10 clusters and 1025 bytes give 11, 3
  // clusters and 1023 bytes give 3.
  info = Estimated("CDFS", 2048 * 10 + 1025, 2048 * 3 + 1023);
  EXPECT_EQ(info.totalClusters, 11);
  EXPECT_EQ(info.freeClusters, 3);
}

TEST(DriveSpace, SystemGeometryFromStatvfsAndSectorSize) {
  testsupport::FakeMachine m;
  TBlockFacts disk;
  disk.known = true;
  disk.logicalSectorSize = 4096;
  m.blocks["/dev/sda1"] = disk;
  // 1000 blocks of 16384 bytes, 250 of them free: with 4096-byte sectors that is 4 sectors per
  // cluster and 16384000 bytes in all.
  m.spaces["/data"] = TSpaceFacts{16384, 1000, 250, 255};
  m.spaces["/mnt/nfs"] = TSpaceFacts{1 << 20, 10, 5, 255};
  m.spaces["/odd"] = TSpaceFacts{1000, 10, 5, 255};

  DriveSpaceInfo info;
  info.drive = TDrive{"/data", "/dev/sda1", "ext4", {}, {}};
  info.fileSystem = "EXT4";
  EXPECT_TRUE(QueryDriveSpace(info, false));
  EXPECT_EQ(info.bytesPerSector, 4096);
  EXPECT_EQ(info.sectorsPerCluster, 4);
  EXPECT_EQ(info.totalClusters, 1000);
  EXPECT_EQ(info.freeClusters, 250);
  EXPECT_EQ(info.capacity, 16384000);
  EXPECT_EQ(info.freeBytes, 4096000);

  info.drive = TDrive{"/mnt/nfs", "srv:/x", "nfs", {}, {}};  // no block device: 512
  EXPECT_TRUE(QueryDriveSpace(info, false));
  EXPECT_EQ(info.bytesPerSector, 512);
  EXPECT_EQ(info.sectorsPerCluster, 2048);

  // A block of 1000 bytes is no multiple of 512, so the block itself serves as the sector, one to
  // a cluster.
  info.drive = TDrive{"/odd", "odd", "fuse.odd", {}, {}};
  EXPECT_TRUE(QueryDriveSpace(info, false));
  EXPECT_EQ(info.bytesPerSector, 1000);
  EXPECT_EQ(info.sectorsPerCluster, 1);
  EXPECT_EQ(info.totalClusters, 10);
}

TEST(DriveSpace, CdfsTakesTheEstimateOnSystemTotals) {
  testsupport::FakeMachine m;
  m.spaces["/media/cd"] = TSpaceFacts{4096, 1000, 0, 255};
  DriveSpaceInfo info;
  info.drive = TDrive{"/media/cd", "/dev/sr0", "iso9660", {}, {}};
  info.fileSystem = "CDFS";
  EXPECT_TRUE(QueryDriveSpace(info, false));
  EXPECT_EQ(info.bytesPerSector, 2048);
  EXPECT_EQ(info.sectorsPerCluster, 1);
  // The system's 1000 blocks of 4096 bytes are 4096000 bytes, which make 2000 clusters of 2048.
  EXPECT_EQ(info.totalClusters, 2000);
}

TEST(DriveSpace, ClusterCountsOfHugeVolumesFit32Bits) {
  testsupport::FakeMachine m;
  // 16 TiB in 4 KiB blocks: 2^32 blocks, twice what a 32-bit signed count holds.
  m.spaces["/big"] = TSpaceFacts{4096, 1ULL << 32, (1ULL << 32) - 3, 255};
  DriveSpaceInfo info;
  info.drive = TDrive{"/big", "/dev/md0", "xfs", {}, {}};
  info.fileSystem = "XFS";
  EXPECT_TRUE(QueryDriveSpace(info, false));
  EXPECT_EQ(info.bytesPerSector, 512);
  // Clusters grow from 8 to 32 sectors. Doubling once would leave 2^31 clusters, still one more
  // than a signed 32-bit count holds; doubling twice gives 2^30.
  EXPECT_EQ(info.sectorsPerCluster, 32);
  EXPECT_EQ(info.totalClusters, 1 << 30);
  EXPECT_EQ(info.freeClusters, (1 << 30) - 1);  // 2^30 - 0.75 rounds up
  // The total divides evenly, so the larger clusters lose nothing of the capacity. The product
  // needs 64 bits.
  EXPECT_EQ(qint64(info.totalClusters) * info.sectorsPerCluster * info.bytesPerSector,
            info.capacity);
}

TEST(DriveSpace, FailedQueryGivesZeros) {
  testsupport::FakeMachine m;
  DriveSpaceInfo info;
  info.drive = TDrive{"/gone", "/dev/sdz1", "vfat", {}, {}};
  info.fileSystem = "FAT";
  // A leftover value, to show that a failed query clears it; the sector size alone stays at 512.
  info.capacity = 12345;
  EXPECT_FALSE(QueryDriveSpace(info, false));
  EXPECT_EQ(info.capacity, 0);
  EXPECT_EQ(info.totalClusters, 0);
  EXPECT_EQ(info.bytesPerSector, 512);
}
