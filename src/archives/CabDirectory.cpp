// CAB: the cabinet header and its file entries; a cabinet that names a next cabinet of
// its set hands on to that file.
#include "archives/ArcDates.h"
#include "archives/ArcErrors.h"
#include "archives/ByteOrder.h"
#include "archives/DirectoryWalk.h"

namespace archives {

namespace {

constexpr int kHeader = 36;
constexpr int kFileEntry = 16;
constexpr qint64 kMaxName = 257;  // 256 bytes and the NUL
enum : int { kPrevCabinet = 1, kNextCabinet = 2, kReservePresent = 4 };

// A NUL-terminated name at `pos`; `pos` moves past it.
QByteArray ReadName(TArcStream& f, qint64& pos) {
  QByteArray block = f.ReadBytes(pos, qMin(kMaxName, f.Size() - pos));
  qsizetype at = 0;
  QByteArray name = TakeCString(block, at, f.Path());
  pos += at;
  return name;
}

}  // namespace

void WalkCab(TWalk& w) {
  TArcStream& f = w.file;
  qint64 start = w.Start();
  for (;;) {
    uchar h[kHeader];
    f.Read(start, h, kHeader);
    if (h[0] != 'M' || h[1] != 'S' || h[2] != 'C' || h[3] != 'F')
      throw EArchiveError(aeHeaderIdError, f.Path());
    qint64 filesAt = start + Le32(h + 16);
    int files = Le16(h + 28), flags = Le16(h + 30);
    qint64 at = start + kHeader;
    if (flags & kReservePresent) {
      uchar r[4];
      f.Read(at, r, 4);
      at += 4 + Le16(r);
    }
    QByteArray next;
    if (flags & kPrevCabinet) {
      ReadName(f, at);
      ReadName(f, at);
    }
    if (flags & kNextCabinet) next = ReadName(f, at);
    qint64 pos = filesAt;
    for (int i = 0; i < files; ++i) {
      uchar e[kFileEntry];
      f.Read(pos, e, kFileEntry);
      TArcMember m;
      m.headerPos = pos;
      pos += kFileEntry;
      m.name = ReadName(f, pos);
      m.name.replace('/', '\\');
      m.packedSize = m.unpackedSize = Le32(e);
      m.date = TArcDate::FromDos(Le16(e + 10), Le16(e + 12));
      // The two high bits say "run after extraction" and "name is UTF-8", no attributes.
      m.attributes = Le16(e + 14) & 0x3F;
      m.methodName = QStringLiteral("Cabinet");
      if (!w.Emit(m)) return;
    }
    if (next.isEmpty()) return;
    w.OpenNextVolume(QString::fromLocal8Bit(next));
    start = 0;
  }
}

}  // namespace archives
