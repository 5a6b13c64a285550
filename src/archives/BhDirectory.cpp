// BH (BlakHole): headers of 37 fixed bytes and the name, each followed by its data.
#include "archives/ArcDates.h"
#include "archives/ArcErrors.h"
#include "archives/ByteOrder.h"
#include "archives/DirectoryWalk.h"

namespace archives {

namespace {
constexpr int kHeader = 37;
}  // namespace

void WalkBh(TWalk& w) {
  TArcStream& f = w.file;
  qint64 pos = w.Start();
  while (pos < f.Size()) {
    uchar h[kHeader];
    f.Read(pos, h, kHeader);
    int headerSize = Le16(h + 4);
    // A different signature or a zero header size ends the listing quietly, and the members handed
    // on so far stand.
    if (h[0] != 0x42 || h[1] != 0x48 || h[2] != 5 || h[3] != 7 || headerSize == 0) return;
    int nameLength = Le16(h + 33);
    // The size must cover the fixed part and the name, so a 12-byte name needs at least 49. A
    // larger size is accepted, and dataPos then skips the extra bytes.
    if (headerSize < kHeader + nameLength) throw EArchiveError(aeBadFileHeader, f.Path());
    TArcMember m;
    m.headerPos = pos;
    m.dataPos = pos + headerSize;
    m.name = UpToNul(f.ReadBytes(pos + kHeader, nameLength));
    m.name.replace('/', '\\');
    m.method = h[10];
    m.methodName = m.method == 0   ? QStringLiteral("Stored")
                   : m.method == 8 ? QStringLiteral("Deflated")
                                   : QStringLiteral("Method %1").arg(m.method);
    m.date = TArcDate::FromDos(Le32(h + 11));
    m.packedSize = Le32(h + 15);
    m.unpackedSize = Le32(h + 19);
    m.crc = Le32(h + 23);
    m.attributes = Le16(h + 27);
    m.directory = m.attributes & 0x10;
    // Worked out before Emit, because the visitor gets the member by non-const reference. A header
    // at 0 of size 49 with 100 packed bytes puts the next one at 149.
    pos = m.dataPos + m.packedSize;
    if (!w.Emit(m)) return;
  }
}

}  // namespace archives
