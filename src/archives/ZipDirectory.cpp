// ZIP: the central directory, found through the end record near the end of the file.
#include "archives/ArcDates.h"
#include "archives/ArcErrors.h"
#include "archives/ByteOrder.h"
#include "archives/DirectoryWalk.h"
#include "archives/ZipFormat.h"

#include <zlib.h>

#include "util/Text.h"

namespace archives {

namespace {

constexpr qint64 kEndSearch = 32768;
constexpr int kEndRecord = 22;
constexpr int kCentralHeader = 46;
constexpr int kZip64Locator = 20;
constexpr int kZip64EndRecord = 56;

bool IsSignature(const uchar* p, uchar a, uchar b) {
  return p[0] == 'P' && p[1] == 'K' && p[2] == a && p[3] == b;
}

struct EndRecord {
  qint64 pos = -1;
  qint64 centralOffset = 0;
  qint64 entries = 0;  // central directory entries the record declares
};

// The end record nearest the end of the file within the last 32 KB; its archive comment.
EndRecord FindEndRecord(TWalk& w) {
  TArcStream& f = w.file;
  qint64 n = qMin(kEndSearch, f.Size() - 1);
  if (n < kEndRecord) throw EArchiveError(aeHeaderIdError, f.Path());
  qint64 base = f.Size() - n;
  QByteArray tail = f.ReadBytes(base, n);
  const uchar* t = reinterpret_cast<const uchar*>(tail.constData());
  for (qint64 i = n - kEndRecord; i >= 1; --i) {
    if (!IsSignature(t + i, 5, 6)) continue;
    EndRecord r;
    r.pos = base + i;
    r.centralOffset = Le32(t + i + 16);
    r.entries = Le16(t + i + 10);
    int commentLength = Le16(t + i + 20);
    if (commentLength) {
      w.comment.text = f.ReadBytes(r.pos + kEndRecord, commentLength);
      w.comment.present = true;
    }
    // ZIP64: a locator right in front of the end record points at the 64-bit end record.
    if (r.centralOffset == 0xFFFFFFFF && r.pos >= kZip64Locator) {
      uchar loc[kZip64Locator];
      f.Read(r.pos - kZip64Locator, loc, kZip64Locator);
      if (IsSignature(loc, 6, 7)) {
        uchar end64[kZip64EndRecord];
        f.Read(qint64(Le64(loc + 8)), end64, kZip64EndRecord);
        if (!IsSignature(end64, 6, 6)) throw EArchiveError(aeHeaderIdError, f.Path());
        r.centralOffset = qint64(Le64(end64 + 48));
        r.entries = qint64(Le64(end64 + 32) & 0x7FFFFFFFFFFFFFFFull);
      }
    }
    return r;
  }
  throw EArchiveError(aeHeaderIdError, f.Path());
}

// Values the central header marks as 0xFFFFFFFF are in the ZIP64 extra field, in order.
void ApplyZip64(const QByteArray& extra, TArcMember& m, bool wideUnpacked, bool widePacked,
                bool wideOffset) {
  const uchar* p = reinterpret_cast<const uchar*>(extra.constData());
  qsizetype at = 0;
  while (at + 4 <= extra.size()) {
    int id = Le16(p + at), size = Le16(p + at + 2);
    at += 4;
    if (at + size > extra.size()) return;
    if (id == 0x0001) {
      qsizetype f = at, end = at + size;
      auto take = [&](qint64& v) {
        if (f + 8 > end) return;
        v = qint64(Le64(p + f) & 0x7FFFFFFFFFFFFFFFull);
        f += 8;
      };
      if (wideUnpacked) take(m.unpackedSize);
      if (widePacked) take(m.packedSize);
      if (wideOffset) take(m.localHeaderPos);
      return;
    }
    at += size;
  }
}

// The member name as UTF-8. Bit 11 of the flags marks a UTF-8 name; without it DOS and
// Windows tools write the DOS code page (437), and Info-ZIP adds the name in UTF-8 in its
// Unicode Path field (0x7075), which counts while the CRC it records is the stored name's.
QByteArray MemberName(const QByteArray& stored, int flags, const QByteArray& extra) {
  if (flags & 0x0800) return stored;
  const uchar* p = reinterpret_cast<const uchar*>(extra.constData());
  for (qsizetype at = 0; at + 4 <= extra.size();) {
    const int id = Le16(p + at), size = Le16(p + at + 2);
    at += 4;
    if (at + size > extra.size()) break;
    if (id == 0x7075 && size > 5 && p[at] == 1) {
      const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(stored.constData()), uInt(stored.size()));
      const QByteArray utf8 = extra.mid(at + 5, size - 5);
      if (Le32(p + at + 1) == crc && util::IsValidUtf8(utf8.constData(), utf8.size())) return utf8;
    }
    at += size;
  }
  return util::DosNameToUtf8(stored);
}

}  // namespace

