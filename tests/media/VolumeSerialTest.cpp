/*
 * Checks how a 32-bit volume serial is made, either from a UUID by file system or from the primary
 * ISO 9660 descriptor, and how it is printed. IsoDescriptorSerial sums one 2048-byte descriptor,
 * and IsoVolumeSerial has to find the right one on a device or in an image. The tests therefore
 * compare the second with the first, on made-up sectors and on a real image.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "media/FakeMachine.h"
#include "media/LinuxSystem.h"
#include "media/VolumeSerial.h"
#include "support/TestSupport.h"

using namespace media;

TEST(VolumeSerial, FromUuidByFileSystem) {
  struct Case {
    QString fs, uuid;
    quint32 serial;
  } cases[] = {
      {"vfat", "1A2B-3C4D", 0x1A2B3C4D},
      {"exfat", "a1b2-c3d4", 0xA1B2C3D4},
      {"ntfs", "0123456789ABCDEF", 0x89ABCDEF},
      {"ntfs3", "0123456789ABCDEF", 0x89ABCDEF},
      {"ext4", "3f8e2c10-5d6b-4c1e-9a7f-0b1c2d3e4f50", 0x3F8E2C10},
      {"iso9660", "2020-01-01-12-00-00-00", 0x20200101},
      {"btrfs", "", 0},
      {"ext4", "12", 0x12},
  };
  // NTFS takes the last eight hex digits, the other rows the first eight after dashes are dropped.
  // A shorter UUID is used as it is, so "12" gives 0x12, and an empty one gives 0.
  for (const Case& c : cases)
    EXPECT_EQ(SerialFromUuid(c.fs, c.uuid), c.serial) << c.uuid.toStdString();
}

TEST(VolumeSerial, Format) {
  EXPECT_EQ(FormatSerial(0x1A2B3C4D), "1A2B-3C4D");
  EXPECT_EQ(FormatSerial(0x000A00B0), "000A-00B0");
  EXPECT_EQ(FormatSerial(0), "0000-0000");
}

TEST(VolumeSerial, IsoSumsAreBytewiseModulo256HighByteFirst) {
  // Byte i goes into sum i % 4. The values in bytes 2046 and 2047 show that the sums run to the
  // very end of the sector.
  QByteArray d(2048, '\0');
  d[0] = char(0x01), d[4] = char(0xFF);                     // first sum wraps to 0x00
  d[1] = char(0x12);                                        // second 0x12
  d[2] = char(0x34), d[2046] = char(0x01);                  // third 0x35
  d[3] = char(0x80), d[7] = char(0x80), d[2047] = char(1);  // fourth wraps to 0x01
  EXPECT_EQ(IsoDescriptorSerial(d), 0x00123501u);
}

TEST(VolumeSerial, IsoSerialComesFromThePrimaryDescriptor) {
  testsupport::FakeMachine m;
  QByteArray image(2048 * 20, '\0');
  // Each descriptor gets its own fill byte and so its own sums, which makes a serial taken from
  // the wrong sector show up.
  auto descriptor = [&](int sector, char type, char fill) {
    QByteArray d(2048, fill);
    d[0] = type;
    d.replace(1, 5, "CD001");
    image.replace(sector * 2048, 2048, d);
    return d;
  };
  descriptor(16, 0, 'b');  // an El Torito boot record before it
  const QByteArray primary = descriptor(17, 1, 'p');
  descriptor(18, 2, 'j');  // a Joliet descriptor after it
  descriptor(19, char(255), 't');
  m.devices["/dev/sr0"] = image;
  EXPECT_EQ(IsoVolumeSerial(m, "/dev/sr0"), IsoDescriptorSerial(primary));

  image[17 * 2048] = 2;  // no primary descriptor before the terminator
  // QByteArray detaches when written to, so the changed image has to be assigned again.
  m.devices["/dev/sr0"] = image;
  EXPECT_EQ(IsoVolumeSerial(m, "/dev/sr0"), std::nullopt);
  m.devices["/dev/sr0"] = QByteArray(2048 * 17, '\0');  // not ISO 9660 at all
  EXPECT_EQ(IsoVolumeSerial(m, "/dev/sr0"), std::nullopt);
  EXPECT_EQ(IsoVolumeSerial(m, "/dev/none"), std::nullopt);
}

TEST(VolumeSerial, IsoImageMadeByGenisoimage) {
  const QString tool = QStandardPaths::findExecutable("genisoimage");
  if (tool.isEmpty()) GTEST_SKIP() << "genisoimage is not installed";
  QTemporaryDir dir;
  QDir().mkpath(dir.filePath("content"));
  testsupport::writeFile(dir.filePath("content/readme.txt"), "hello\n");
  const QString iso = dir.filePath("disc.iso");
  QProcess p;
  p.start(tool, {"-quiet", "-J", "-V", "TESTDISC", "-o", iso, dir.filePath("content")});
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();

  const QByteArray bytes = testsupport::readFile(iso);
  ASSERT_GE(bytes.size(), 17 * 2048);
  const QByteArray primary = bytes.mid(16 * 2048, 2048);
  // The literal is split because C, D, 0 and 1 are hex digits, which would otherwise be read as
  // part of the \x01 escape.
  ASSERT_EQ(primary.mid(0, 6), QByteArray("\x01"
                                          "CD001"));
  // The real system is used here, and the path of a plain file stands where a device name would.
  TLinuxSystem machine;
  const std::optional<quint32> serial = IsoVolumeSerial(machine, iso);
  ASSERT_TRUE(serial);
  EXPECT_EQ(*serial, IsoDescriptorSerial(primary));
  // The Joliet descriptor that follows would give another number.
  EXPECT_NE(*serial, IsoDescriptorSerial(bytes.mid(17 * 2048, 2048)));
}
