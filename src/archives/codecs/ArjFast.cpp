// ARJ method 4: LZ with lengths and positions in a unary-prefixed variable-width code,
// no Huffman stage.
#include "archives/codecs/BitReader.h"
#include "archives/codecs/Decoders.h"
#include "archives/codecs/Window.h"

namespace codecs::detail {

namespace {

// A run of up to (last - first) 1 bits selects the width: the value is the sum of the
// ranges skipped plus `width` literal bits, widths counting up from `first`.
uint32_t ReadRanged(MsbBitReader& bits, int first, int last) {
  uint32_t base = 0;
  int width = first;
  while (width < last && bits.bits(1)) {
    base += uint32_t(1) << width;
    ++width;
  }
  return base + bits.bits(width);
}

}  // namespace

void DecodeArjFast(ByteSource& in, Output& out) {
  MsbBitReader bits(in);
  Window window(out, 15, 0);
  while (window.remaining() > 0) {
    const uint32_t len = ReadRanged(bits, 0, 7);
    if (len == 0) {
      window.put(uint8_t(bits.bits(8)));
      continue;
    }
    const uint32_t length = len + 2;  // shortest match: 3 bytes
    const uint32_t distance = ReadRanged(bits, 9, 13) + 1;
    const quint64 left = window.remaining();
    window.copy(distance, length < left ? length : uint32_t(left));
  }
  window.flush();
}

}  // namespace codecs::detail
