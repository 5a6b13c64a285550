/*
 * Runs TLinuxSystem on a temporary directory that plays the root of the file system, and the
 * volume tag decoders on literal text. Each fixture test builds its own tree of files and relative
 * links, then asks for devices by their usual names, such as /dev/sdb1, which are resolved below
 * that root. Ordinary folders and image files are passed with their full temporary path instead.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "media/LinuxSystem.h"
#include "media/VolumeTags.h"
#include "support/TestSupport.h"

using namespace media;

namespace {

// A small copy of the kernel's and udev's trees: a USB ZIP drive with one partition, a
// CD-ROM drive and a device-mapper volume.
class LinuxTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a valid directory the paths below would not lie in a temporary place, so the set-up
    // stops here.
    ASSERT_TRUE(root.isValid());
    const QString usb = "sys/devices/pci0000:00/usb1/1-1/block/sdb";
    file(usb + "/removable", "1\n");
    file(usb + "/size", "196608\n");
    // Padded with blanks; the model is expected back as "ZIP 100".
    file(usb + "/device/model", "ZIP 100         \n");
    file(usb + "/queue/logical_block_size", "512\n");
    // The partition's directory has no removable flag, model or sector size of its own. They stand
    // one level up, in the disk's directory.
    file(usb + "/sdb1/partition", "1\n");
    file(usb + "/sdb1/size", "196576\n");
    file("sys/devices/virtual/block/dm-0/removable", "0\n");
    file("sys/devices/virtual/block/dm-0/size", "2048\n");
    file("sys/devices/virtual/block/dm-0/queue/logical_block_size", "4096\n");
    // Relative to the folder of the link: from sys/class/block, two levels up is sys.
    link("sys/class/block/sdb", "../../devices/pci0000:00/usb1/1-1/block/sdb");
    link("sys/class/block/sdb1", "../../devices/pci0000:00/usb1/1-1/block/sdb/sdb1");
    link("sys/class/block/dm-0", "../../devices/virtual/block/dm-0");
    // sr0 gets a device file but no entry under sys, which makes it a device the kernel tree does
    // not know.
    for (const char* dev : {"dev/sdb", "dev/sdb1", "dev/dm-0", "dev/sr0"}) file(dev, "");
    link("dev/mapper/home", "../dm-0");
    // udev writes a blank in a link name as \x20.
    link("dev/disk/by-label/MY\\x20DISK", "../../sdb1");
    link("dev/disk/by-uuid/1A2B-3C4D", "../../sdb1");
    link("dev/disk/by-uuid/9f1e", "../../dm-0");
    file("proc/self/mountinfo", "27 1 8:17 / /media/zip rw - vfat /dev/sdb1 rw\n");
  }
  void file(const QString& path, const QByteArray& bytes) {
    // Neither writing a file nor making a link creates the folders above it, so they are made
    // first.
    QDir(root.path()).mkpath(QFileInfo(root.filePath(path)).path());
    testsupport::writeFile(root.filePath(path), bytes);
  }
  void link(const QString& path, const QString& target) {
    QDir(root.path()).mkpath(QFileInfo(root.filePath(path)).path());
    ASSERT_TRUE(QFile::link(target, root.filePath(path)));
  }
  QTemporaryDir root;
};

}  // namespace

TEST_F(LinuxTree, PartitionTakesRemovableFlagAndModelFromItsDisk) {
  TLinuxSystem sys(root.path());
  const TBlockFacts f = sys.BlockDevice("/dev/sdb1");
  EXPECT_TRUE(f.known);
  EXPECT_EQ(f.kernelName, "sdb1");
  EXPECT_TRUE(f.removable);
  EXPECT_EQ(f.model, "ZIP 100");
  // sysfs counts in units of 512 bytes: 196576 * 512 = 100646912.
  EXPECT_EQ(f.sizeBytes, 196576LL * 512);
  EXPECT_EQ(f.logicalSectorSize, 512);

  const TBlockFacts dm = sys.BlockDevice("/dev/mapper/home");
  EXPECT_TRUE(dm.known);
  // The mapper name is a link; it is followed to dm-0, the name under which sysfs lists the
  // volume.
  EXPECT_EQ(dm.kernelName, "dm-0");
  EXPECT_FALSE(dm.removable);
  EXPECT_EQ(dm.logicalSectorSize, 4096);

  EXPECT_FALSE(sys.BlockDevice("/dev/sr0").known);  // sysfs does not list it
  // A network source is no device path, and the device after it has no file; both come back as
  // unknown instead of failing.
  EXPECT_FALSE(sys.BlockDevice("srv:/export").known);
  EXPECT_FALSE(sys.BlockDevice("/dev/none").known);
}

TEST_F(LinuxTree, TagsFromTheLinksThatPointAtTheDevice) {
  TLinuxSystem sys(root.path());
  const TVolumeTags t = sys.LinkTags("/dev/sdb1");
  EXPECT_TRUE(t.known);
  EXPECT_EQ(t.label, "MY DISK");
  EXPECT_EQ(t.uuid, "1A2B-3C4D");
  const TVolumeTags dm = sys.LinkTags("/dev/mapper/home");
  EXPECT_TRUE(dm.known);
  // One link is enough for the tags to be known; the label that has no link stays empty.
  EXPECT_EQ(dm.label, "");
  EXPECT_EQ(dm.uuid, "9f1e");
  EXPECT_FALSE(sys.LinkTags("/dev/sr0").known);
  // The links lead to the partition sdb1, and the whole disk does not inherit its tags.
  EXPECT_FALSE(sys.LinkTags("/dev/sdb").known);
}

TEST_F(LinuxTree, MountTableAndFiles) {
  TLinuxSystem sys(root.path());
  EXPECT_EQ(sys.MountInfo(), "27 1 8:17 / /media/zip rw - vfat /dev/sdb1 rw\n");
  EXPECT_TRUE(sys.FolderReadable(root.path()));
  EXPECT_FALSE(sys.FolderReadable(root.filePath("missing")));
  EXPECT_TRUE(sys.Space(root.path()).has_value());
  EXPECT_FALSE(sys.Space(root.filePath("missing")).has_value());

  const QString image = root.filePath("image.bin");
  testsupport::writeFile(image, QByteArray(1024, 'a'));
  // Overwrites bytes 512 to 514 of an image filled with 'a'. Reading five bytes from 511 then
  // shows one old byte on either side of "bcd".
  EXPECT_EQ(sys.WriteDevice(image, 512, "bcd"), WriteOutcome::Written);
  EXPECT_EQ(sys.ReadDevice(image, 511, 5), QByteArray("abcda"));
  // 1000 + 100 goes past the 1024 bytes of the image, and the 24 bytes that exist are not handed
  // out as a partial result.
  EXPECT_EQ(sys.ReadDevice(image, 1000, 100), std::nullopt);  // short
  EXPECT_EQ(sys.ReadDevice(root.filePath("missing"), 0, 1), std::nullopt);
  // The folder is missing, so the failure is reported as one of opening, not of writing.
  EXPECT_EQ(sys.WriteDevice(root.filePath("no/such/file"), 0, "x"), WriteOutcome::NotOpened);
}

TEST(VolumeTagsText, BlkidExportAndUdevNames) {
  const TVolumeTags t = ParseBlkidExport(
      "DEVNAME=/dev/sdb1\nSEC_TYPE=msdos\nLABEL_FATBOOT=MY\\ D\\$K\nLABEL=MY\\ D\\$K\n"
      "UUID=D0AC-5110\nBLOCK_SIZE=512\nTYPE=vfat\n");
  EXPECT_TRUE(t.known);
  EXPECT_EQ(t.label, "MY D$K");
  EXPECT_EQ(t.uuid, "D0AC-5110");
  EXPECT_EQ(t.type, "vfat");
  EXPECT_FALSE(ParseBlkidExport("").known);
  EXPECT_EQ(DecodeUdevLinkName("MY\\x20DISK\\x2f2"), "MY DISK/2");
  EXPECT_EQ(DecodeUdevLinkName("Caf\xC3\xA9"), "Caf\xC3\xA9");
  // ZZ are no hex digits, so the text is kept as it stands.
  EXPECT_EQ(DecodeUdevLinkName("a\\xZZ"), "a\\xZZ");
}

TEST(VolumeTagsText, BlkidExportLabelsBeyondAscii) {
  // blkid writes a byte with the high bit as "M-" and the rest, a control character as
  // "^" and its letter; "M-" and "^" of the label itself stand unescaped.
  const struct {
    // In the expected texts a literal is split before "df", because a C++ hex escape would
    // otherwise take those letters as further digits.
    QByteArray written, label;
  } cases[] = {
      {"M-CM-^Drger\\ Disc", "\xC3\x84rger Disc"},
      {"Pure\\ M-CM-^\\df", "Pure \xC3\x9C" "df"},                  // "^\" is not an escape
      {"M-BM-\\ Z", "\xC2\xA0Z"},                                     // "M-\ ": a shell escape inside
      {"M-bM-^BM-,\\ M-\\\\M-^P", "\xE2\x82\xAC \xDC\x90"},           // three bytes; "M-\\"
      {"M-pM-^_M-^XM-^@", "\xF0\x9F\x98\x80"},                        // four bytes
      {"M-Audio", "M-Audio"},                                          // no UTF-8 character
      {"a^?b\\ ^A", "a^?b ^A"},                                        // bare "^" is itself
      {"x\\\\y\\$\\`\\\"\\<", "x\\y$`\"<"},
      {"cut\\ M-C", "cut M-C"},                                        // ends inside a character
      {"M-CM-", "M-CM-"},
  };
  // In the first case "M-C" is 0x43 + 0x80 = 0xC3 and "M-^D" is 0x04 + 0x80 = 0x84, together one
  // UTF-8 character. Where the decoded bytes form no complete character, as in "M-Audio", the
  // written text is the label.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written.toStdString());
    EXPECT_EQ(ParseBlkidExport("LABEL=" + c.written + "\nTYPE=udf\n").label, c.label);
  }
}
