#include "media/ImageVolume.h"

#include <QFileInfo>
#include <memory>

#include "media/DriveSpace.h"
#include "media/MediaKinds.h"
#include "media/SystemAccess.h"
#include "media/UdfVolume.h"
#include "media/VolumeInfo.h"
#include "media/VolumeSerial.h"
#include "model/Model.h"

namespace media {

namespace {

constexpr qint64 kSector = 2048;
constexpr qint64 kFirstDescriptor = 16;
// Descriptors looked at before giving up on a set without a terminator.
constexpr int kMaxDescriptors = 32;
constexpr int kLabelAt = 40, kLabelBytes = 32;

quint32 BothEndian32(const QByteArray& d, int at) {
  return quint32(quint8(d[at])) | quint32(quint8(d[at + 1])) << 8 |
         quint32(quint8(d[at + 2])) << 16 | quint32(quint8(d[at + 3])) << 24;
}

quint16 BothEndian16(const QByteArray& d, int at) {
  return quint16(quint8(d[at]) | quint8(d[at + 1]) << 8);
}

QString Utf16Be(const QByteArray& bytes) {
  QString out;
  for (int u = 0; u + 1 < bytes.size(); u += 2)
    out += QChar(char16_t(quint8(bytes[u]) << 8 | quint8(bytes[u + 1])));
  return out;
}

// The Joliet label holds at most 16 characters of the real one, the primary label up to 32
// in upper case with "_" for what it cannot hold: where the Joliet label begins the primary
// one, both make the label (the way blkid, and so a mounted disc's label, has it).
QString MergedLabel(const QByteArray& joliet, const QByteArray& primary) {
  QString out;
  int a = 0;
  for (int u = 0; u + 1 < kLabelBytes && a < kLabelBytes; u += 2, ++a) {
    const char16_t unit = char16_t(quint8(joliet[u]) << 8 | quint8(joliet[u + 1]));
    const char ascii = primary[a];
    if (QChar::isHighSurrogate(unit) && u + 3 < kLabelBytes) {
      // A character beyond 16 bits takes two units for one primary character.
      out += Utf16Be(joliet.mid(u, 4));
      u += 2;
      continue;
    }
    if (ascii == '_')
      out += QChar(unit);
    else if (unit == '_')
      out += QLatin1Char(ascii);
    else if (unit < 128 && QChar::toUpper(char16_t(ascii)) == QChar::toUpper(unit))
      out += QChar(QChar::isUpper(char16_t(ascii)) ? unit : char16_t(ascii));
    else
      return QString();
  }
  for (; a < kLabelBytes; ++a) out += QLatin1Char(primary[a]);
  return out;
}

QByteArray LabelOf(const QByteArray& primary, const std::optional<QByteArray>& joliet) {
  const QByteArray ascii = primary.mid(kLabelAt, kLabelBytes);
  if (!joliet) return TidyVolumeLabel(ascii.trimmed());
  const QByteArray utf16 = joliet->mid(kLabelAt, kLabelBytes);
  QString label = MergedLabel(utf16, ascii);
  if (label.isEmpty()) label = Utf16Be(utf16);
  while (!label.isEmpty() && (label.back().isSpace() || label.back().isNull())) label.chop(1);
  return TidyVolumeLabel(label.toUtf8());
}

// The primary and the Joliet volume descriptor of the volume on `path`.
struct TDescriptors {
  std::optional<QByteArray> primary, joliet;
};

TDescriptors ReadDescriptors(const QString& path) {
  TDescriptors found;
  for (const QByteArray& d : ReadIsoDescriptors(path)) {
    const quint8 type = quint8(d.at(0));
    if (type == 1 && !found.primary) found.primary = d;
    if (type == 2 && !found.joliet && IsJoliet(d)) found.joliet = d;
  }
  return found;
}

// Rock Ridge announces itself in the first record of the root directory, "." : its system
// use area begins with the SUSP entry "SP" and its check bytes BE EF.
bool HasRockRidge(const QString& path, const QByteArray& primary) {
  constexpr int kRootRecord = 156;
  const qint64 rootSector = BothEndian32(primary, kRootRecord + 2);
  const auto root = System().ReadDevice(path, rootSector * kSector, kSector);
  if (!root || root->size() < 48) return false;
  const int nameLength = quint8(root->at(32));
  const int use = 33 + nameLength + (nameLength % 2 == 0);  // a padding byte after even names
  const int length = quint8(root->at(0));
  return use + 7 <= length && root->mid(use, 2) == "SP" && quint8(root->at(use + 4)) == 0xBE &&
         quint8(root->at(use + 5)) == 0xEF;
}

}  // namespace

bool IsJoliet(const QByteArray& descriptor) {
  const QByteArray escape = descriptor.mid(88, 3);
  return escape == "%/@" || escape == "%/C" || escape == "%/E";
}

std::vector<QByteArray> ReadIsoDescriptors(const QString& device) {
  std::vector<QByteArray> found;
  for (int n = 0; n < kMaxDescriptors * 2; ++n) {
    const auto d = System().ReadDevice(device, (kFirstDescriptor + n) * kSector, kSector);
    if (!d) break;
    const QByteArray id = d->mid(1, 5);
    // UDF's recognition sequence follows the ISO 9660 descriptors.
    if (id != "CD001") {
      if (id == "BEA01" || id == "NSR02" || id == "NSR03" || id == "TEA01") continue;
      break;
    }
    found.push_back(*d);
  }
  return found;
}

std::optional<TIsoNames> ReadIsoNames(const QString& device) {
  const TDescriptors d = ReadDescriptors(device);
  if (!d.primary) return std::nullopt;
  return TIsoNames{HasRockRidge(device, *d.primary), d.joliet.has_value()};
}

std::optional<TImageVolume> ReadImageVolume(const QString& path, QString* error) {
  auto fail = [&](const QString& why) -> std::optional<TImageVolume> {
    if (error) *error = why;
    return std::nullopt;
  };
  const QFileInfo file(path);
  if (!file.isFile()) return fail(QStringLiteral("It is not a file."));
  const auto [primary, joliet] = ReadDescriptors(path);
  // Linux mounts a disc holding UDF as UDF, whose descriptors then name it.
  const std::optional<TUdfVolume> udf = ReadUdfVolume(System(), path);
  if (!primary)
    return fail(udf ? QStringLiteral("It holds a UDF volume only, which can be catalogued from "
                                     "a mounted disc but not from its image.")
                    : QStringLiteral("It holds no ISO 9660 volume."));
  const qint64 blockSize = BothEndian16(*primary, 128);
  const qint64 blocks = BothEndian32(*primary, 80);
  TImageVolume v;
  v.capacity = blockSize * blocks;
  if (blockSize == 0 || v.capacity < (kFirstDescriptor + 1) * kSector)
    return fail(QStringLiteral("Its volume descriptor is damaged."));
  if (file.size() < v.capacity)
    return fail(QStringLiteral("It is truncated: %1 of the volume's %2 bytes are there.")
                    .arg(file.size())
                    .arg(v.capacity));
  if (udf) {
    v.label = TidyVolumeLabel(udf->label);
    v.fileSystem = "UDF";
    v.serial = SerialFromUuid(QStringLiteral("udf"), udf->uuid);
  } else {
    v.label = LabelOf(*primary, joliet);
    v.fileSystem = "CDFS";
    v.serial = IsoVolumeSerial(System(), path).value_or(0);
  }
  return v;
}

QString UnreadableImageText(const QString& path, const QString& why) {
  return "The disk image \"" + path + "\" cannot be read. " + why;
}

TDrive ImageDrive(const QString& path) {
  TDrive d;
  d.mountPoint = d.device = path;
  // A disc that carries UDF is mounted as UDF, which shows names as they are recorded.
  const std::optional<TImageVolume> volume = ReadImageVolume(path);
  d.fsType = volume && volume->fileSystem == "UDF" ? QStringLiteral("udf") : QStringLiteral("iso9660");
  d.image = true;
  return d;
}

ui::FileDialogOptions ImageFileDialog() {
  ui::FileDialogOptions options;
  options.title = QStringLiteral("Select Disk Image");
  options.filter = QStringLiteral("Disk images (*.iso)|*.iso|All files (*)|*");
  options.mustExist = true;
  return options;
}

void ReadImageMediaInfo(const QString& path, TDiskRec& disk) {
  const std::unique_ptr<TDiskRec> fresh(NewDiskRec(mkCdRom));
  disk = *fresh;
  const std::optional<TImageVolume> volume = ReadImageVolume(path);
  DriveSpaceInfo space;
  space.fileSystem = "CDFS";  // discs have 2048-byte sectors, one to a cluster
  space.capacity = volume ? volume->capacity : 0;
  QueryDriveSpace(space, true);
  disk.VolumeLabel = volume ? volume->label : QByteArray("(unknown)");
  disk.FileSystem = volume ? volume->fileSystem : QByteArray("Unknown");
  disk.SerialNumber = volume ? volume->serial : 0;
  disk.MaxNameLength = 255;
  disk.BytesPerSector = space.bytesPerSector;
  disk.SectorsPerCluster = space.sectorsPerCluster;
  disk.TotalClusters = space.totalClusters;
  disk.FreeClusters = 0;
}

}  // namespace media
