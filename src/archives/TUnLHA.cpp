/*
 * Picks the LHA decoder by the member's method name, with a CRC-16 check.
 */
#include "archives/TUnLHA.h"

namespace archives {

bool TUnLHA::Handles(TArcType type) const { return ArcFormatOf(type) == afLHA; }

TUnLHA::TPacked TUnLHA::Locate(TArcStream&, const TArcMember& m) {
  return Packed(codecs::MethodForLha(m.methodName.toLatin1()), codecs::Check::kCrc16, m);
}

}  // namespace archives
