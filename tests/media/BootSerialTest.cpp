/*
 * Checks the writing of a new volume serial into FAT and NTFS boot sectors and their backups. Most
 * tests build a volume in memory, hand it to a FakeMachine as the contents of a device, call
 * WriteVolumeSerial or SetMediaSerial and compare the bytes afterwards. A refusal returns false
 * and leaves the device as it was, while a write that fails halfway throws EAbort. The last test
 * runs the same code on image files made by mkfs.vfat and lets blkid and fsck.fat judge the
 * result.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include "media/BootSerial.h"
#include "media/FakeMachine.h"
#include "media/LinuxSystem.h"
#include "support/TestSupport.h"
#include "util/Abort.h"

using namespace media;

namespace {

// Searches the PATH first and then the sbin folders, which an ordinary user's PATH often leaves
// out. The result is empty when the tool is in neither, and the caller skips its check.
QString Tool(const QString& name) {
  QString path = QStandardPaths::findExecutable(name);
  return path.isEmpty() ? QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin"}) : path;
}

QByteArray RunTool(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  p.waitForFinished(30000);
  // A bad exit code marks the test as failed but does not stop it; the output is returned all the
  // same.
  EXPECT_EQ(p.exitCode(), 0) << tool.toStdString() << " " << p.readAllStandardError().constData();
  return p.readAllStandardOutput();
}

// Needs four bytes from `at` on.
quint32 U32At(const QByteArray& bytes, qint64 at) {
  return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// Boot sectors with just the fields that tell their kind.
QByteArray BootSector(BootSectorKind kind, quint64 ntfsSectors = 0, quint16 fat32Backup = 6) {
  // Starts from zeros, so each field not set below reads as 0; the FAT32 sector depends on that
  // for its 16-bit FAT size at offset 22.
  QByteArray s(512, '\0');
  s[0] = char(0xEB), s[1] = char(0x3C), s[2] = char(0x90);
  qToLittleEndian<quint16>(512, s.data() + 11);
  s[13] = 8;
  s[510] = char(0x55), s[511] = char(0xAA);
  if (kind == BootSectorKind::Ntfs) {
    s.replace(3, 8, "NTFS    ");
    qToLittleEndian<quint64>(ntfsSectors, s.data() + 40);
    // Stored little-endian, the low half 0x89ABCDEF lies at 72 and the high half 0x01234567 at 76.
    // Only the low half is the serial that gets replaced.
    qToLittleEndian<quint64>(0x0123456789ABCDEFull, s.data() + 72);
    return s;
  }
  s.replace(3, 8, "mkfs.fat");
  qToLittleEndian<quint16>(32, s.data() + 14);  // reserved sectors
  s[16] = 2;                                    // FATs
  if (kind == BootSectorKind::Fat12or16) {
    // A FAT size in the 16-bit field marks FAT12 or FAT16. The 0x29 at 38 announces the serial
    // that follows at 39.
    qToLittleEndian<quint16>(200, s.data() + 22);
    s[38] = 0x29;
    return s;
  }
  // FAT32 has its FAT size in the 32-bit field at 36 and the sector number of its backup at 50.
  // The 0x29 at 66 precedes the serial at 67.
  qToLittleEndian<quint32>(600, s.data() + 36);
  qToLittleEndian<quint16>(fat32Backup, s.data() + 50);
  s[66] = 0x29;
  return s;
}

// A volume of `sectors` sectors with its boot sector and, where the kind has one, backup.
QByteArray Volume(BootSectorKind kind, int sectors) {
  QByteArray v(512 * sectors, '\0');
  // An NTFS volume does not count its last sector, which holds the backup, so the stored count is
  // also the backup's sector number. With 64 sectors the field says 63 and the backup starts at
  // byte 63 * 512. The FAT kinds ignore this argument.
  const QByteArray boot = BootSector(kind, sectors - 1);
  v.replace(0, 512, boot);
  if (kind == BootSectorKind::Fat32) v.replace(6 * 512, 512, boot);
  if (kind == BootSectorKind::Ntfs) v.replace((sectors - 1) * 512, 512, boot);
  return v;
}

}  // namespace

TEST(BootSerial, KindOfBootSector) {
  EXPECT_EQ(BootSectorKindOf(BootSector(BootSectorKind::Fat12or16)), BootSectorKind::Fat12or16);
  EXPECT_EQ(BootSectorKindOf(BootSector(BootSectorKind::Fat32)), BootSectorKind::Fat32);
  EXPECT_EQ(BootSectorKindOf(BootSector(BootSectorKind::Ntfs, 100)), BootSectorKind::Ntfs);
  QByteArray s = BootSector(BootSectorKind::Fat32);
  s[511] = 0;
  EXPECT_EQ(BootSectorKindOf(s), BootSectorKind::Unknown);  // no signature
  s = BootSector(BootSectorKind::Fat12or16);
  // Without the 0x29 at 38 nothing says that a serial is present at 39.
  s[38] = 0;
  EXPECT_EQ(BootSectorKindOf(s), BootSectorKind::Unknown);  // no serial field
  s = BootSector(BootSectorKind::Fat12or16);
  // 500 is not a valid sector size.
  qToLittleEndian<quint16>(500, s.data() + 11);
  EXPECT_EQ(BootSectorKindOf(s), BootSectorKind::Unknown);
  EXPECT_EQ(BootSectorKindOf(QByteArray(512, '\0')), BootSectorKind::Unknown);
  EXPECT_EQ(BootSectorKindOf(QByteArray(100, '\0')), BootSectorKind::Unknown);
}

TEST(BootSerial, WritesEachKindAtItsOffsetAndItsBackup) {
  testsupport::FakeMachine m;
  struct Case {
    BootSectorKind kind;
    int offset;
    qint64 backup;  // -1: none
  } cases[] = {
      {BootSectorKind::Fat12or16, 39, -1},
      {BootSectorKind::Fat32, 67, 6 * 512},
      {BootSectorKind::Ntfs, 72, 63 * 512},
  };
  for (const Case& c : cases) {
    const QByteArray before = Volume(c.kind, 64);
    m.devices["/dev/sdb1"] = before;
    ASSERT_TRUE(WriteVolumeSerial(m, "/dev/sdb1", 0xCAFEF00D)) << c.offset;
    // The expected volume is the old one with just the serial's four bytes changed, once or twice,
    // so comparing it whole also shows that no other byte was touched.
    QByteArray expected = before;
    qToLittleEndian<quint32>(0xCAFEF00D, expected.data() + c.offset);
    if (c.backup >= 0) qToLittleEndian<quint32>(0xCAFEF00D, expected.data() + c.backup + c.offset);
    EXPECT_EQ(m.devices["/dev/sdb1"], expected) << c.offset;
  }
  // NTFS keeps the high half of its 64-bit serial.
  EXPECT_EQ(U32At(m.devices["/dev/sdb1"], 76), 0x01234567u);
}

TEST(BootSerial, BackupThatIsNoBootSectorIsLeftAlone) {
  testsupport::FakeMachine m;
  QByteArray volume = Volume(BootSectorKind::Fat32, 64);
  // The boot sector still names sector 6 as its backup, but that sector now lacks the 55 AA
  // signature. The call succeeds with the first copy alone updated.
  volume.replace(6 * 512, 512, QByteArray(512, 'x'));
  m.devices["img"] = volume;
  ASSERT_TRUE(WriteVolumeSerial(m, "img", 0x01020304));
  EXPECT_EQ(U32At(m.devices["img"], 67), 0x01020304u);
  EXPECT_EQ(m.devices["img"].mid(6 * 512, 512), QByteArray(512, 'x'));
}

TEST(BootSerial, RefusesWithoutWriting) {
  testsupport::FakeMachine m;
  const QByteArray fat = Volume(BootSectorKind::Fat12or16, 8);
  const QByteArray ntfs = Volume(BootSectorKind::Ntfs, 8);
  struct Case {
    QByteArray volume;
    QString fsType;
    bool readOnly;
  } cases[] = {
      {QByteArray(4096, '\0'), "", false},  // no boot sector
      {fat, "ntfs", false},                 // not what the mount says
      {ntfs, "vfat", false},
      {fat, "exfat", false},  // other file systems
      {fat, "ext4", false},
      {fat, "vfat", true},  // cannot be opened for writing
  };
  for (const Case& c : cases) {
    m.devices["/dev/sdb1"] = c.volume;
    // The mark stays on the machine for later cases, so the read-only case comes last. Its type
    // matches the boot sector, which leaves the failed opening as the reason for the refusal.
    if (c.readOnly) m.readOnlyDevices.insert("/dev/sdb1");
    EXPECT_FALSE(WriteVolumeSerial(m, "/dev/sdb1", 1, c.fsType)) << c.fsType.toStdString();
    EXPECT_EQ(m.devices["/dev/sdb1"], c.volume);
  }
  EXPECT_FALSE(WriteVolumeSerial(m, "/dev/missing", 1));
}

TEST(BootSerial, FailedWriteAbortsTheOperation) {
  testsupport::FakeMachine m;
  m.devices["/dev/sdb1"] = Volume(BootSectorKind::Fat32, 64);
  m.writesBeforeFailure = 0;
  // The device could be opened but the write failed, which is an exception and not the plain false
  // of a refusal.
  EXPECT_THROW(WriteVolumeSerial(m, "/dev/sdb1", 1), EAbort);
  m.writesBeforeFailure = 1;  // the boot sector is written, its backup fails
  EXPECT_THROW(WriteVolumeSerial(m, "/dev/sdb1", 1), EAbort);
}

TEST(BootSerial, SetMediaSerialOnMountedDrives) {
  testsupport::FakeMachine m;
  m.mount("/media/stick", "/dev/sdb1", "vfat");
  m.mount("/media/ntfs", "/dev/sdc1", "fuseblk");
  m.mount("/media/ext", "/dev/sdd1", "ext4");
  m.devices["/dev/sdb1"] = Volume(BootSectorKind::Fat12or16, 8);
  m.devices["/dev/sdc1"] = Volume(BootSectorKind::Ntfs, 8);
  m.devices["/dev/sdd1"] = Volume(BootSectorKind::Fat12or16, 8);  // not what the mount says
  // The mount type fuseblk does not tell which file system is behind it; the probed type ntfs
  // settles that.
  m.probes["/dev/sdc1"] = TVolumeTags{true, "", "", "ntfs"};
  auto drive = [](const QString& mp, const QString& dev, const QString& fs) {
    return TDrive{mp, dev, fs, {}, {}};
  };
  // No machine is passed: the call reaches `m` because FakeMachine installs itself as the system
  // access.
  EXPECT_TRUE(SetMediaSerial(drive("/media/stick", "/dev/sdb1", "vfat"), 0xAABBCCDD));
  EXPECT_EQ(U32At(m.devices["/dev/sdb1"], 39), 0xAABBCCDDu);
  EXPECT_TRUE(SetMediaSerial(drive("/media/ntfs", "/dev/sdc1", "fuseblk"), 0x11223344));
  EXPECT_EQ(U32At(m.devices["/dev/sdc1"], 72), 0x11223344u);
  EXPECT_FALSE(SetMediaSerial(drive("/media/ext", "/dev/sdd1", "ext4"), 5));
  // The device bytes are still there, so the refusal below comes from the drive no longer being
  // mounted.
  m.unmountAll();
  EXPECT_FALSE(SetMediaSerial(drive("/media/stick", "/dev/sdb1", "vfat"), 5));
}

// Real FAT images from mkfs.vfat; blkid reads the new serial back and fsck.fat finds the
// backup boot sector of FAT32 equal to the boot sector.
TEST(BootSerial, RealFatImagesReadBackWithBlkid) {
  const QString mkfs = Tool("mkfs.vfat"), blkid = Tool("blkid"), fsck = Tool("fsck.fat");
  if (mkfs.isEmpty() || blkid.isEmpty()) GTEST_SKIP() << "dosfstools or blkid is not installed";
  QTemporaryDir dir;
  // The FAT32 image needs one sector per cluster: 40960 KiB are 81920 sectors, which keeps the
  // cluster count above the 65525 that FAT32 requires, where eight sectors per cluster would give
  // about 10000.
  struct Case {
    QString bits, sizeKiB;
    QStringList extra;
  } cases[] = {{"12", "1440", {}}, {"16", "32768", {}}, {"32", "40960", {"-s", "1"}}};
  TLinuxSystem machine;
  for (const Case& c : cases) {
    const QString image = dir.filePath("fat" + c.bits + ".img");
    RunTool(mkfs, QStringList{"-C", "-F", c.bits, "-i", "12345678"} + c.extra +
                      QStringList{image, c.sizeKiB});
    // Confirms the starting serial, so that the later reading proves a change. With -p blkid
    // probes the image itself and does not answer from its cache.
    ASSERT_EQ(RunTool(blkid, {"-p", "-o", "value", "-s", "UUID", image}).trimmed(), "1234-5678");
    EXPECT_EQ(BootSectorKindOf(*machine.ReadDevice(image, 0, 512)),
              c.bits == "32" ? BootSectorKind::Fat32 : BootSectorKind::Fat12or16);
    ASSERT_TRUE(WriteVolumeSerial(machine, image, 0xDEADBEEF, "vfat")) << c.bits.toStdString();
    EXPECT_EQ(RunTool(blkid, {"-p", "-o", "value", "-s", "UUID", image}).trimmed(), "DEAD-BEEF")
        << c.bits.toStdString();
    EXPECT_EQ(machine.ProbeTags(image).uuid, "DEAD-BEEF");
    if (!fsck.isEmpty()) {
      QProcess p;
      // With -n the image is only checked, not repaired. The exit code is left aside, and just the
      // report of differences between boot sector and backup counts.
      p.start(fsck, {"-n", image});
      p.waitForFinished(30000);
      EXPECT_FALSE(p.readAllStandardOutput().contains("differences")) << c.bits.toStdString();
    }
  }
}
