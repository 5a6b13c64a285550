// ARC and PAK: a chain of headers marked 1A, each followed by its packed data; method 0
// ends the archive. Names are DOS names, in the DOS code page.
#include "archives/ArcDates.h"
#include "archives/ArcErrors.h"
#include "archives/ArcFormat.h"
#include "archives/ByteOrder.h"
#include "archives/DirectoryWalk.h"
#include "util/Text.h"

namespace archives {

namespace {
constexpr int kHeader = 29;
// Method 1, the oldest stored form, has no separate unpacked size.
constexpr int kOldHeader = 25;
}  // namespace

void WalkArc(TWalk& w) {
  TArcStream& f = w.file;
  qint64 pos = w.Start();
  for (;;) {
    if (pos == f.Size()) return;  // some writers leave out the end marker
    uchar h[kHeader] = {};
    f.Read(pos, h, 2);
    if (h[0] != 0x1A) throw EArchiveError(aeHeaderIdError, f.Path());
    int method = h[1];
    if (method == 0) return;
    int headerSize = method == 1 ? kOldHeader : kHeader;
    f.Read(pos, h, headerSize);
    TArcMember m;
    m.headerPos = pos;
    m.dataPos = pos + headerSize;
    m.name = util::DosNameToUtf8(UpToNul(reinterpret_cast<const char*>(h + 2), 13));
    m.packedSize = Le32(h + 15);
    m.date = TArcDate::FromDos(Le16(h + 19), Le16(h + 21));
    m.crc = Le16(h + 23);
    m.unpackedSize = method == 1 ? m.packedSize : qint64(Le32(h + 25));
    m.attributes = 0x20;
    m.method = method;
    m.methodName = ArcMethodName(method);
    pos = m.dataPos + m.packedSize;
    if (!w.Emit(m)) return;
  }
}

}  // namespace archives
