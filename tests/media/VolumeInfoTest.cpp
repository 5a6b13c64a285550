/*
 * Sets up mounts, tags and space figures on a fake machine and checks the label, file system name,
 * serial and space that ReadVolumeInfo derives from them. The first two tests call the label and
 * name rules directly with tables of cases. The fixture tests go through ListDrives, so a mount
 * has to be set on the fake before a drive can be read.
 */
#include <gtest/gtest.h>

#include "media/FakeMachine.h"
#include "media/MountTable.h"
#include "media/VolumeInfo.h"
#include "media/VolumeSerial.h"

using namespace media;

// The first letter is raised in any case, while the rest is lowered only if the label has no small
// letter at all. So "MY DISK" becomes "My disk", but "mY DISK" has its m and becomes "MY DISK".
TEST(VolumeInfo, LabelCaseRuleAndLength) {
  struct Case {
    QByteArray in, out;
  } cases[] = {
      {"MY DISK", "My disk"},
      {"My DISK", "My DISK"},
      {"my disk", "My disk"},
      {"mY DISK", "MY DISK"},
      {"", ""},
      {"2024_01", "2024_01"},
      {"\xC3\x89T\xC3\x89", "\xC3\x89t\xC3\xA9"},                       // ÉTÉ -> Été
      {"CAF\xC9", "Caf\xC3\xA9"},                                       // Windows-1252 bytes
      {QByteArray(40, 'A'), "A" + QByteArray(32, 'a')},                 // cut to 33 bytes
      {QByteArray("x") + QByteArray(17, 'A').replace("A", "\xC3\xA0"),  // x + 17 x à
       QByteArray("X") + QByteArray(16, 'A').replace("A", "\xC3\xA0")},
  };
  // The last row is 1 + 17 * 2 = 35 bytes long, and X with sixteen two-byte letters fills the 33
  // bytes exactly. The byte C9 alone is not valid UTF-8, so that label is read as Windows-1252
  // before its case is changed.
  for (const Case& c : cases) EXPECT_EQ(TidyVolumeLabel(c.in), c.out) << c.in.constData();
}

TEST(VolumeInfo, FileSystemNames) {
  struct Case {
    QString type;
    std::optional<quint64> clusters;
    QByteArray name;
  } cases[] = {
      {"vfat", 4084, "FAT"},      {"vfat", 65524, "FAT"},
      {"vfat", 65525, "FAT32"},   {"msdos", std::nullopt, "FAT"},
      {"ntfs3", 1, "NTFS"},       {"ntfs", 1, "NTFS"},
      {"iso9660", 1, "CDFS"},     {"udf", 1, "UDF"},
      {"ext4", 1, "EXT4"},        {"exfat", 1, "EXFAT"},
      {"fuse.sshfs", 1, "SSHFS"}, {"fuse.averylongname", 1, "AVERYLON"},
  };
  // For vfat the cluster count decides: 65524 is still FAT, 65525 is FAT32, and an unknown count
  // gives FAT. Names without a special rule lose the "fuse." prefix, are raised to capitals and
  // cut to 8 characters.
  for (const Case& c : cases)
    EXPECT_EQ(FileSystemName(c.type, c.clusters), c.name) << c.type.toStdString();
}

class VolumeInfoOfDrives : public ::testing::Test {
 protected:
  // A missing mount fails the test but still returns an empty result, so the checks after it run
  // on defaults.
  TVolumeInfo Read(const QString& mountPoint) {
    for (const TDrive& d : ListDrives())
      if (d.mountPoint == mountPoint) return ReadVolumeInfo(d);
    ADD_FAILURE() << "no drive " << mountPoint.toStdString();
    return {};
  }
  TVolumeTags Tags(const QByteArray& label, const QString& uuid, const QString& type = {}) {
    return TVolumeTags{true, label, uuid, type};
  }
  // ListDrives and ReadVolumeInfo take no machine argument, yet they see what is set here.
  // GoogleTest builds a new fixture for each test, so no mounts carry over.
  testsupport::FakeMachine m;
};

TEST_F(VolumeInfoOfDrives, FatStickFromUdevLinks) {
  m.mount("/media/stick", "/dev/sdb1", "vfat");
  m.links["/dev/sdb1"] = Tags("MY DISK", "1A2B-3C4D");
  m.spaces["/media/stick"] = TSpaceFacts{4096, 100000, 40000, 1530};
  const TVolumeInfo v = Read("/media/stick");
  EXPECT_TRUE(v.readable);
  EXPECT_EQ(v.label, "My disk");
  EXPECT_EQ(v.fileSystem, "FAT32");
  EXPECT_EQ(v.serial, 0x1A2B3C4Du);
  EXPECT_EQ(v.maxNameLength, 1530);
  EXPECT_FALSE(v.compressed);
  EXPECT_EQ(v.space.fileSystem, "FAT32");
  EXPECT_EQ(v.space.totalClusters, 100000);
  EXPECT_EQ(v.space.freeClusters, 40000);
  // The udev links gave label and UUID, so blkid need not be run on the device.
  EXPECT_FALSE(m.calls.contains("probe /dev/sdb1"));
}

