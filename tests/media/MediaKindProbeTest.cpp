/*
 * Checks how a drive gets its media kind. For network, RAM and disc file systems the type alone
 * can settle it; otherwise the facts of the block device are used, and a removable one is tried as
 * a floppy by its capacity before its model is looked at. Kinds that were determined are
 * remembered while the machine lives, so each test makes its own FakeMachine and sets the device
 * facts before the first question it wants answered from them.
 */
#include <gtest/gtest.h>

#include "media/FakeMachine.h"
#include "media/MediaKindProbe.h"
#include "media/MountTable.h"

using namespace media;

namespace {

// The last two fields of the drive stay empty; these tests need only the mount point, device and
// file system type.
TDrive Drive(const QString& mountPoint, const QString& device, const QString& fsType) {
  return TDrive{mountPoint, device, fsType, {}, {}};
}

}  // namespace

TEST(MediaKindProbe, FloppyMediaTypesByPriority) {
  // A drive can report several types and one kind has to be chosen, whatever their order. {5, 2,
  // 3} is EHD because 3 is present; without it {5, 2} is HD because of 2; {5} alone is DD.
  struct Case {
    QList<int> types;
    MediaKindCode kind;
  } cases[] = {
      {{2, 5}, mkFloppy35HD},      // 1.44 MB and 720 KB
      {{5, 2}, mkFloppy35HD},      // order does not matter
      {{5, 2, 3}, mkFloppy35EHD},  // with 2.88 MB
      {{4}, mkFloppy35EHD},        // 20.8 MB
      {{5}, mkFloppy35DD},
      {{6, 7, 1, 9}, mkFloppy525HD},  // 5.25" types with 1.2 MB among them
      {{6, 7, 8, 9, 10}, mkFloppy525DD},
      {{10}, mkFloppy525DD},
      {{}, mkUndetermined},
      {{0, 11, 12}, mkUndetermined},  // no floppy type
  };
  for (const Case& c : cases) EXPECT_EQ(FloppyKindOfMediaTypes(c.types), c.kind) << c.types.size();
}

TEST(MediaKindProbe, FloppyKindFromCapacity) {
  // The capacity must match exactly: 1474560 is 2880 sectors of 512 bytes, and one byte more is no
  // floppy. Zero and -1 lead to no type at all, hence to an undetermined kind.
  struct Case {
    qint64 capacity;
    MediaKindCode kind;
  } cases[] = {{1474560, mkFloppy35HD},  {737280, mkFloppy35DD},  {2949120, mkFloppy35EHD},
               {1228800, mkFloppy525HD}, {368640, mkFloppy525DD}, {327680, mkFloppy525DD},
               {184320, mkFloppy525DD},  {163840, mkFloppy525DD}, {1474561, mkUndetermined},
               {-1, mkUndetermined},     {0, mkUndetermined}};
  for (const Case& c : cases)
    EXPECT_EQ(FloppyKindOfMediaTypes(FloppyMediaTypes(c.capacity)), c.kind) << c.capacity;
}

// Upper and lower case are alike and text after the name is allowed, but "ZIP 10" is too short to
// match. A model that is not recognised, even an empty one, still gives a removable drive, not an
// undetermined kind.
TEST(MediaKindProbe, RemovableModels) {
  EXPECT_EQ(RemovableKindOfModel("ZIP 100"), mkZip100);
  EXPECT_EQ(RemovableKindOfModel("zip 100 PLUS"), mkZip100);
  EXPECT_EQ(RemovableKindOfModel("jaz 1gb"), mkJaz1GB);
  EXPECT_EQ(RemovableKindOfModel("ZIP 250"), mkRemovable);
  EXPECT_EQ(RemovableKindOfModel("ZIP 10"), mkRemovable);
  EXPECT_EQ(RemovableKindOfModel(""), mkRemovable);
}

