#pragma once
// The decoder of each method. Each reads the packed bytes from `in` and writes the
// decoded bytes to `out`, throwing the errors of Errors.h. Decoders of methods without an
// end mark stop at out.limit(); Decode checks the final size for every method.
#include "archives/codecs/ByteSource.h"
#include "archives/codecs/Output.h"

namespace codecs::detail {

void DecodeStored(ByteSource& in, Output& out);
void DecodeDeflate(ByteSource& in, Output& out);
void DecodeGzip(ByteSource& in, Output& out);
void DecodeShrink(ByteSource& in, Output& out);
void DecodeReduce(ByteSource& in, Output& out, int factor);
void DecodeImplode(ByteSource& in, Output& out, bool bigDictionary, bool literalTree);
void DecodeLh1(ByteSource& in, Output& out);

// The static-Huffman LZ family (LHA -lh4-/-lh5-, ZOO 2, ARJ 1-3).
struct StaticLzParams {
  int dictionaryBits;  // window of 1 << dictionaryBits bytes
  int positionCodes;   // number of position codes (dictionary bits + 1)
  int positionBits;    // width of the count of position code lengths
};
void DecodeStaticLz(ByteSource& in, Output& out, const StaticLzParams& params);
void DecodeArjFast(ByteSource& in, Output& out);
void DecodeZooLzw(ByteSource& in, Output& out);
void DecodeArcPacked(ByteSource& in, Output& out);
void DecodeArcSqueezed(ByteSource& in, Output& out);
void DecodeArcCrunched(ByteSource& in, Output& out, bool newHash, bool runLength);
void DecodeArcDynamicLzw(ByteSource& in, Output& out, int maxBits, bool runLength);

}  // namespace codecs::detail
