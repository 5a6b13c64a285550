// ZIP method 1 (shrunk): LZW with codes of 9 to 13 bits read LSB-first. Code 256 is an
// escape: 256 1 widens the codes by one bit, 256 2 frees every string that is no
// other string's prefix ("partial clear"). New strings take the lowest free code.
#include <vector>

#include "archives/codecs/BitReader.h"
#include "archives/codecs/Decoders.h"
#include "archives/codecs/LzwTable.h"

namespace codecs::detail {

namespace {

constexpr uint32_t kEscape = 256;
constexpr uint32_t kFirstFree = 257;
constexpr int kMaxBits = 13;
constexpr uint32_t kCodes = 1u << kMaxBits;

void PartialClear(LzwTable& table) {
  std::vector<bool> isPrefix(kCodes, false);
  for (uint32_t code = kFirstFree; code < kCodes; ++code) {
    if (table.holds(code) && table.prefix(code) >= kFirstFree) isPrefix[table.prefix(code)] = true;
  }
  for (uint32_t code = kFirstFree; code < kCodes; ++code) {
    if (!isPrefix[code]) table.clear(code);
  }
}

}  // namespace

void DecodeShrink(ByteSource& in, Output& out) {
  LsbBitReader bits(in);
  LzwTable table(kCodes);
  int width = 9;
  uint32_t free = kFirstFree;  // lowest free code
  bool started = false;
  uint32_t previous = 0;
  uint8_t first = 0;
  while (out.written() < out.limit()) {
    const uint32_t code = bits.bits(width);
    if (code == kEscape) {
      const uint32_t what = bits.bits(width);
      if (what == 1 && width < kMaxBits) {
        ++width;
      } else if (what == 2) {
        PartialClear(table);
        free = kFirstFree;
        while (free < kCodes && table.holds(free)) ++free;
      } else {
        throw DataError{};
      }
      continue;
    }
    if (!started) {
      if (code > 255) throw DataError{};
      out.put(uint8_t(code));
      previous = code;
      first = uint8_t(code);
      started = true;
      continue;
    }
    if (table.holds(code)) {
      first = table.write(code, out);
    } else if (code == free) {  // the string this very code defines
      first = table.write(previous, out, first);
    } else {
      throw DataError{};
    }
    if (free < kCodes) {
      table.set(free, previous, first);
      while (free < kCodes && table.holds(free)) ++free;
    }
    previous = code;
  }
}

}  // namespace codecs::detail
