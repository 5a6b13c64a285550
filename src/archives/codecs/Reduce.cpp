// ZIP methods 2 to 5 (reduced with compression factor 1 to 4): each byte is coded
// against a "follower set" of the byte before it, and the bytes so decoded form an LZ
// stream where 0x90 introduces a match (0x90 0 is a literal 0x90).
#include <array>

#include "archives/codecs/BitReader.h"
#include "archives/codecs/Decoders.h"
#include "archives/codecs/Window.h"

namespace codecs::detail {

namespace {

constexpr uint8_t kMarker = 0x90;

// Bits of a follower index for a set of n (n >= 1) bytes.
int IndexBits(int n) {
  int bits = 1;
  while ((1 << bits) < n) ++bits;
  return bits;
}

struct FollowerSets {
  std::array<std::array<uint8_t, 64>, 256> bytes{};
  std::array<uint8_t, 256> size{};

  explicit FollowerSets(LsbBitReader& in) {
    for (int j = 255; j >= 0; --j) {
      size[j] = uint8_t(in.bits(6));
      for (int i = 0; i < size[j]; ++i) bytes[j][i] = uint8_t(in.bits(8));
    }
  }
};

}  // namespace

void DecodeReduce(ByteSource& in, Output& out, int factor) {
  LsbBitReader bits(in);
  const FollowerSets sets(bits);
  Window window(out, 12, 0);
  const uint32_t lengthMask = 0x7Fu >> (factor - 1);
  uint8_t last = 0;
  enum { kPlain, kAfterMarker, kLengthByte, kDistanceByte } state = kPlain;
  uint32_t v = 0;
  uint32_t length = 0;
  while (window.remaining() > 0) {
    uint8_t c;
    const int n = sets.size[last];
    if (n == 0 || bits.bits(1)) {
      c = uint8_t(bits.bits(8));
    } else {
      const uint32_t i = bits.bits(IndexBits(n));
      if (i >= uint32_t(n)) throw DataError{};
      c = sets.bytes[last][i];
    }
    last = c;
    switch (state) {
      case kPlain:
        if (c == kMarker) {
          state = kAfterMarker;
        } else {
          window.put(c);
        }
        break;
      case kAfterMarker:
        if (c == 0) {
          window.put(kMarker);
          state = kPlain;
        } else {
          v = c;
          length = v & lengthMask;
          state = length == lengthMask ? kLengthByte : kDistanceByte;
        }
        break;
      case kLengthByte:
        length += c;
        state = kDistanceByte;
        break;
      case kDistanceByte: {
        const uint32_t distance = (v >> (8 - factor)) * 256 + c + 1;
        const quint64 left = window.remaining();
        const uint32_t total = length + 3;
        window.copy(distance, total < left ? total : uint32_t(left));
        state = kPlain;
        break;
      }
    }
  }
  window.flush();
}

}  // namespace codecs::detail
