#include "archives/TypeDetection.h"

#include <QFileInfo>

#include "archives/ArcDates.h"
#include "archives/ArcErrors.h"
#include "archives/ArcStream.h"
#include "archives/ByteOrder.h"
#include "archives/PeResources.h"
#include "archives/TarHeader.h"

namespace archives {

namespace {

constexpr qint64 kArcExeDataStart = 7717;

TArcType Pick(bool insideExe, TArcType plain, TArcType sfx) { return insideExe ? sfx : plain; }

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

TArcType SignatureType(const uchar b[4], bool insideExe, qint64& dataStart) {
  if (b[0] == 'P' && b[1] == 'K') return Pick(insideExe, atZIP, atZipExe);
  if (b[0] == 'M' && b[1] == 'S' && b[2] == 'C' && b[3] == 'F') return Pick(insideExe, atCAB, atNA);
  if (b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == 0x50)
    return Pick(insideExe, atZip250, atZip250Exe);
  if (b[0] == 0x42 && b[1] == 0x48 && b[2] == 5 && b[3] == 7) return Pick(insideExe, atBH, atBHExe);
  if (b[0] == 'H' && b[1] == 'A') return Pick(insideExe, atHA, atNA);
  if (b[0] == 0x1F &&
      (b[1] == 0x8B || b[1] == 0x9D || b[1] == 0x9E || b[1] == 0x1E || b[1] == 0xA0))
    return Pick(insideExe, atGZip, atNA);
  if (b[0] == 0x60 && b[1] == 0xEA) return Pick(insideExe, atARJ, atArjExe);
  if (b[0] == 'Z' && b[1] == 'O') return Pick(insideExe, atZOO, atNA);
  if (b[2] == '-' && b[3] == 'l') return Pick(insideExe, atLHA, atLhaExe);
  if (b[0] == 'R' && b[1] == 'a') return Pick(insideExe, atRAR, atRarExe);
  // ARC and PAK start with a header whose second byte is the first member's method:
  // 1 to 9 are the ARC methods, 10 and 11 those only PAK writes.
  if (b[0] == 0x1A && (b[1] == 0x0A || b[1] == 0x0B)) return Pick(insideExe, atPAK, atPakExe);
  if (b[0] == 0x1A && b[1] >= 0x01 && b[1] <= 0x09) return Pick(insideExe, atARC, atArcExe);
  if (b[0] == 0xB7 && (b[1] == 0x92 || b[1] == 0xDF)) {
    dataStart = kArcExeDataStart;
    return atArcExe;
  }
  return atUnknown;
}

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
    if (first[0] == 'M' && first[1] == 'Z') {
      d.type = FromExecutable(file, first, d);
    } else {
      d.type = SignatureType(first, false, d.dataStart);
      if (d.type == atUnknown || d.type == atGZip) d.type = LibArchiveType(file, d.type);
    }
    if (d.type == atUnknown && d.fileSize > 512 &&
        info.suffix().compare("tar", Qt::CaseInsensitive) == 0) {
      qint64 start = FirstTarHeader(file);
      if (start >= 0) {
        d.type = atTAR;
        d.dataStart = start + 1;
      }
    }
  } catch (const EArchiveError&) {
    d.type = atFileError;
  }
  return d;
}

}  // namespace archives
