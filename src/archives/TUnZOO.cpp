/*
 * Matches ZOO members to their decoder and a CRC-16 check.
 */
#include "archives/TUnZOO.h"

namespace archives {

bool TUnZOO::Handles(TArcType type) const { return ArcFormatOf(type) == afZOO; }

// The directory walk already made dataPos absolute, so no header is read.
TUnZOO::TPacked TUnZOO::Locate(TArcStream&, const TArcMember& m) {
  return Packed(codecs::MethodForZoo(m.method), codecs::Check::kCrc16, m);
}

}  // namespace archives
