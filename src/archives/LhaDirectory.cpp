// LHA and LZH: one header per member, each followed by its packed data; a header size
// of 0 ends the archive. Header levels 0 and 1 keep a DOS date and the name in the fixed
// part; levels 1 to 3 add extended headers (file name, folder name, attributes); levels
// 2 and 3 keep a Unix time. Names are in the DOS code page unless the header's system is
// Unix (levels 1 to 3 name it) or UNLHA32's UTF-16 extended headers give them.
#include "archives/ArcDates.h"
#include "archives/ArcErrors.h"
#include "archives/ByteOrder.h"
#include "archives/DirectoryWalk.h"
#include "util/Text.h"

namespace archives {

namespace {

constexpr int kBase = 22;
constexpr int kMaxExtended = 256;
enum : int {
  kExtFileName = 0x01,
  kExtDirectory = 0x02,
  kExtDosAttributes = 0x40,
  kExtUtf16Name = 0x44,
  kExtUtf16Directory = 0x45,
};
constexpr char kSystemUnix = 'U';

struct Extended {
  QByteArray fileName;
  QByteArray directory;
  QByteArray utf16Name, utf16Directory;  // as UTF-8, folders parted by '\\'
  int attributes = -1;
  qint64 totalSize = 0;
};

// UTF-16LE as UTF-8; U+FFFF and '/' separate folders, as 0xFF does in the other names.
QByteArray FromUtf16Le(const QByteArray& data) {
  QString text;
  for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
    const char16_t unit = char16_t(uchar(data[i]) | uchar(data[i + 1]) << 8);
    text += QChar(unit == 0xFFFF || unit == u'/' ? u'\\' : unit);
  }
  return text.toUtf8();
}

// The chain of extended headers from `pos`, whose first size is `size`; each header ends
// with the size of the next one, in `sizeWidth` bytes. The chain must end inside `limit`.
Extended ReadExtended(TArcStream& f, qint64 pos, qint64 size, int sizeWidth, qint64 limit) {
  Extended x;
  for (int i = 0; size != 0; ++i) {
    if (i == kMaxExtended || size < 1 + sizeWidth || pos + size > limit)
      throw EArchiveError(aeBadFileHeader, f.Path());
    QByteArray h = f.ReadBytes(pos, size);
    const uchar* p = reinterpret_cast<const uchar*>(h.constData());
    QByteArray data = h.mid(1, size - 1 - sizeWidth);
    switch (p[0]) {
      case kExtFileName:
        x.fileName = data;
        break;
      case kExtDirectory:
        x.directory = data;
        break;
      case kExtUtf16Name:
        x.utf16Name = FromUtf16Le(data);
        break;
      case kExtUtf16Directory:
        x.utf16Directory = FromUtf16Le(data);
        break;
      case kExtDosAttributes:
        if (data.size() >= 2) x.attributes = Le16(reinterpret_cast<const uchar*>(data.constData()));
        break;
    }
    x.totalSize += size;
    pos += size;
    size = sizeWidth == 2 ? Le16(p + size - 2) : Le32(p + size - 4);
  }
  return x;
}

QByteArray CleanPath(QByteArray path) {
  path.replace('\xFF', '\\');
  path.replace('/', '\\');
  return path;
}

// A stored name or folder as UTF-8, by the system that wrote it.
QByteArray StoredName(const QByteArray& stored, char system) {
  const QByteArray path = CleanPath(stored);
  return system == kSystemUnix ? path : util::DosNameToUtf8(path);
}

}  // namespace

void WalkLha(TWalk& w) {
  TArcStream& f = w.file;
  qint64 pos = w.Start();
  while (pos < f.Size()) {
    uchar h[kBase + 10] = {};
    f.Read(pos, h, 1);
    if (h[0] == 0) return;
    f.Read(pos, h, kBase);
    int level = h[20];
    TArcMember m;
    m.headerPos = pos;
    m.methodName = QString::fromLatin1(reinterpret_cast<const char*>(h + 2), 5);
    if (h[2] != '-' || h[6] != '-') throw EArchiveError(aeHeaderIdError, f.Path());
    m.method = h[3] == 'l' && h[4] == 'h' && h[5] >= '0' && h[5] <= '9' ? h[5] - '0' : 0;
    m.directory = m.methodName == u"-lhd-";
    qint64 packed = Le32(h + 7);
    m.unpackedSize = Le32(h + 11);
    m.attributes = h[19];
    Extended x;
    char system = 0;  // level 0 names none: DOS
    qint64 next;
    if (level == 0 || level == 1) {
      qint64 headerSize = h[0] + 2;
      int nameLength = h[21];
      if (kBase + nameLength + 2 > headerSize) throw EArchiveError(aeBadFileHeader, f.Path());
      QByteArray block = f.ReadBytes(pos, headerSize);
      const uchar* b = reinterpret_cast<const uchar*>(block.constData());
      m.name = block.mid(kBase, nameLength);
      m.crc = Le16(b + kBase + nameLength);
      m.date = TArcDate::FromDos(Le32(h + 15));
      next = pos + headerSize + packed;
      m.dataPos = pos + headerSize;
      if (level == 1) {
        // The size of the first extended header closes the fixed part; the packed size
        // counts the extended headers too.
        if (kBase + nameLength + 5 > headerSize) throw EArchiveError(aeBadFileHeader, f.Path());
        system = char(b[kBase + nameLength + 2]);
        x = ReadExtended(f, pos + headerSize, Le16(b + headerSize - 2), 2, next);
        m.dataPos += x.totalSize;
      }
      m.packedSize = packed - x.totalSize;
    } else if (level == 2 || level == 3) {
      int width = level == 2 ? 2 : 4;
      f.Read(pos, h, level == 2 ? kBase + 4 : kBase + 10);
      qint64 headerSize = level == 2 ? Le16(h) : Le32(h + 24);
      qint64 first = level == 2 ? kBase + 4 : kBase + 6 + 4;
      if (headerSize < first) throw EArchiveError(aeBadFileHeader, f.Path());
      qint64 firstSize = level == 2 ? Le16(h + 24) : Le32(h + first - 4);
      x = ReadExtended(f, pos + first, firstSize, width, pos + headerSize);
      m.crc = Le16(h + 21);
      system = char(h[23]);
      m.date = TArcDate::FromUnix(Le32(h + 15));
      m.dataPos = pos + headerSize;
      m.packedSize = packed;
      next = m.dataPos + packed;
    } else {
      throw EArchiveError(aeBadFileHeader, f.Path());
    }
    m.name = !x.utf16Name.isEmpty()
                 ? x.utf16Name
                 : StoredName(x.fileName.isEmpty() ? m.name : x.fileName, system);
    QByteArray dir =
        !x.utf16Directory.isEmpty() ? x.utf16Directory : StoredName(x.directory, system);
    if (!dir.isEmpty()) {
      if (!dir.endsWith('\\')) dir += '\\';
      m.name = dir + m.name;
    }
    if (x.attributes >= 0) m.attributes = x.attributes;
    if (m.directory) m.attributes = 0x10;
    if (m.packedSize < 0) throw EArchiveError(aeBadFileHeader, f.Path());
    pos = next;
    if (!w.Emit(m)) return;
  }
}

}  // namespace archives
