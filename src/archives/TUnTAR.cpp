#include "archives/TUnTAR.h"

namespace archives {

bool TUnTAR::Handles(TArcType type) const { return ArcFormatOf(type) == afTAR; }

TUnTAR::TPacked TUnTAR::Locate(TArcStream&, const TArcMember& m) {
  // TAR keeps no checksum of the data; its headers' checksums were checked while walking.
  return Packed(codecs::Method::kStored, codecs::Check::kNone, m);
}

}  // namespace archives
