// HA: after the 4-byte archive header, one header per member (17 fixed bytes, the path
// and the name, machine-specific data), each followed by its packed data. Names are in the
// DOS code page, as HA for DOS wrote them.
#include "archives/ArcDates.h"
#include "archives/ArcErrors.h"
#include "archives/ByteOrder.h"
#include "archives/DirectoryWalk.h"
#include "util/Text.h"

namespace archives {

namespace {

constexpr int kHeader = 17;
constexpr qint64 kMaxHeaderTail = 8 * 1024;
enum : int { kMethodCopy = 0, kMethodAsc = 1, kMethodHsc = 2, kMethodDirectory = 14 };

QString HaMethodName(int method) {
  switch (method) {
    case kMethodCopy:
      return QStringLiteral("CPY");
    case kMethodAsc:
      return QStringLiteral("ASC");
    case kMethodHsc:
      return QStringLiteral("HSC");
    case kMethodDirectory:
      return QStringLiteral("DIR");
    default:
      return QStringLiteral("Method %1").arg(method);
  }
}

}  // namespace

void WalkHa(TWalk& w) {
  TArcStream& f = w.file;
  qint64 pos = w.Start() + 4;
  while (pos < f.Size()) {
    uchar h[kHeader];
    f.Read(pos, h, kHeader);
    QByteArray tail = f.ReadBytes(pos + kHeader, qMin(kMaxHeaderTail, f.Size() - pos - kHeader));
    qsizetype at = 0;
    QByteArray path = TakeCString(tail, at, f.Path());
    QByteArray name = TakeCString(tail, at, f.Path());
    if (at >= tail.size()) throw EArchiveError(aeBadFileHeader, f.Path());
    int machineInfo = uchar(tail[at]);
    TArcMember m;
    m.headerPos = pos;
    m.dataPos = pos + kHeader + at + 1 + machineInfo;
    // Paths keep 0xFF between their folders and end with one.
    path.replace('\xFF', '\\');
    path.replace('/', '\\');
    m.name = util::DosNameToUtf8(path + name);
    m.method = h[0] & 0x0F;
    m.versionNeeded = h[0] >> 4;
    m.methodName = HaMethodName(m.method);
    m.packedSize = Le32(h + 1);
    m.unpackedSize = Le32(h + 5);
    m.crc = Le32(h + 9);
    m.date = TArcDate::FromUnix(Le32(h + 13));
    m.directory = m.method == kMethodDirectory;
    m.attributes = m.directory ? 0x10 : 0x20;
    pos = m.dataPos + m.packedSize;
    if (!w.Emit(m)) return;
  }
}

}  // namespace archives
