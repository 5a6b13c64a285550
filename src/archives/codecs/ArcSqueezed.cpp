// ARC method 4 (squeezed): a Huffman tree sent as up to 256 nodes, codes read LSB-first,
// an end symbol (256), then the run-length stage.
#include <array>

#include "archives/codecs/ArcRle.h"
#include "archives/codecs/BitReader.h"
#include "archives/codecs/Decoders.h"

namespace codecs::detail {

namespace {
constexpr int kEnd = 256;
constexpr int kMaxNodes = 256;
}  // namespace

void DecodeArcSqueezed(ByteSource& in, Output& out) {
  // A child >= 0 is a node; -(c + 1) is the leaf of symbol c.
  std::array<std::array<int16_t, 2>, kMaxNodes> nodes{};
  int count = in.byte();
  count |= in.byte() << 8;
  if (count > kMaxNodes) throw DataError{};
  if (count == 0) {
    nodes[0] = {-(kEnd + 1), -(kEnd + 1)};
    count = 1;
  } else {
    for (int n = 0; n < count; ++n) {
      for (int16_t& child : nodes[n]) {
        int v = in.byte();
        v |= in.byte() << 8;
        child = int16_t(v);
        if (child >= count || child < -(kEnd + 1)) throw DataError{};
      }
    }
  }
  LsbBitReader bits(in);
  ArcRleExpander rle(out);
  // The data ends with the end symbol; ARC also accepts data that simply runs out.
  for (;;) {
    int node = 0;
    while (node >= 0) {
      if (!bits.has(1)) return;
      node = nodes[node][bits.bits(1)];
    }
    const int symbol = -(node + 1);
    if (symbol == kEnd) return;
    rle.put(uint8_t(symbol));
  }
}

}  // namespace codecs::detail
