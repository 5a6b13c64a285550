// UDF volumes read from their own descriptors: label and UUID as blkid tells them (so a
// disc image is the disc a mounted copy of it is), and damaged descriptors that cost a
// bounded number of reads.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "media/FakeMachine.h"
#include "media/ImageVolume.h"
#include "media/MountTable.h"
#include "media/UdfVolume.h"
#include "media/VolumeInfo.h"
#include "media/VolumeSerial.h"
#include "media/VolumeTags.h"
#include "support/TestSupport.h"

using namespace media;

namespace {

// A 128-byte d-string field: compression id, the bytes, their count plus one at the end.
QByteArray DString(int compression, const QByteArray& bytes, int used = -1) {
  QByteArray field(128, '\0');
  field[0] = char(compression);
  field.replace(1, bytes.size(), bytes);
  field[127] = char(used >= 0 ? used : bytes.size() + 1);
  return field;
}

QByteArray Utf16Be(const QString& text) {
  QByteArray out;
  for (QChar c : text) out += char(c.unicode() >> 8), out += char(c.unicode() & 0xFF);
  return out;
}

// A UDF volume as mkudffs lays one out: the recognition sequence at 32 KiB, the anchor at
// block 256, the volume descriptor sequence after it.
struct UdfImage {
  qint64 blockSize;
  QByteArray bytes;
  static constexpr quint32 kSequence = 260;

  explicit UdfImage(qint64 size, int blocks = 300) : blockSize(size), bytes(size * blocks, '\0') {}

  void put32(qint64 at, quint32 v) {
    for (int k = 0; k < 4; ++k) bytes[at + k] = char(v >> (8 * k));
  }
  void recognition(const QList<QByteArray>& ids) {
    const qint64 stride = std::max<qint64>(blockSize, 2048);
    for (int n = 0; n < ids.size(); ++n) bytes.replace(32768 + n * stride + 1, 5, ids[n]);
  }
  // A descriptor tag at `block` that says it lies at `location`.
  void tag(qint64 block, quint16 id, qint64 location = -1) {
    bytes[block * blockSize] = char(id);
    bytes[block * blockSize + 1] = char(id >> 8);
    put32(block * blockSize + 12, quint32(location >= 0 ? location : block));
  }
  void anchor(quint32 length, quint32 location) {
    tag(256, 2);
    put32(256 * blockSize + 16, length);
    put32(256 * blockSize + 20, location);
  }
  void field(qint64 block, int at, const QByteArray& dstring) {
    bytes.replace(block * blockSize + at, dstring.size(), dstring);
  }
  // Recognition, anchor, primary (volume set `volumeSet`), logical (`label`), terminator.
  void standard(const QByteArray& volumeSet, const QByteArray& label) {
    recognition({"BEA01", "NSR02", "TEA01"});
    anchor(quint32(16 * blockSize), kSequence);
    tag(kSequence, 1);
    field(kSequence, 72, volumeSet);
    tag(kSequence + 1, 6);
    field(kSequence + 1, 84, label);
    tag(kSequence + 2, 8);
  }
};

}  // namespace

TEST(UdfVolume, LabelAndUuidAtEveryBlockSize) {
  for (const qint64 blockSize : {512, 1024, 2048, 4096}) {
    SCOPED_TRACE(blockSize);
    testsupport::FakeMachine m;
    UdfImage image(blockSize);
    image.standard(DString(8, "6B21BEF300003E71LinuxUDF"),
                   DString(16, Utf16Be(QString::fromUtf8("\xC3\x84rger Disc  "))));
    m.devices["/dev/sr0"] = image.bytes;
    const std::optional<TUdfVolume> v = ReadUdfVolume(m, "/dev/sr0");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->label, "\xC3\x84rger Disc");  // trailing blanks cut, as blkid does
    EXPECT_EQ(v->uuid, "6b21bef300003e71");
  }
}