void WalkZip(TWalk& w) {
  TArcStream& f = w.file;
  EndRecord end = FindEndRecord(w);
  qint64 shift = w.detection.sfxZipStart >= 0 ? w.detection.sfxZipStart : 0;
  qint64 pos = end.centralOffset + shift;
  uchar h[kCentralHeader];
  f.Read(pos, h, kCentralHeader);
  if (!IsSignature(h, 1, 2)) throw EArchiveError(aeHeaderIdError, f.Path());
  qint64 entries = 0;
  while (pos < f.Size()) {
    if (!f.Holds(pos, 4)) break;
    f.Read(pos, h, 4);
    if (!IsSignature(h, 1, 2)) break;
    ++entries;
    f.Read(pos, h, kCentralHeader);
    int nameLength = Le16(h + 28), extraLength = Le16(h + 30), commentLength = Le16(h + 32);
    TArcMember m;
    m.headerPos = pos;
    qint64 at = pos + kCentralHeader + nameLength;
    const QByteArray extra = f.ReadBytes(at, extraLength);
    m.name = MemberName(UpToNul(f.ReadBytes(pos + kCentralHeader, nameLength)), Le16(h + 8), extra);
    m.name.replace('/', '\\');
    quint32 packed = Le32(h + 20), unpacked = Le32(h + 24), local = Le32(h + 42);
    m.packedSize = packed;
    m.unpackedSize = unpacked;
    m.localHeaderPos = local;
    if (packed == 0xFFFFFFFF || unpacked == 0xFFFFFFFF || local == 0xFFFFFFFF)
      ApplyZip64(extra, m, unpacked == 0xFFFFFFFF, packed == 0xFFFFFFFF, local == 0xFFFFFFFF);
    m.localHeaderPos += shift;
    at += extraLength;
    if (commentLength) {
      m.comment = f.ReadBytes(at, commentLength);
      m.hasComment = true;
    }
    m.date = TArcDate::FromDos(Le32(h + 12));
    m.crc = Le32(h + 16);
    m.attributes = Le32(h + 38);
    m.method = Le16(h + 10);
    m.flags = Le16(h + 8);
    m.methodName = ZipMethodName(m.method, m.flags);
    m.versionMadeBy = Le16(h + 4);
    m.versionNeeded = Le16(h + 6);
    m.internalAttributes = Le16(h + 36);
    m.encrypted = m.flags & 1;
    // DOS attributes mark folders even where the name has no final slash.
    m.directory = m.name.endsWith('\\') || (m.attributes & 0x10);
    if (!w.Emit(m)) return;
    pos = at + commentLength;
  }
  // A directory that breaks off before the entries its end record declares is damaged
  // (members passed over by the visitor count: an extraction may select none of them).
  // (Archives of 65536 entries and more without ZIP64 declare the count cut to 16 bits.)
  if (entries == 0 || entries < end.entries) throw EArchiveError(aeBadFileHeader, f.Path());
}

}  // namespace archives
