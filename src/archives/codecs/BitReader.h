#pragma once
// Bit readers over a member's packed bytes, for the two bit orders the formats use.
// Peeking past the end of the data gives zero bits (decoders look ahead by a table
// width); consuming a bit that is not in the data is a DataError, so a truncated or
// corrupt stream always ends instead of decoding zeros forever.
#include <cstdint>

#include "archives/codecs/ByteSource.h"

namespace codecs::detail {

// kMsbFirst: the first bit of the stream is the top bit of its first byte (LHA, ARJ);
// otherwise the lowest bit (ZIP, ZOO, ARC). peek() gives the first bit highest or lowest
// accordingly.
template <bool kMsbFirst>
class BitReader {
 public:
  explicit BitReader(ByteSource& in) : in_(in) {}

  // The next n bits (1..32).
  uint32_t peek(int n) {
    if (count_ < n) refill();
    if constexpr (kMsbFirst) {
      return uint32_t(buffer_ >> (64 - n));
    } else {
      return uint32_t(buffer_ & ((uint64_t(1) << n) - 1));
    }
  }
  void skip(int n) {
    if (count_ < n) refill();
    if (n > count_ - padding_) throw DataError{};
    if constexpr (kMsbFirst) {
      buffer_ <<= n;
    } else {
      buffer_ >>= n;
    }
    count_ -= n;
  }
  uint32_t bits(int n) {
    if (n == 0) return 0;
    const uint32_t v = peek(n);
    skip(n);
    return v;
  }
  // Whether at least n (up to 56) more bits are in the data.
  bool has(int n) {
    if (count_ < n) refill();
    return count_ - padding_ >= n;
  }
  // Drops up to n bits, fewer when the data ends first.
  void discard(int n) {
    while (n > 0 && has(1)) {
      int step = count_ - padding_;
      if (step > n) step = n;
      if (step > 32) step = 32;
      skip(step);
      n -= step;
    }
  }

 private:
  void refill() {
    while (count_ <= 56) {
      uint8_t b = 0;
      if (!in_.tryByte(b)) padding_ += 8;
      if constexpr (kMsbFirst) {
        buffer_ |= uint64_t(b) << (56 - count_);
      } else {
        buffer_ |= uint64_t(b) << count_;
      }
      count_ += 8;
    }
  }

  ByteSource& in_;
  uint64_t buffer_ = 0;
  int count_ = 0;    // bits in buffer_, padding included
  int padding_ = 0;  // zero bits at the tail of buffer_ that lie past the data
};

using MsbBitReader = BitReader<true>;
using LsbBitReader = BitReader<false>;

}  // namespace codecs::detail
