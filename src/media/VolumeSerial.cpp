/*
 * Derives 32-bit volume serials in two ways, from the hexadecimal digits of a UUID or by summing
 * the bytes of a descriptor read through TSystemAccess, and formats them as text. The functions
 * keep no state between calls.
 */
#include "media/VolumeSerial.h"

#include <cctype>

namespace media {

namespace {

constexpr qint64 kIsoSector = 2048;
constexpr qint64 kIsoFirstDescriptor = 16;
// Descriptors looked at before giving up on a volume without a terminator.
constexpr qint64 kIsoMaxDescriptors = 32;

}  // namespace

quint32 SerialFromUuid(const QString& fsType, const QString& uuid) {
  QString hex;
  for (QChar c : uuid)
    if (c.unicode() < 128 && std::isxdigit(c.unicode())) hex += c;
  const bool ntfs = fsType == "ntfs" || fsType == "ntfs3";
  // Eight digits always fit 32 bits. "1234-ABCD" gives 0x1234ABCD; for NTFS "0123456789ABCDEF"
  // gives 0x89ABCDEF.
  return ntfs ? hex.right(8).toUInt(nullptr, 16) : hex.left(8).toUInt(nullptr, 16);
}

quint32 IsoDescriptorSerial(const QByteArray& descriptor) {
  quint8 sum[4] = {0, 0, 0, 0};
  for (qsizetype i = 0; i + 3 < descriptor.size() && i < kIsoSector; i += 4)
    for (int k = 0; k < 4; ++k) sum[k] = quint8(sum[k] + quint8(descriptor[i + k]));
  return quint32(sum[0]) << 24 | quint32(sum[1]) << 16 | quint32(sum[2]) << 8 | sum[3];
}

std::optional<quint32> IsoVolumeSerial(TSystemAccess& system, const QString& device) {
  for (qint64 n = 0; n < kIsoMaxDescriptors; ++n) {
    // The first descriptor lies at byte 16 * 2048 = 32768, and each further one a sector later.
    const auto d = system.ReadDevice(device, (kIsoFirstDescriptor + n) * kIsoSector, kIsoSector);
    // A failed read or a sector without the signature ends the search, so the type byte is looked
    // at only in a genuine descriptor.
    if (!d || d->mid(1, 5) != "CD001") return std::nullopt;
    const quint8 type = quint8(d->at(0));
    if (type == 1) return IsoDescriptorSerial(*d);
    if (type == 255) return std::nullopt;
  }
  return std::nullopt;
}

QString FormatSerial(quint32 serial) {
  return QStringLiteral("%1-%2")
      .arg(serial >> 16, 4, 16, QChar('0'))
      .arg(serial & 0xFFFF, 4, 16, QChar('0'))
      .toUpper();
}

}  // namespace media
