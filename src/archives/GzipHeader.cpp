/*
 * Steps through a GZIP header, whose optional fields have no fixed offsets, to find where the
 * compressed data starts. Each field present moves the position on, so they must be taken in the
 * order extra, name, comment, header CRC.
 */
#include "archives/GzipHeader.h"

#include "archives/ArcErrors.h"
#include "archives/ArcStream.h"
#include "archives/ByteOrder.h"

namespace archives {

namespace {

constexpr qint64 kMaxText = 64 * 1024;

// A NUL-terminated field at `pos`, at most kMaxText bytes; `pos` moves past it.
QByteArray ReadText(TArcStream& f, qint64& pos) {
  QByteArray chunk = f.ReadBytes(pos, qMin(kMaxText, f.Size() - pos));
  qsizetype end = chunk.indexOf('\0');
  if (end < 0) throw EArchiveError(aeBadFileHeader, f.Path());
  pos += end + 1;
  return chunk.left(end);
}

}  // namespace

TGzipHeader ReadGzipHeader(TArcStream& f, qint64 pos) {
  uchar h[10];
  f.Read(pos, h, 10);
  if (h[0] != 0x1F || h[1] != 0x8B) throw EArchiveError(aeHeaderIdError, f.Path());
  TGzipHeader g;
  g.method = h[2];
  g.flags = h[3];
  g.mtime = Le32(h + 4);
  qint64 at = pos + 10;
  if (g.flags & kGzipExtra) {
    uchar x[2];
    f.Read(at, x, 2);
    // An extra field of 6 bytes at 10 moves the position to 18.
    at += 2 + Le16(x);
  }
  if (g.flags & kGzipName) g.name = ReadText(f, at);
  // Read only to get past it; the text is dropped.
  if (g.flags & kGzipComment) ReadText(f, at);
  if (g.flags & kGzipHeaderCrc) at += 2;
  // The extra field and CRC are skipped unread, so the position may have passed the end.
  if (at > f.Size()) throw EArchiveError(aeReadError, f.Path());
  g.dataPos = at;
  return g;
}

}  // namespace archives
