#pragma once
// A canonical Huffman code read MSB-first (codes ordered by length, then by symbol), as
// the static-Huffman LZ methods of LHA, ARJ and ZOO transmit them.
#include <array>
#include <cstdint>
#include <vector>

#include "archives/codecs/BitReader.h"

namespace codecs::detail {

class HuffmanTable {
 public:
  static constexpr int kMaxLength = 16;

  // The code of `lengths[0..count)` (0 = symbol unused). An over-full set of lengths is a
  // DataError; an incomplete one is accepted and its unused codes fail when met.
  void build(const uint8_t* lengths, int count);
  // A code whose only symbol takes no bits.
  void single(int symbol);

  int decode(MsbBitReader& in) const {
    if (single_ >= 0) return single_;
    const uint16_t e = fast_[in.peek(kFastBits)];
    if (e & 0x1F) {
      in.skip(e & 0x1F);
      return e >> 5;
    }
    return decodeSlow(in);
  }

 private:
  static constexpr int kFastBits = 10;

  int decodeSlow(MsbBitReader& in) const;

  int single_ = -1;
  std::array<uint16_t, kMaxLength + 1> count_{};  // codes of each length
  std::vector<uint16_t> symbols_;                 // by length, then by symbol
  std::array<uint16_t, 1 << kFastBits> fast_{};   // symbol << 5 | length; 0: longer code
};

}  // namespace codecs::detail