TEST(UdfVolume, UuidFromTheVolumeSetIdentifier) {
  const struct {
    const char* what;
    QByteArray field;
    QString uuid;
  } cases[] = {
      {"16 digits", DString(8, "6B21BEF300003E71LinuxUDF"), "6b21bef300003e71"},
      {"8 digits, then others", DString(8, "6b21bef3LinuxUDF"), "6b21bef34c696e75"},
      {"no leading digits", DString(8, "Volume Set 1"), "566f6c756d652053"},
      {"7 bytes", DString(8, "0123456"), ""},
      {"ends at NUL", DString(8, QByteArray("0123\0" "456789", 10)), ""},
      {"UTF-16 beyond ASCII", DString(16, Utf16Be(QString::fromUtf8("\xC3\x84" "BCDEFGHIJ"))),
       "c384424344454647"},
      // The 16th byte would split "é": 15 digits are taken.
      {"whole characters", DString(16, Utf16Be(QString::fromUtf8("0123456789abcde\xC3\xA9"))),
       "0123456738396162"},
      {"Latin-1 beyond ASCII", DString(8, "\xC4rgerABCDE"), "c384726765724142"},
      {"unknown compression", DString(254, "6B21BEF300003E71"), ""},
      {"used length 0", DString(8, "6B21BEF300003E71", 0), ""},
      {"used length past the field", DString(8, "6B21BEF300003E71", 255), "6b21bef300003e71"},
  };
  for (const auto& c : cases) EXPECT_EQ(UdfUuid(c.field), c.uuid) << c.what;
  EXPECT_EQ(UdfUuid(QByteArray()), "");
}

TEST(UdfVolume, DamagedDescriptorsCostBoundedReads) {
  const QByteArray label = DString(8, "Label");
  const struct {
    const char* what;
    std::function<void(UdfImage&)> damage;
    bool udf;
    const char* label;
  } cases[] = {
      {"no NSR in the recognition sequence",
       [](UdfImage& i) { i.bytes.replace(32768 + 2048 + 1, 5, "XXXXX"); }, false, ""},
      {"recognition sequence of 64 BEA01",
       [](UdfImage& i) {
         i.recognition(QList<QByteArray>(70, "BEA01"));
       },
       false, ""},
      {"no anchor", [](UdfImage& i) { i.tag(256, 0, 0); }, false, ""},
      {"anchor telling another block", [](UdfImage& i) { i.tag(256, 2, 257); }, false, ""},
      {"sequence past the end", [](UdfImage& i) { i.anchor(0xFFFFFFFF, 0xFFFFFFF0); }, true, ""},
      {"sequence of no length", [](UdfImage& i) { i.anchor(0, UdfImage::kSequence); }, true, ""},
      {"sequence at the anchor", [](UdfImage& i) { i.anchor(0xFFFFFFFF, 256); }, true, ""},
      {"descriptor telling another block",
       [](UdfImage& i) { i.tag(UdfImage::kSequence, 1, 7); }, true, ""},
      // Every block a descriptor where it says it is, with nothing readable and no end.
      {"endless sequence",
       [](UdfImage& i) {
         i.anchor(0xFFFFFFFF, 20);
         for (qint64 b = 20; b < 300; ++b)
           if (b != 256) i.tag(b, 5);
       },
       true, ""},
      // A pointer to another sequence (back to this one) is not followed.
      {"pointer back to the sequence",
       [](UdfImage& i) {
         const qint64 at = i.blockSize * (UdfImage::kSequence + 1);
         i.bytes.replace(at, i.blockSize, QByteArray(i.blockSize, '\0'));
         i.tag(UdfImage::kSequence + 1, 3);
         i.put32(at + 20, quint32(16 * i.blockSize));
         i.put32(at + 24, UdfImage::kSequence);
       },
       true, ""},
      {"label of unknown compression",
       [](UdfImage& i) { i.field(UdfImage::kSequence + 1, 84, DString(3, "Label")); }, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::FakeMachine m;
    UdfImage image(2048);
    image.standard(DString(8, "0123456789abcdef"), label);
    c.damage(image);
    m.devices["/dev/sr0"] = image.bytes;
    const std::optional<TUdfVolume> v = ReadUdfVolume(m, "/dev/sr0");
    EXPECT_EQ(v.has_value(), c.udf);
    if (v) {
      EXPECT_EQ(v->label, c.label);
    }
    // Two recognition sequences, four anchors, one volume descriptor sequence at most.
    EXPECT_LE(m.deviceReads, 2 * 64 + 4 + 64);
  }
}

namespace {

QString Tool(const QString& name) {
  const QString found = QStandardPaths::findExecutable(name);
  return found.isEmpty() ? QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin"}) : found;
}

bool RunTool(const QString& tool, const QStringList& args, QByteArray* out = nullptr) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return false;
  if (out) *out = p.readAllStandardOutput();
  return true;
}

}  // namespace

