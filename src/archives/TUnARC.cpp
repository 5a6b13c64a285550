/*
 * Ties the walker to ARC archives by choosing each member's decoder and a CRC-16 check.
 */
#include "archives/TUnARC.h"

namespace archives {

bool TUnARC::Handles(TArcType type) const { return ArcFormatOf(type) == afARC; }

TUnARC::TPacked TUnARC::Locate(TArcStream&, const TArcMember& m) {
  return Packed(codecs::MethodForArc(m.method), codecs::Check::kCrc16, m);
}

}  // namespace archives
