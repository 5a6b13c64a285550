#pragma once
// The identity of a UDF volume read from its own descriptors, the way blkid (and so udev
// and a mounted disc) tells it: a volume holding UDF is UDF to Linux even when it also
// carries ISO 9660, and its label and UUID come from the UDF descriptors.
#include <QByteArray>
#include <QString>
#include <optional>

#include "media/SystemAccess.h"

namespace media {

struct TUdfVolume {
  QByteArray label;  // the logical volume identifier in UTF-8, trailing blanks cut
  QString uuid;      // from the volume set identifier; empty when it gives none
};

// The UDF volume of a device or image file; none when it holds no UDF volume blkid
// would find. Damaged descriptors give an empty label or UUID, never an endless read.
std::optional<TUdfVolume> ReadUdfVolume(TSystemAccess& system, const QString& device);

// The characters of an OSTA CS0 d-string field (compression id first, used length last),
// up to the first NUL; none when the compression id is neither 8 nor 16.
std::optional<QString> UdfDString(const QByteArray& field);

// blkid's UUID of a UDF volume from the d-string field of its volume set identifier: the
// first 16 bytes of its text in UTF-8 in lower case when they are all hexadecimal digits;
// else the first 8 in lower case and the next 4 in hexadecimal when those 8 are digits;
// else the first 8 in hexadecimal. Empty below 8 bytes.
QString UdfUuid(const QByteArray& volumeSetField);

}  // namespace media
