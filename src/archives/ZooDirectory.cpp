// ZOO: the archive header points at the first directory entry; each entry points at the
// next one and at its member's data. Deleted entries stay in the chain and are passed
// over.
#include "archives/ArcDates.h"
#include "archives/ArcErrors.h"
#include "archives/ByteOrder.h"
#include "archives/DirectoryWalk.h"
#include "util/Text.h"

namespace archives {

namespace {

constexpr int kArchiveHeader = 42;
constexpr int kEntry = 58;
constexpr int kFixedEntry = 51;  // entries of type 1 end after the short name
constexpr int kSystemUnix = 0;   // the system id of names made on Unix
constexpr quint32 kZooTag = 0xFDC4A7DC;

QString ZooMethodName(int method) {
  switch (method) {
    case 0:
      return QStringLiteral("Stored");
    case 1:
      return QStringLiteral("LZW");
    case 2:
      return QStringLiteral("LZH");
    default:
      return QStringLiteral("Method %1").arg(method);
  }
}

}  // namespace

void WalkZoo(TWalk& w) {
  TArcStream& f = w.file;
  qint64 start = w.Start();
  uchar a[kArchiveHeader] = {};
  f.Read(start, a, 34);
  if (Le32(a + 20) != kZooTag) throw EArchiveError(aeHeaderIdError, f.Path());
  quint32 first = Le32(a + 24);
  if (quint32(first + Le32(a + 28)) != 0) throw EArchiveError(aeBadFileHeader, f.Path());
  // Archives of version 2 keep the archive comment's place in the header.
  if (first >= kArchiveHeader && f.Holds(start, kArchiveHeader)) {
    f.Read(start, a, kArchiveHeader);
    qint64 commentPos = Le32(a + 35);
    int commentLength = Le16(a + 39);
    if (commentPos > 0 && commentLength > 0) {
      w.comment.text = f.ReadBytes(start + commentPos, commentLength);
      w.comment.present = true;
    }
  }
  qint64 pos = start + first;
  for (;;) {
    uchar e[kEntry] = {};
    qint64 length = qMin<qint64>(kEntry, f.Size() - pos);
    f.Read(pos, e, length < kFixedEntry ? kFixedEntry : length);
    if (Le32(e) != kZooTag) throw EArchiveError(aeHeaderIdError, f.Path());
    int entryType = e[4];
    qint64 next = Le32(e + 6);
    TArcMember m;
    m.headerPos = pos;
    m.method = e[5];
    m.methodName = ZooMethodName(m.method);
    m.dataPos = start + Le32(e + 10);
    m.date = TArcDate::FromDos(Le16(e + 14), Le16(e + 16));
    m.crc = Le16(e + 18);
    m.unpackedSize = Le32(e + 20);
    m.packedSize = Le32(e + 24);
    m.versionNeeded = e[28] * 10 + e[29];
    bool deleted = e[30];
    m.name = UpToNul(reinterpret_cast<const char*>(e + 38), 13);
    qint64 commentPos = Le32(e + 32);
    int commentLength = Le16(e + 36);
    if (commentPos > 0 && commentLength > 0) {
      m.comment = f.ReadBytes(start + commentPos, commentLength);
      m.hasComment = true;
    }
    // Zoo's own names are DOS names; the variable part may tell that Unix made them.
    bool unixNames = false;
    int varLength = entryType == 2 ? Le16(e + 51) : 0;
    if (varLength >= 2) {
      // The variable part: name length, folder length, long name, folder.
      QByteArray var = f.ReadBytes(pos + 56, varLength);
      int nameLength = uchar(var[0]), dirLength = uchar(var[1]);
      if (2 + nameLength + dirLength > varLength) throw EArchiveError(aeBadFileHeader, f.Path());
      QByteArray dir = UpToNul(var.mid(2 + nameLength, dirLength));
      const int systemAt = 2 + nameLength + dirLength;
      unixNames = systemAt + 2 <= varLength &&
                  Le16(reinterpret_cast<const uchar*>(var.constData()) + systemAt) == kSystemUnix;
      if (!dir.isEmpty()) {
        dir.replace('/', '\\');
        if (!dir.endsWith('\\')) dir += '\\';
        m.name = dir + m.name;
      }
    }
    if (!unixNames) m.name = util::DosNameToUtf8(m.name);
    m.attributes = 0x20;
    if (!deleted && !w.Emit(m)) return;
    if (next < 1) return;
    if (start + next <= pos) throw EArchiveError(aeBadFileHeader, f.Path());
    pos = start + next;
  }
}

}  // namespace archives
