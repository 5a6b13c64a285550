/*
 * Lets the walker decode ARJ members by their method number and verify a CRC-32.
 */
#include "archives/TUnARJ.h"

namespace archives {

bool TUnARJ::Handles(TArcType type) const { return ArcFormatOf(type) == afARJ; }

TUnARJ::TPacked TUnARJ::Locate(TArcStream&, const TArcMember& m) {
  return Packed(codecs::MethodForArj(m.method), codecs::Check::kCrc32, m);
}

}  // namespace archives