TEST_F(VolumeInfoOfDrives, BlkidWhenUdevDoesNotKnowTheDevice) {
  m.mount("/mnt/img", "/dev/loop3", "vfat");
  m.probes["/dev/loop3"] = Tags("FLOPPY", "0000-0042", "vfat");
  m.spaces["/mnt/img"] = TSpaceFacts{512, 2847, 2000, 1530};
  const TVolumeInfo v = Read("/mnt/img");
  EXPECT_EQ(v.label, "Floppy");
  // 2847 clusters are below 65525, hence plain FAT.
  EXPECT_EQ(v.fileSystem, "FAT");
  EXPECT_EQ(v.serial, 0x42u);
}

TEST_F(VolumeInfoOfDrives, FuseblkTakesItsTypeFromBlkid) {
  m.mount("/media/ntfs", "/dev/sdc1", "fuseblk");
  // These tags carry no type and the mount says only fuseblk, so NTFS can come only from the
  // probe. The serial is the low half of the 16-digit UUID.
  m.links["/dev/sdc1"] = Tags("Data", "0123456789ABCDEF");
  m.probes["/dev/sdc1"] = Tags("Data", "0123456789ABCDEF", "ntfs");
  m.spaces["/media/ntfs"] = TSpaceFacts{4096, 1000, 10, 255};
  const TVolumeInfo v = Read("/media/ntfs");
  EXPECT_EQ(v.fileSystem, "NTFS");
  EXPECT_EQ(v.serial, 0x89ABCDEFu);
}

TEST_F(VolumeInfoOfDrives, CdSerialFromItsDescriptorElseFromItsUuid) {
  m.mount("/media/cd", "/dev/sr0", "iso9660", "ro");
  m.links["/dev/sr0"] = Tags("MY_CD", "2020-01-01-12-00-00-00");
  m.spaces["/media/cd"] = TSpaceFacts{2048, 300, 0, 255};
  // Sixteen empty sectors come first, because ISO 9660 puts its first volume descriptor in sector
  // 16.
  QByteArray image(2048 * 18, '\0');
  QByteArray primary(2048, '\x11');
  primary[0] = 1;
  primary.replace(1, 5, "CD001");
  image.replace(16 * 2048, 2048, primary);
  m.devices["/dev/sr0"] = image;
  TVolumeInfo v = Read("/media/cd");
  EXPECT_EQ(v.fileSystem, "CDFS");
  EXPECT_EQ(v.label, "My_cd");
  EXPECT_EQ(v.serial, IsoDescriptorSerial(primary));
  EXPECT_EQ(v.space.bytesPerSector, 2048);
  EXPECT_EQ(v.space.totalClusters, 300);

  m.devices.clear();  // the device cannot be read by this user
  v = Read("/media/cd");
  // Without the descriptor the serial is the first eight digits of the UUID with the dashes
  // dropped, read as hexadecimal.
  EXPECT_EQ(v.serial, 0x20200101u);
}

TEST_F(VolumeInfoOfDrives, UnreadableVolume) {
  m.mount("/media/cd", "/dev/sr0", "iso9660");
  m.unreadable.insert("/media/cd");
  m.spaces["/media/cd"] = TSpaceFacts{2048, 300, 0, 255};
  const TVolumeInfo v = Read("/media/cd");
  EXPECT_FALSE(v.readable);
  EXPECT_EQ(v.label, "(unknown)");
  EXPECT_EQ(v.fileSystem, "Unknown");
  EXPECT_EQ(v.serial, 0u);
  EXPECT_FALSE(v.compressed);
  // Space figures were set above, so the zero shows that they are not reported for an unreadable
  // volume.
  EXPECT_EQ(v.space.totalClusters, 0);
}

TEST_F(VolumeInfoOfDrives, MediumChangedSinceTheDriveWasListed) {
  m.mount("/media/floppy", "/dev/sdd", "vfat");
  const TDrive listed = ListDrives().front();
  m.unmountAll();
  EXPECT_FALSE(ReadVolumeInfo(listed).readable);  // nothing mounted there: not its parent's data
  m.mount("/media/floppy", "/dev/sde", "vfat");
  m.links["/dev/sde"] = Tags("OTHER", "1111-2222");
  // The old TDrive still names /dev/sdd. The mount is looked up again by its mount point, so
  // serial and device are those of the new medium.
  const TVolumeInfo v = ReadVolumeInfo(listed);
  EXPECT_EQ(v.serial, 0x11112222u);
  EXPECT_EQ(v.space.drive.device, "/dev/sde");
}

TEST_F(VolumeInfoOfDrives, NetworkShareAndCompressedVolumes) {
  m.mount("/mnt/nfs", "srv:/export", "nfs4");
  m.mount("/home", "/dev/sda2", "btrfs", "rw,compress=zstd:3");
  m.mount("/mnt/sq", "/dev/loop0", "squashfs", "ro");
  m.spaces["/mnt/nfs"] = TSpaceFacts{4096, 10, 5, 255};
  const TVolumeInfo nfs = Read("/mnt/nfs");
  EXPECT_TRUE(nfs.readable);
  EXPECT_EQ(nfs.label, "");
  EXPECT_EQ(nfs.serial, 0u);
  EXPECT_EQ(nfs.fileSystem, "NFS4");
  EXPECT_FALSE(nfs.compressed);
  // Asked before the two block devices below are read, so it speaks for the NFS share alone.
  EXPECT_TRUE(m.calls.filter("probe").isEmpty());
  // Btrfs counts as compressed through its mount option, squashfs by its type, since its options
  // are just "ro".
  EXPECT_TRUE(Read("/home").compressed);
  EXPECT_TRUE(Read("/mnt/sq").compressed);
}
