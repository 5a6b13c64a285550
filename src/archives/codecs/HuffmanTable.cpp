/*
 * Builds canonical codes from their lengths. Codes of up to kFastBits bits go into a direct
 * look-up table; decodeSlow finds longer ones length by length from the same counts and symbol
 * order.
 */
#include "archives/codecs/HuffmanTable.h"

namespace codecs::detail {

void HuffmanTable::single(int symbol) {
  single_ = symbol;
  symbols_.clear();
}

void HuffmanTable::build(const uint8_t* lengths, int count) {
  single_ = -1;
  count_.fill(0);
  for (int s = 0; s < count; ++s) {
    if (lengths[s] > kMaxLength) throw DataError{};
    ++count_[lengths[s]];
  }
  count_[0] = 0;
  int left = 1;  // codes still free at the current length
  for (int len = 1; len <= kMaxLength; ++len) {
    // Three codes of length 1 give 2 - 3 = -1, more than the prefix space holds.
    left = left * 2 - count_[len];
    if (left < 0) throw DataError{};
  }
  std::array<uint16_t, kMaxLength + 2> offset{};
  for (int len = 1; len <= kMaxLength; ++len) offset[len + 1] = offset[len] + count_[len];
  symbols_.assign(offset[kMaxLength + 1], 0);
  for (int s = 0; s < count; ++s) {
    if (lengths[s]) symbols_[offset[lengths[s]]++] = uint16_t(s);
  }
  // Codes up to kFastBits long resolve with one look-up.
  fast_.fill(0);
  uint32_t code = 0;
  size_t index = 0;
  for (int len = 1; len <= kFastBits; ++len) {
    for (int k = 0; k < count_[len]; ++k, ++code) {
      const uint32_t first = code << (kFastBits - len);
      const uint16_t entry = uint16_t(symbols_[index++] << 5 | len);
      // A 3-bit code fills 1 << 7 = 128 slots, one for each value of the bits after it.
      for (uint32_t i = 0; i < (uint32_t(1) << (kFastBits - len)); ++i) fast_[first + i] = entry;
    }
    code <<= 1;
  }
}

int HuffmanTable::decodeSlow(MsbBitReader& in) const {
  const uint32_t window = in.peek(kMaxLength);
  uint32_t code = 0;
  uint32_t first = 0;
  uint32_t index = 0;
  for (int len = 1; len <= kMaxLength; ++len) {
    code |= (window >> (kMaxLength - len)) & 1;
    // The unsigned difference cannot wrap: a code not matched at one length is at least first +
    // count_[len], so it never falls below the next first.
    if (code - first < count_[len]) {
      in.skip(len);
      return symbols_[index + code - first];
    }
    index += count_[len];
    first = (first + count_[len]) << 1;
    code <<= 1;
  }
  throw DataError{};  // a code the table leaves unused
}

}  // namespace codecs::detail
