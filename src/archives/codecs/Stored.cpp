/*
 * Copies input to output unchanged, piece by piece, until fill() returns false.
 */
#include "archives/codecs/Decoders.h"

namespace codecs::detail {

void DecodeStored(ByteSource& in, Output& out) {
  while (in.fill()) {
    out.write(in.data(), size_t(in.available()));
    in.consume(in.available());
  }
}

}  // namespace codecs::detail
