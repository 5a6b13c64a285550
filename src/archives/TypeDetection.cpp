#include "archives/TypeDetection.h"

#include <QFileInfo>

#include "archives/ArcDates.h"
#include "archives/ArcErrors.h"
#include "archives/ArcFormats.h"
#include "archives/ArcStream.h"
#include "archives/ByteOrder.h"
#include "archives/PeResources.h"

namespace archives {

namespace {

// The ladder's signature tests on four bytes of an archive, plain or inside an executable.
TArcType SignatureType(const uchar b[4], bool insideExe, qint64& dataStart) {
  for (const TArcFormatRow& row : ArcFormatRows()) {
    if (!row.signature) continue;
    const TArcType t = row.signature(b, insideExe, dataStart);
    if (t != atUnknown) return t;
  }
  return atUnknown;
}

// The whole ladder on a plain file: its first four bytes (`first`), or its contents.
// `signatures` false: the file is an executable, whose start is no archive's signature.
TArcType PlainFileType(TArcStream& file, const uchar* first, bool signatures,
                       qint64& dataStart) {
  for (const TArcFormatRow& row : ArcFormatRows()) {
    TArcType t = atUnknown;
    if (row.signature && signatures) t = row.signature(first, false, dataStart);
    if (row.contents) t = row.contents(file, dataStart);
    if (t != atUnknown) return t;
  }
  return atUnknown;
}

// Four bytes at `pos` through the signature test; atUnknown when the file has no four
// bytes there.
TArcType SignatureAt(TArcStream& file, qint64 pos, qint64& dataStart) {
  uchar b[4];
  if (!file.Holds(pos, 4)) return atUnknown;
  file.Read(pos, b, 4);
  return SignatureType(b, true, dataStart);
}

bool IsDecimal(const QString& s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// The string resources 1 to 4 of an executable stub may name the archive's offset (each
// read as the old resource loader did, into a buffer of five characters).
TArcType FromStringResources(TArcStream& file, TArcDetection& d) {
  const QStringList strings = ReadPeStrings(file, 1, 4);
  for (const QString& full : strings) {
    QString s = full.left(5);
    if (!IsDecimal(s)) break;
    qint64 offset = s.toLongLong();
    if (offset >= d.fileSize) break;
    qint64 start = offset + 1;
    TArcType t = SignatureAt(file, offset, start);
    if (t == atUnknown) continue;
    if (t != atNA) {
      d.dataStart = start;
      if (ArcFormatOf(t) == afZIP) d.sfxZipStart = offset;
    }
    return t;
  }
  return atUnknown;
}

// The end of the DOS image the MZ header describes; archivers append their data there.
TArcType FromImageEnd(TArcStream& file, const uchar* mz, TArcDetection& d) {
  qint64 lastPage = Le16(mz + 2), pages = Le16(mz + 4);
  // A last-page count of 0 means the last page is full.
  qint64 end = lastPage == 0 ? pages * 512 : (pages - 1) * 512 + lastPage;
  if (end <= 0 || !file.Holds(end, 4)) return atUnknown;
  uchar b[4];
  file.Read(end, b, 4);
  if (b[2] == 0x60 && b[3] == 0xEA) end += 2;
  d.dataStart = end + 1;
  TArcType t = SignatureAt(file, end, d.dataStart);
  if (t == atUnknown || t == atNA) d.dataStart = 1;
  return t;
}

// An executable whose end is a ZIP end record (no archive comment) pointing at a real
// central directory.
TArcType FromZipEndRecord(TArcStream& file, TArcDetection& d) {
  constexpr qint64 kSearch = 23;
  if (d.fileSize < 22) return atUnknown;
  qint64 from = qMax<qint64>(0, d.fileSize - kSearch);
  uchar tail[kSearch];
  qint64 n = d.fileSize - from;
  file.Read(from, tail, n);
  for (qint64 i = n - 22; i >= 0; --i) {
    if (tail[i] != 'P' || tail[i + 1] != 'K' || tail[i + 2] != 5 || tail[i + 3] != 6) continue;
    qint64 central = Le32(tail + i + 16);
    uchar h[46];
    if (!file.Holds(central, 46)) return atUnknown;
    file.Read(central, h, 46);
    if (h[0] != 'P' || h[1] != 'K' || h[2] != 1 || h[3] != 2) return atUnknown;
    d.dataStart = qint64(Le32(h + 42)) + 1;
    return atZipExe;
  }
  return atUnknown;
}

TArcType FromExecutable(TArcStream& file, const uchar* first, TArcDetection& d) {
  uchar mz[6];
  std::copy(first, first + 6, mz);
  TArcType t = FromStringResources(file, d);
  if (t == atUnknown) t = FromImageEnd(file, mz, d);
  if (t == atUnknown) t = FromZipEndRecord(file, d);
  return t == atNA ? atUnknown : t;
}

}  // namespace

TArcDetection DetectArchiveType(const QString& path) {
  TArcDetection d;
  QFileInfo info(path);
  if (!info.exists()) return d;
  TArcStream file;
  if (!info.isFile() || !file.Open(path)) {
    d.type = atFileError;
    return d;
  }
  d.fileSize = file.Size();
  d.fileDate = info.lastModified();
  if (!d.fileDate.isValid()) d.fileDate = TArcDate().ToDateTime();
  d.dataStart = 1;
  try {
    uchar first[6] = {};
    if (d.fileSize > 5) file.Read(0, first, 6);
    const bool executable = first[0] == 'M' && first[1] == 'Z';
    d.type = executable ? FromExecutable(file, first, d) : atUnknown;
    if (d.type == atUnknown) d.type = PlainFileType(file, first, !executable, d.dataStart);
  } catch (const EArchiveError&) {
    d.type = atFileError;
  }
  return d;
}

}  // namespace archives
