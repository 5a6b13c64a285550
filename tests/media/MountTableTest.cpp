/*
 * Feeds literal mountinfo text to ParseMountInfo and checks which mounts come back as drives, in
 * what order and with which fields. FindDrive then looks single drives up by mount point, and
 * IsUserVolume is asked directly about paths that lie close to the excluded ones. No state is
 * shared between the tests, so each one builds its own table.
 */
#include <gtest/gtest.h>

#include "media/MountTable.h"

using namespace media;

namespace {

QStringList MountPoints(const TDriveList& drives) {
  QStringList out;
  for (const TDrive& d : drives) out << d.mountPoint;
  return out;
}

}  // namespace

TEST(MountTable, KeepsUserVolumesOrderedByMountPoint) {
  const QByteArray table =
      "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
      "22 27 0:21 / /sys rw,relatime - sysfs sysfs rw\n"
      "23 27 0:6 / /dev rw - devtmpfs devtmpfs rw\n"
      "25 23 0:23 / /dev/shm rw - tmpfs tmpfs rw\n"
      "27 1 254:0 / / rw,relatime - ext4 /dev/vda2 rw,errors=remount-ro\n"
      "31 22 0:28 / /sys/fs/cgroup rw - tmpfs tmpfs rw\n"
      "41 31 0:38 / /sys/fs/cgroup/unified rw - cgroup2 cgroup2 rw\n"
      "50 27 0:40 / /run rw,nosuid - tmpfs tmpfs rw\n"
      "51 50 0:41 / /run/user/1000 rw - tmpfs tmpfs rw\n"
      "52 50 0:42 / /run/user/1000/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw\n"
      "53 50 8:17 / /run/media/ann/MY\\040DISK rw shared:5 - vfat /dev/sdb1 rw,codepage=437\n"
      "60 27 7:1 / /snap/core/123 ro - squashfs /dev/loop1 ro\n"
      "61 27 0:50 / /var/lib/docker/overlay2/abc/merged rw - overlay overlay rw,lowerdir=x\n"
      "62 27 0:51 / /tmp rw - tmpfs tmpfs rw\n"
      "63 27 0:52 / /mnt/share rw - cifs //srv/share rw\n"
      "64 27 11:0 / /media/cdrom ro - iso9660 /dev/sr0 ro\n"
      "65 27 8:2 / /home rw - btrfs /dev/sda2 rw,compress=zstd:3\n"
      "66 27 0:53 / /proc/sys/fs/binfmt_misc rw - binfmt_misc binfmt_misc rw\n"
      "garbage line\n";
  const TDriveList drives = ParseMountInfo(table);
  // The table lists /home and /mnt/share after /run/media, so the order comes from sorting. The
  // escape \040 must be decoded to a blank first, or the lookup of "MY DISK" below finds nothing.
  EXPECT_EQ(MountPoints(drives), QStringList({"/", "/home", "/media/cdrom", "/mnt/share",
                                              "/run/media/ann/MY DISK", "/tmp"}));
  const TDrive* usb = FindDrive(drives, "/run/media/ann/MY DISK");
  ASSERT_TRUE(usb);
  EXPECT_EQ(usb->device, "/dev/sdb1");
  EXPECT_EQ(usb->fsType, "vfat");
  EXPECT_EQ(usb->majorMinor, "8:17");
  EXPECT_TRUE(usb->options.contains("codepage=437"));
  EXPECT_TRUE(FindDrive(drives, "/home")->options.contains("compress=zstd:3"));
  EXPECT_EQ(FindDrive(drives, "/mnt/share")->device, "//srv/share");
  EXPECT_FALSE(FindDrive(drives, "/proc"));
}

TEST(MountTable, LaterMountOnTheSamePointHidesTheEarlier) {
  const QByteArray table =
      "30 1 8:1 / /mnt/a rw - ext4 /dev/sda1 rw\n"
      "31 1 8:17 / /mnt/a rw - vfat /dev/sdb1 rw\n"
      "32 1 8:18 / /mnt/b rw - vfat /dev/sdb2 rw\n"
      "33 1 0:9 / /mnt/b rw - autofs systemd-1 rw\n";
  const TDriveList drives = ParseMountInfo(table);
  // On /mnt/b the autofs line hides the vfat one and is no user volume itself, so nothing is left
  // there. Hiding has to come before filtering, or /dev/sdb2 would be listed although it is
  // covered.
  ASSERT_EQ(drives.size(), 1u);
  EXPECT_EQ(drives[0].device, "/dev/sdb1");
}

TEST(MountTable, ContainerRootOnOverlayIsAVolume) {
  EXPECT_TRUE(IsUserVolume("/", "overlay"));
  EXPECT_FALSE(IsUserVolume("/var/lib/containers/x/merged", "overlay"));
  // The path decides here: the same squashfs under /snap is left out in the first test.
  EXPECT_TRUE(IsUserVolume("/mnt/image", "squashfs"));
  EXPECT_TRUE(IsUserVolume("/runner", "ext4"));  // only /run itself and below it
  EXPECT_FALSE(IsUserVolume("/run/lock", "tmpfs"));
  EXPECT_TRUE(IsUserVolume("/dev-disk", "ext4"));
}
