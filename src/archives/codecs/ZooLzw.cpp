// ZOO method 1: LZW with codes of 9 to 13 bits packed LSB-first, a clear code (256) and
// an end code (257).
#include "archives/codecs/BitReader.h"
#include "archives/codecs/Decoders.h"
#include "archives/codecs/LzwTable.h"

namespace codecs::detail {

namespace {
constexpr uint32_t kClear = 256;
constexpr uint32_t kEnd = 257;
constexpr uint32_t kFirstFree = 258;
constexpr int kMaxBits = 13;
}  // namespace

void DecodeZooLzw(ByteSource& in, Output& out) {
  LsbBitReader bits(in);
  LzwTable table(1 << kMaxBits);
  int width = 9;
  uint32_t next = kFirstFree;
  bool cleared = true;  // the next code starts afresh: it must be a byte
  uint32_t previous = 0;
  uint8_t first = 0;  // first byte of the previous string
  for (;;) {
    uint32_t code = bits.bits(width);
    if (code == kEnd) return;
    if (code == kClear) {
      width = 9;
      next = kFirstFree;
      cleared = true;
      continue;
    }
    if (cleared) {
      if (code > 255) throw DataError{};
      out.put(uint8_t(code));
      previous = code;
      first = uint8_t(code);
      cleared = false;
      continue;
    }
    if (code > next) throw DataError{};
    first = code == next ? table.write(previous, out, first) : table.write(code, out);
    if (next < uint32_t(table.capacity())) {
      table.set(next++, previous, first);
      if (next >= (1u << width) && width < kMaxBits) ++width;
    }
    previous = code;
  }
}

}  // namespace codecs::detail
