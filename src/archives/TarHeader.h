#pragma once
// Fields of a 512-byte TAR header block.
#include <QtGlobal>
#include <optional>

namespace archives {

class TArcStream;

constexpr int kTarBlock = 512;

// A numeric field: octal digits between optional spaces and NULs, or the base-256 form
// (first byte with its high bit set) that GNU and star use for large values. None when
// the field holds neither.
std::optional<qint64> TarNumber(const uchar* field, int length);

// The header checksum: the sum of the 512 bytes with the checksum field counted as
// spaces equals the octal value stored in that field.
bool TarChecksumOk(const uchar* block);

// Position of the first header of a TAR file (a volume header "V" is passed over), or
// -1 when the first block's checksum is not right.
qint64 FirstTarHeader(TArcStream& file);

}  // namespace archives
