#include "archives/TUnGZIP.h"

#include "archives/ArcStream.h"

namespace archives {

bool TUnGZIP::Handles(TArcType type) const { return type == atGZip; }

TUnGZIP::TPacked TUnGZIP::Locate(TArcStream& file, const TArcMember& m) {
  // The whole file: every member of a concatenated GZIP file, each trailer checked.
  if (m.method != 8) throw EArchiveError(aeUnknownMethod, file.Path());
  if (m.encrypted) throw EArchiveError(aePasswordProtected, file.Path());
  TPacked p;
  p.params.method = codecs::Method::kGzip;
  p.pos = m.headerPos;
  p.size = file.Size() - m.headerPos;
  return p;
}

}  // namespace archives
