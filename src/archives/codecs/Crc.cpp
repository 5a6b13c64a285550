// The two checksums of the archive formats, each in one place.
#include <zlib.h>

#include <array>

#include "archives/codecs/Codecs.h"

namespace codecs {

quint32 Crc32(quint32 crc, const char* data, qsizetype size) {
  // zlib takes 32-bit lengths: feed huge buffers in pieces.
  const auto* p = reinterpret_cast<const Bytef*>(data);
  uLong c = crc;
  while (size > 0) {
    const uInt n = size > qsizetype(1) << 30 ? uInt(1) << 30 : uInt(size);
    c = crc32(c, p, n);
    p += n;
    size -= n;
  }
  return quint32(c);
}

namespace {

constexpr std::array<quint16, 256> MakeCrc16Table() {
  std::array<quint16, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xA001 : c >> 1;
    table[i] = quint16(c);
  }
  return table;
}

constexpr std::array<quint16, 256> kCrc16Table = MakeCrc16Table();

}  // namespace

quint16 Crc16(quint16 crc, const char* data, qsizetype size) {
  unsigned c = crc;
  for (qsizetype i = 0; i < size; ++i) c = kCrc16Table[(c ^ quint8(data[i])) & 0xFF] ^ (c >> 8);
  return quint16(c);
}

}  // namespace codecs
