// ARJ: a main header, then one header per file, each followed by its packed data; a
// header of size 0 ends the archive. Files continued into the next volume are followed
// into the set's next file.
#include "archives/ArcDates.h"
#include "archives/ArcErrors.h"
#include "archives/ByteOrder.h"
#include "archives/DirectoryWalk.h"
#include "archives/VolumeFiles.h"
#include "util/Text.h"

namespace archives {

namespace {

constexpr int kMaxBasicHeader = 2600;
constexpr int kMinFirstHeader = 30;
constexpr int kMaxExtendedHeaders = 64;

enum : int {
  kFlagGarbled = 0x01,
  kFlagVolume = 0x04,   // continues in the next volume
  kFlagExtFile = 0x08,  // continued from the previous volume
};
enum : int { kTypeDirectory = 3, kTypeVolumeLabel = 4, kTypeChapter = 5 };
enum : int {
  kHostDos = 0,
  kHostUnix = 2,
  kHostOs2 = 5,
  kHostNext = 8,
  kHostWin95 = 10,
  kHostWin32 = 11
};

// ARJ for DOS, OS/2 and Windows writes names in the DOS code page; on other hosts a name
// is the host's own bytes.
QByteArray MemberName(const QByteArray& stored, int host) {
  const bool dos = host == kHostDos || host == kHostOs2 || host == kHostWin95 || host == kHostWin32;
  return dos ? util::DosNameToUtf8(stored) : stored;
}

struct ArjHeader {
  qint64 pos = 0;
  QByteArray first;  // the fixed part, from the size byte on
  QByteArray name;
  QByteArray comment;
  qint64 dataPos = 0;
  bool end = false;
};

// One basic header at `pos` with its extended headers.
ArjHeader ReadHeader(TArcStream& f, qint64 pos) {
  ArjHeader h;
  h.pos = pos;
  uchar id[4];
  f.Read(pos, id, 4);
  if (id[0] != 0x60 || id[1] != 0xEA) throw EArchiveError(aeHeaderIdError, f.Path());
  int size = Le16(id + 2);
  if (size == 0) {
    h.end = true;
    return h;
  }
  if (size > kMaxBasicHeader) throw EArchiveError(aeBadFileHeader, f.Path());
  QByteArray block = f.ReadBytes(pos + 4, size);
  int firstSize = uchar(block[0]);
  if (firstSize < kMinFirstHeader || firstSize > size)
    throw EArchiveError(aeBadFileHeader, f.Path());
  h.first = block.left(firstSize);
  qsizetype at = firstSize;
  h.name = TakeCString(block, at, f.Path());
  h.comment = TakeCString(block, at, f.Path());
  qint64 next = pos + 4 + size + 4;  // header CRC
  for (int i = 0;; ++i) {
    uchar ext[2];
    f.Read(next, ext, 2);
    next += 2;
    int extSize = Le16(ext);
    if (extSize == 0) break;
    if (i == kMaxExtendedHeaders) throw EArchiveError(aeBadFileHeader, f.Path());
    next += extSize + 4;
  }
  h.dataPos = next;
  return h;
}

}  // namespace

void WalkArj(TWalk& w) {
  TArcStream& f = w.file;
  qint64 pos = w.Start();
  ArjHeader main = ReadHeader(f, pos);
  if (main.end) throw EArchiveError(aeBadFileHeader, f.Path());
  if (!main.comment.isEmpty()) {
    w.comment.text = main.comment;
    w.comment.present = true;
  }
  pos = main.dataPos;
  bool setContinues = uchar(main.first[4]) & kFlagVolume;
  // The file that runs on into the next volume, with the sizes of its parts so far.
  QByteArray splitName;
  qint64 splitPacked = 0, splitUnpacked = 0;
  for (;;) {
    ArjHeader h = ReadHeader(f, pos);
    if (h.end) {
      if (splitName.isEmpty() && !setContinues) return;
      QString next = NextNumberedVolume(f.Path());
      if (next.isEmpty()) throw EArchiveError(aeTooManyVolumes, f.Path());
      w.OpenNextVolume(next);
      ArjHeader volumeMain = ReadHeader(f, 0);
      if (volumeMain.end) throw EArchiveError(aeBadFileHeader, f.Path());
      setContinues = uchar(volumeMain.first[4]) & kFlagVolume;
      pos = volumeMain.dataPos;
      continue;
    }
    const uchar* b = reinterpret_cast<const uchar*>(h.first.constData());
    int flags = b[4], fileType = b[6], host = b[3];
    TArcMember m;
    m.headerPos = h.pos;
    m.dataPos = h.dataPos;
    m.name = MemberName(h.name, host);
    m.name.replace('/', '\\');
    m.comment = h.comment;
    m.hasComment = !h.comment.isEmpty();
    m.method = b[5];
    m.methodName = QStringLiteral("Method %1").arg(m.method);
    m.flags = flags;
    m.versionMadeBy = b[1];
    m.versionNeeded = b[2];
    quint32 stamp = Le32(b + 8);
    // ARJ for Unix stores a Unix time where DOS archivers keep a DOS date and time.
    m.date = host == kHostUnix || host == kHostNext ? TArcDate::FromUnix(stamp)
                                                    : TArcDate::FromDos(stamp);
    m.packedSize = Le32(b + 12);
    m.unpackedSize = Le32(b + 16);
    m.crc = Le32(b + 20);
    m.dataSize = m.packedSize;
    m.dataUnpacked = m.unpackedSize;
    m.encrypted = flags & kFlagGarbled;
    m.directory = fileType == kTypeDirectory;
    m.attributes = m.directory ? 0x10 : 0x20;
    m.continuedFrom = flags & kFlagExtFile;
    m.continuedTo = flags & kFlagVolume;
    if (m.continuedFrom && m.name == splitName) {
      splitPacked += m.packedSize;
      splitUnpacked += m.unpackedSize;
      m.packedSize = splitPacked;
      m.unpackedSize = splitUnpacked;
    } else {
      splitPacked = m.packedSize;
      splitUnpacked = m.unpackedSize;
    }
    splitName = m.continuedTo ? m.name : QByteArray();
    pos = h.dataPos + Le32(b + 12);
    if (fileType == kTypeVolumeLabel || fileType == kTypeChapter) continue;
    if (!w.Emit(m)) return;
  }
}

}  // namespace archives
