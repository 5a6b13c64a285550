#include "archives/TUnZIP.h"

#include "archives/ArcStream.h"
#include "archives/ByteOrder.h"

namespace {
constexpr int kLocalHeader = 30;
}  // namespace

namespace archives {

bool TUnZIP::Handles(TArcType type) const { return ArcFormatOf(type) == afZIP; }

TUnZIP::TPacked TUnZIP::Locate(TArcStream& file, const TArcMember& m) {
  // The data follows the member's local header, whose name and extra field may differ
  // in length from the central directory's.
  uchar h[kLocalHeader];
  file.Read(m.localHeaderPos, h, kLocalHeader);
  if (h[0] != 'P' || h[1] != 'K' || h[2] != 3 || h[3] != 4)
    throw EArchiveError(aeHeaderIdError, file.Path());
  TPacked p = Packed(codecs::MethodForZip(m.method), codecs::Check::kCrc32, m);
  p.params.zipFlags = quint16(m.flags);
  p.pos = m.localHeaderPos + kLocalHeader + Le16(h + 26) + Le16(h + 28);
  return p;
}

}  // namespace archives
