// GZIP and the other one-file formats marked 1F (compress, pack, SCO): one member.
#include <QFile>
#include <QFileInfo>

#include "archives/ArcDates.h"
#include "archives/ArcErrors.h"
#include "archives/ByteOrder.h"
#include "archives/DirectoryWalk.h"
#include "archives/GzipHeader.h"

namespace archives {

namespace {

// DOS attributes of the archive file as this system knows them: read-only when the owner
// cannot write it, hidden when its name starts with a dot.
qint64 FileAttributes(const QFileInfo& info) {
  qint64 attributes = 0;
  if (!(info.permissions() & QFile::WriteOwner)) attributes |= 0x01;
  if (info.fileName().startsWith(u'.')) attributes |= 0x02;
  return attributes;
}

}  // namespace

void WalkGzip(TWalk& w) {
  TArcStream& f = w.file;
  QFileInfo info(f.Path());
  TArcMember m;
  m.headerPos = w.Start();
  m.attributes = FileAttributes(info);
  m.date = TArcDate::FromDateTime(w.detection.fileDate);
  uchar sig[2];
  f.Read(m.headerPos, sig, 2);
  if (sig[1] == 0x8B) {
    TGzipHeader h = ReadGzipHeader(f, m.headerPos);
    m.name = h.name;
    m.method = h.method;
    m.methodName =
        h.method == 8 ? QStringLiteral("Deflated") : QStringLiteral("Method %1").arg(h.method);
    m.encrypted = h.flags & kGzipEncrypted;
    if (h.mtime) m.date = TArcDate::FromUnix(h.mtime);
    m.dataPos = h.dataPos;
    uchar trailer[8];
    f.Read(f.Size() - 8, trailer, 8);
    if (f.Size() - 8 < h.dataPos) throw EArchiveError(aeBadFileHeader, f.Path());
    m.crc = Le32(trailer);
    m.unpackedSize = Le32(trailer + 4);
    m.packedSize = f.Size() - 8 - h.dataPos;
  } else {
    m.packedSize = m.unpackedSize = f.Size();
    m.method = sig[1];
    m.methodName = sig[1] == 0x9D ? QStringLiteral("Compress") : QStringLiteral("Packed");
  }
  if (m.name.isEmpty()) m.name = QFile::encodeName(info.completeBaseName());
  m.name.replace('/', '\\');
  w.Emit(m);
}

}  // namespace archives
