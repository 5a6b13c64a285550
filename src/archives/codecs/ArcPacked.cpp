// ARC method 3: the run-length stage alone.
#include "archives/codecs/ArcRle.h"
#include "archives/codecs/Decoders.h"

namespace codecs::detail {

void DecodeArcPacked(ByteSource& in, Output& out) {
  ArcRleExpander rle(out);
  uint8_t c = 0;
  while (in.tryByte(c)) rle.put(c);
}

}  // namespace codecs::detail
