#pragma once
// Volume serial numbers: how Linux's identifiers map to the 32-bit serial the catalog
// keeps, so that media catalogued elsewhere are recognised here.
#include <QByteArray>
#include <QString>
#include <optional>

#include "media/SystemAccess.h"

namespace media {

// FAT and exFAT: the volume id ("1234-ABCD"); NTFS: the low 32 bits of its 64-bit serial;
// others: the first 32 bits of the UUID. 0 when the UUID has no hexadecimal digits.
quint32 SerialFromUuid(const QString& fsType, const QString& uuid);

// The serial Windows gives an ISO 9660 disc: four byte-wise sums over the 2048-byte
// descriptor (bytes 0, 4, 8, ...; 1, 5, 9, ...; ...), each modulo 256, the first sum as
// the highest byte.
quint32 IsoDescriptorSerial(const QByteArray& descriptor);
// Reads the primary volume descriptor of an ISO 9660 volume (device or image file).
std::optional<quint32> IsoVolumeSerial(TSystemAccess& system, const QString& device);

// "1234-ABCD": the two halves in hexadecimal, high half first.
QString FormatSerial(quint32 serial);

}  // namespace media
