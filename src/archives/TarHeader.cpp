/*
 * Decodes the numeric fields of TAR header blocks and tests whether a file begins with a valid
 * one. FirstTarHeader loads a block and passes it to TarChecksumOk, which reads the stored sum
 * through TarNumber. A field that holds no number therefore ends as a failed checksum and a
 * position of -1.
 */
#include "archives/TarHeader.h"

#include "archives/ArcStream.h"

namespace archives {

std::optional<qint64> TarNumber(const uchar* field, int length) {
  if (field[0] & 0x80) {
    // Base-256: the remaining bits of the first byte and the following bytes, big-endian.
    // Negative values (bit 6 set) are not sizes or dates we can use.
    if (field[0] & 0x40) return std::nullopt;
    quint64 v = field[0] & 0x3F;
    for (int i = 1; i < length; ++i) {
      // A bit set at 55 or above would move to bit 63 or beyond, and the value would no longer fit
      // a qint64.
      if (v >> 55) return std::nullopt;
      v = (v << 8) | field[i];
    }
    return qint64(v);
  }
  int i = 0;
  while (i < length && (field[i] == ' ' || field[i] == 0)) ++i;
  if (i == length) return std::nullopt;
  quint64 v = 0;
  int digits = 0;
  for (; i < length && field[i] >= '0' && field[i] <= '7'; ++i, ++digits) {
    if (v >> 60) return std::nullopt;
    v = v * 8 + (field[i] - '0');
  }
  for (; i < length; ++i)
    if (field[i] != ' ' && field[i] != 0) return std::nullopt;
  if (digits == 0) return std::nullopt;
  return qint64(v);
}

bool TarChecksumOk(const uchar* block) {
  std::optional<qint64> stored = TarNumber(block + 148, 8);
  if (!stored) return false;
  qint64 sum = 0;
  for (int i = 0; i < kTarBlock; ++i) sum += (i >= 148 && i < 156) ? ' ' : block[i];
  return sum == *stored;
}

qint64 FirstTarHeader(TArcStream& file) {
  uchar block[kTarBlock];
  qint64 pos = 0;
  if (!file.Holds(pos, kTarBlock)) return -1;
  file.Read(pos, block, kTarBlock);
  // The volume header's own checksum is not tested; the block after it decides.
  if (block[156] == 'V') {
    pos += kTarBlock;
    if (!file.Holds(pos, kTarBlock)) return -1;
    file.Read(pos, block, kTarBlock);
  }
  return TarChecksumOk(block) ? pos : -1;
}

}  // namespace archives