TEST(UdfVolume, ImagesOfDebianToolsReadAsBlkidReadsThem) {
  const QString blkid = Tool("blkid"), genisoimage = Tool("genisoimage"), mkudffs = Tool("mkudffs");
  if (blkid.isEmpty() || (genisoimage.isEmpty() && mkudffs.isEmpty()))
    GTEST_SKIP() << "blkid and genisoimage or mkudffs (udftools) are needed";
  QTemporaryDir dir;
  QDir().mkpath(dir.filePath("tree/sub"));
  testsupport::writeFile(dir.filePath("tree/sub/a.txt"), "a");
  struct Image {
    QString path;
    bool bridge;  // ISO 9660 beside UDF
  };
  std::vector<Image> images;
  if (!genisoimage.isEmpty())
    for (const QString& label : {QString("My Disc"), QString::fromUtf8("\xC3\x84rger Disc")}) {
      const QString iso = dir.filePath(QString("bridge%1.iso").arg(images.size()));
      ASSERT_TRUE(RunTool(genisoimage, {"-quiet", "-udf", "-J", "-R", "-V", label, "-o", iso,
                                    dir.filePath("tree")}));
      images.push_back({iso, true});
    }
  if (!mkudffs.isEmpty())
    for (const QString& blocks : {QString("512"), QString("2048")}) {
      const QString img = dir.filePath("pure" + blocks + ".img");
      testsupport::writeFile(img, QByteArray(3 << 20, '\0'));
      ASSERT_TRUE(RunTool(mkudffs, {"--utf8", "--blocksize=" + blocks,
                                "--lvid=" + QString::fromUtf8("Pure \xE2\x82\xAC \xDC\x90"), img}));
      images.push_back({img, false});
    }
  for (const Image& image : images) {
    SCOPED_TRACE(image.path.toStdString());
    QByteArray exported;
    ASSERT_TRUE(RunTool(blkid, {"-p", "-o", "export", image.path}, &exported));
    const TVolumeTags tags = ParseBlkidExport(exported);
    ASSERT_EQ(tags.type, "udf");
    const std::optional<TUdfVolume> udf = ReadUdfVolume(System(), image.path);
    ASSERT_TRUE(udf);
    EXPECT_EQ(udf->label, tags.label);
    EXPECT_EQ(udf->uuid, tags.uuid);
    EXPECT_FALSE(tags.uuid.isEmpty());

    QString why;
    const std::optional<TImageVolume> volume = ReadImageVolume(image.path, &why);
    if (!image.bridge) {
      // libarchive lists ISO 9660 only.
      EXPECT_FALSE(volume);
      EXPECT_TRUE(why.contains("UDF volume only")) << why.toStdString();
      continue;
    }
    ASSERT_TRUE(volume) << why.toStdString();
    EXPECT_EQ(volume->fileSystem, "UDF");
    EXPECT_NE(volume->serial, *IsoVolumeSerial(System(), image.path));
    // Its drive has the file system the disc is mounted with (names are kept as they are).
    EXPECT_EQ(ImageDrive(image.path).fsType, tags.type);
    // A disc of the image mounted as Linux mounts it, with the tags udev has from blkid,
    // is the same medium.
    testsupport::FakeMachine m;
    m.mount("/media/cd", "/dev/sr0", tags.type, "ro");
    m.links["/dev/sr0"] = tags;
    m.spaces["/media/cd"] = TSpaceFacts{2048, 100, 0, 255};
    TVolumeInfo mounted;
    for (const TDrive& d : ListDrives())
      if (d.mountPoint == "/media/cd") mounted = ReadVolumeInfo(d);
    ASSERT_TRUE(mounted.readable);
    EXPECT_EQ(mounted.label, volume->label);
    EXPECT_EQ(mounted.serial, volume->serial);
    EXPECT_EQ(mounted.fileSystem, volume->fileSystem);
  }
}
