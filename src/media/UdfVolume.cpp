#include "media/UdfVolume.h"

#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <cctype>

namespace media {

namespace {

// The volume recognition sequence: 2048-byte descriptors (a block each for larger blocks)
// from 32 KiB on.
constexpr qint64 kRecognitionAt = 32768;
constexpr int kRecognitionDescriptors = 64;
constexpr qint64 kAnchorBlock = 256;
// A UDF volume's block is its medium's sector; an image file may have any of these.
constexpr qint64 kBlockSizes[] = {512, 1024, 2048, 4096};

constexpr quint16 kPrimaryTag = 1, kAnchorTag = 2, kLogicalTag = 6, kTerminatorTag = 8;
// Every field read lies within the smallest block.
constexpr qint64 kDescriptorBytes = 512;
// A volume descriptor sequence holds a handful of descriptors; a damaged anchor may claim
// millions, which are not all read.
constexpr quint32 kMaxSequence = 64;
constexpr int kVolumeSetAt = 72, kLogicalVolumeAt = 84, kDStringBytes = 128;

quint16 Le16(const QByteArray& d, int at) { return qFromLittleEndian<quint16>(d.constData() + at); }
quint32 Le32(const QByteArray& d, int at) { return qFromLittleEndian<quint32>(d.constData() + at); }

// Whether the recognition sequence, with descriptors `stride` bytes apart, names a UDF
// volume (NSR02 or NSR03) before it ends.
bool Recognised(TSystemAccess& system, const QString& device, qint64 stride) {
  static const QSet<QByteArray> others = {"BEA01", "BOOT2", "CD001", "CDW02", "TEA01"};
  for (int n = 0; n < kRecognitionDescriptors; ++n) {
    const auto d = system.ReadDevice(device, kRecognitionAt + n * stride, 6);
    if (!d || d->at(1) == '\0') return false;
    const QByteArray id = d->mid(1, 5);
    if (id == "NSR02" || id == "NSR03") return true;
    if (!others.contains(id)) return false;
  }
  return false;
}

struct TAnchor {
  qint64 blockSize = 0;
  quint32 length = 0, location = 0;  // of the main volume descriptor sequence
};

std::optional<TAnchor> FindAnchor(TSystemAccess& system, const QString& device) {
  std::optional<bool> recognised2048;
  for (const qint64 blockSize : kBlockSizes) {
    const qint64 stride = std::max<qint64>(blockSize, 2048);
    bool recognised;
    if (stride == 2048) {
      if (!recognised2048) recognised2048 = Recognised(system, device, stride);
      recognised = *recognised2048;
    } else {
      recognised = Recognised(system, device, stride);
    }
    if (!recognised) continue;
    const auto a = system.ReadDevice(device, kAnchorBlock * blockSize, 24);
    if (!a) return std::nullopt;
    // A block of another size holds something else at "block 256".
    if (Le32(*a, 12) == kAnchorBlock && Le16(*a, 0) == kAnchorTag)
      return TAnchor{blockSize, Le32(*a, 16), Le32(*a, 20)};
  }
  return std::nullopt;
}

}  // namespace

std::optional<QString> UdfDString(const QByteArray& field) {
  if (field.size() < 2) return std::nullopt;
  const int compression = quint8(field[0]);
  const int used = std::min<int>(std::max(quint8(field.back()) - 1, 0), int(field.size()) - 2);
  const QByteArray bytes = field.mid(1, used);
  QString text;
  if (compression == 8) {
    for (const char c : bytes) {
      if (c == '\0') break;
      text += QChar(char16_t(quint8(c)));
    }
  } else if (compression == 16) {
    for (int i = 0; i + 1 < bytes.size(); i += 2) {
      const char16_t unit = char16_t(quint8(bytes[i]) << 8 | quint8(bytes[i + 1]));
      if (unit == 0) break;
      text += QChar(unit);
    }
  } else {
    return std::nullopt;
  }
  return text;
}

QString UdfUuid(const QByteArray& volumeSetField) {
  const std::optional<QString> text = UdfDString(volumeSetField);
  if (!text) return {};
  // The first 16 bytes, of whole characters.
  QByteArray head;
  for (qsizetype i = 0; i < text->size();) {
    const qsizetype units = text->at(i).isHighSurrogate() && i + 1 < text->size() ? 2 : 1;
    const QByteArray utf8 = text->mid(i, units).toUtf8();
    if (head.size() + utf8.size() > 16) break;
    head += utf8;
    i += units;
  }
  if (head.size() < 8) return {};
  head.append(16 - head.size(), '\0');
  const auto hex = [](char c) { return std::isxdigit(quint8(c)) != 0; };
  const qsizetype digits = std::find_if_not(head.begin(), head.end(), hex) - head.begin();
  if (digits < 8) return QString::fromLatin1(head.left(8).toHex());
  if (digits < 16) return QString::fromLatin1(head.left(8).toLower() + head.mid(8, 4).toHex());
  return QString::fromLatin1(head.toLower());
}

std::optional<TUdfVolume> ReadUdfVolume(TSystemAccess& system, const QString& device) {
  const std::optional<TAnchor> anchor = FindAnchor(system, device);
  if (!anchor) return std::nullopt;
  TUdfVolume volume;
  bool haveUuid = false, haveLabel = false;
  const quint32 count = std::min(anchor->length / quint32(anchor->blockSize), kMaxSequence);
  for (quint32 n = 0; n < count && !(haveUuid && haveLabel); ++n) {
    const qint64 block = qint64(anchor->location) + n;
    const auto d = system.ReadDevice(device, block * anchor->blockSize, kDescriptorBytes);
    // The sequence ends at a blank block, a block that is not where it says it is, or
    // its terminator.
    if (!d || Le32(*d, 12) != block) break;
    const quint16 tag = Le16(*d, 0);
    if (tag == 0 || tag == kTerminatorTag) break;
    if (tag == kPrimaryTag && !haveUuid) {
      volume.uuid = UdfUuid(d->mid(kVolumeSetAt, kDStringBytes));
      haveUuid = !volume.uuid.isEmpty();
    } else if (tag == kLogicalTag && !haveLabel) {
      if (const auto label = UdfDString(d->mid(kLogicalVolumeAt, kDStringBytes))) {
        volume.label = label->toUtf8();
        while (!volume.label.isEmpty() && std::isspace(quint8(volume.label.back())))
          volume.label.chop(1);
        haveLabel = true;
      }
    }
  }
  return volume;
}

}  // namespace media