TEST(MediaKindProbe, KindOfEachClassOfDrive) {
  testsupport::FakeMachine m;
  m.blocks["/dev/sda1"] = testsupport::BlockFacts("sda1", false, 500107862016);
  m.blocks["/dev/sr0"] = testsupport::BlockFacts("sr0", true, 700000000);
  // As fixed as sda1 above, yet expected to be a RAM disk, so the removable flag alone does not
  // decide.
  m.blocks["/dev/zram0"] = testsupport::BlockFacts("zram0", false, 1 << 30);
  // The size of a 1.44 MB floppy and no model, so only the capacity can tell the kind.
  m.blocks["/dev/sdc1"] = testsupport::BlockFacts("sdc1", true, 1474560);
  m.blocks["/dev/sdd"] = testsupport::BlockFacts("sdd", true, 100663296, "ZIP 100");
  m.blocks["/dev/sde1"] = testsupport::BlockFacts("sde1", true, 16000000000, "Cruzer Blade");
  // hfsplus is also found on hard disks, so that case rests on the device being /dev/sr0. encfs is
  // neither a network file system nor on a block device, which leaves its kind undetermined.
  struct Case {
    TDrive drive;
    MediaKindCode kind;
  } cases[] = {
      {Drive("/", "/dev/sda1", "ext4"), mkHardDisk},
      {Drive("/media/cd", "/dev/sr0", "iso9660"), mkCdRom},
      {Drive("/media/dvd", "/dev/sr0", "udf"), mkCdRom},
      {Drive("/media/hfs", "/dev/sr0", "hfsplus"), mkCdRom},
      {Drive("/mnt/nfs", "srv:/x", "nfs4"), mkNetwork},
      {Drive("/mnt/ssh", "ann@srv:", "fuse.sshfs"), mkNetwork},
      {Drive("/mnt/smb", "//srv/x", "smb3"), mkNetwork},
      {Drive("/tmp", "tmpfs", "tmpfs"), mkRamDisk},
      {Drive("/mnt/zram", "/dev/zram0", "ext2"), mkRamDisk},
      {Drive("/media/floppy", "/dev/sdc1", "vfat"), mkFloppy35HD},
      {Drive("/media/zip", "/dev/sdd", "vfat"), mkZip100},
      {Drive("/media/stick", "/dev/sde1", "exfat"), mkRemovable},
      {Drive("/mnt/enc", "encfs", "fuse.encfs"), mkUndetermined},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MediaKindOf(c.drive), c.kind) << c.drive.mountPoint.toStdString();
}

TEST(MediaKindProbe, RemovableKindIsProbedOncePerRun) {
  testsupport::FakeMachine m;
  const TDrive zip = Drive("/media/zip", "/dev/sdd", "vfat");
  m.blocks["/dev/sdd"] = testsupport::BlockFacts("sdd", true, 100663296, "ZIP 100");
  // This first question probes the device and stores the answer.
  EXPECT_EQ(MediaKindOf(zip), mkZip100);
  // A floppy inserted later (or another model) does not change what was learnt.
  m.blocks["/dev/sdd"] = testsupport::BlockFacts("sdd", true, 1474560, "Other");
  EXPECT_EQ(MediaKindOf(zip), mkZip100);
  // Another mount point of the same device is probed afresh and sees the new facts, so what was
  // learnt does not belong to the device alone.
  EXPECT_EQ(MediaKindOf(Drive("/media/zip2", "/dev/sdd", "vfat")), mkFloppy35HD);
}

TEST(MediaKindProbe, UndeterminedKindIsProbedAgain) {
  testsupport::FakeMachine m;
  const TDrive drive = Drive("/mnt/x", "/dev/sdx", "ext4");
  // A failed probe is not remembered; otherwise the question below would get the same answer
  // although the device is known by then.
  EXPECT_EQ(MediaKindOf(drive), mkUndetermined);  // sysfs does not know the device yet
  m.blocks["/dev/sdx"] = testsupport::BlockFacts("sdx", true, 737280);
  EXPECT_EQ(MediaKindOf(drive), mkFloppy35DD);
}

TEST(MediaKindProbe, FixedDrivesAreNotProbed) {
  testsupport::FakeMachine m;
  // The results are of no interest here. The fake machine records the calls made to it, and for
  // these file systems there must be none.
  MediaKindOf(Drive("/mnt/nfs", "srv:/x", "nfs"));
  MediaKindOf(Drive("/media/cd", "/dev/sr0", "iso9660"));
  MediaKindOf(Drive("/tmp", "tmpfs", "tmpfs"));
  EXPECT_TRUE(m.calls.isEmpty()) << m.calls.join(", ").toStdString();
}

TEST(MediaKindProbe, CacheEndsWithTheMachine) {
  const TDrive zip = Drive("/media/zip", "/dev/sdd", "vfat");
  {
    // The inner scope destroys the first machine before the second is made. With an answer kept
    // beyond that, the same drive would still be a ZIP below.
    testsupport::FakeMachine m;
    m.blocks["/dev/sdd"] = testsupport::BlockFacts("sdd", true, 100663296, "ZIP 100");
    EXPECT_EQ(MediaKindOf(zip), mkZip100);
  }
  testsupport::FakeMachine m;
  m.blocks["/dev/sdd"] = testsupport::BlockFacts("sdd", true, 100663296, "JAZ 1GB");
  EXPECT_EQ(MediaKindOf(zip), mkJaz1GB);
}
