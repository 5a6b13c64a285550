// RAR: the blocks of RAR 1.5 to 4.x (7-byte marker) and of RAR 5 (8-byte marker, its
// own block format). File blocks are members; other blocks are passed over by their
// sizes; the end block ends the listing.
#include <QString>
#include <algorithm>
#include <optional>

#include "archives/ArcDates.h"
#include "archives/ArcErrors.h"
#include "archives/ByteOrder.h"
#include "archives/DirectoryWalk.h"
#include "archives/RarNames.h"
#include "archives/VolumeFiles.h"

namespace archives {

namespace {

// Each old-format block starts with these 7 bytes: type at 2, flags at 3, and at 5 the header
// size, which includes the 7 bytes themselves.
constexpr int kBlock = 7;
constexpr int kFileBlock = 32;
constexpr int kCommentBlock = 13;
constexpr int kStoredComment = 0x30;
// These limits keep a damaged size field from asking for a huge buffer.
constexpr qint64 kMaxRar5Header = 2 * 1024 * 1024;
constexpr qint64 kMaxComment = 64 * 1024;

enum : int {
  kTypeMain = 0x73,
  kTypeFile = 0x74,
  kTypeEnd = 0x7B,
  kMainVolume = 0x0001,
  kMainComment = 0x0002,
  kEndNextVolume = 0x0001,
  kMainEncryptedHeaders = 0x0080,
  kFileEncrypted = 0x0004,
  kFileComment = 0x0008,
  kFileDirectory = 0x00E0,
  kFileLarge = 0x0100,
  kFileUnicode = 0x0200,
  kLongBlock = 0x8000,
};
enum : int { kHostMsDos = 0, kHostOs2 = 1, kHostWin32 = 2 };

// DOS attributes for a Unix mode: folder, read-only when the owner cannot write.
qint64 AttributesFromMode(qint64 mode, bool directory) {
  qint64 attributes = directory ? 0x10 : 0x20;
  // A file with mode 0444 gives 0x21: archive plus read-only.
  if (!(mode & 0200)) attributes |= 0x01;
  return attributes;
}

QString RarMethodName(int method) {
  static const char* const kNames[] = {"Store", "Fastest", "Fast", "Normal", "Good", "Best"};
  // The number comes from a byte of the file less 0x30, so it can be negative or above 5; the name
  // then shows the number.
  return method >= 0 && method < 6 ? QString::fromLatin1(kNames[method])
                                   : QStringLiteral("Method %1").arg(method);
}

// An old-style comment block (RAR 1.5 and 2.x) inside a header: its text when stored,
// none when packed.
std::optional<QByteArray> OldComment(const QByteArray& header, qsizetype at) {
  // `at` is where the comment block starts in the header. The block has its own 13-byte head, with
  // its size at 5 and its method at 10, and must end inside the header.
  if (at + kCommentBlock > header.size()) return std::nullopt;
  const uchar* c = reinterpret_cast<const uchar*>(header.constData()) + at;
  qsizetype size = Le16(c + 5);
  if (c[2] != 0x75 || size < kCommentBlock || at + size > header.size() || c[10] != kStoredComment)
    return std::nullopt;
  return header.mid(at + kCommentBlock, size - kCommentBlock);
}

// The next volume of a set opened in place of the current one; its marker checked.
void OpenNextRarVolume(TWalk& w, int markerSize) {
  const QString next = NextRarVolume(w.file.Path());
  if (next.isEmpty()) throw EArchiveError(aeTooManyVolumes, w.file.Path());
  // The new volume takes the place of the old one in w.file, so references to w.file held by the
  // callers read from the new volume afterwards.
  w.OpenNextVolume(next);
  uchar marker[8];
  w.file.Read(0, marker, markerSize);
  static const uchar kMarker[6] = {'R', 'a', 'r', '!', 0x1A, 0x07};
  // Only the six bytes common to both formats are compared; the rest of the marker is read but not
  // checked here.
  if (!std::equal(kMarker, kMarker + 6, marker)) throw EArchiveError(aeHeaderIdError, w.file.Path());
}

// The blocks of one volume from `pos` on; false when the visitor ended the walk.
bool WalkRar4Blocks(TWalk& w, qint64 pos, bool& endSaysNext, bool& lastContinues) {
  TArcStream& f = w.file;
  uchar b[kBlock];
  // Running out of bytes is a normal end, since a volume may have no end block; endSaysNext then
  // keeps the caller's false.
  while (f.Holds(pos, kBlock)) {
    f.Read(pos, b, kBlock);
    int type = b[2];
    int flags = Le16(b + 3);
    int size = Le16(b + 5);
    // A size below the fixed part is damage; a size of 0 could leave `pos` standing still and the
    // loop running forever.
    if (size < kBlock) throw EArchiveError(aeBadFileHeader, f.Path());
    if (type == kTypeEnd) {
      endSaysNext = flags & kEndNextVolume;
      return true;
    }
    if (type != kTypeFile) {
      qint64 added = 0;
      // Such a block is followed by data that its header size does not include: size 20 with 100
      // bytes of data moves `pos` on by 120.
      if (flags & kLongBlock) {
        uchar a[4];
        if (size < kBlock + 4) throw EArchiveError(aeBadFileHeader, f.Path());
        f.Read(pos + kBlock, a, 4);
        added = Le32(a);
      }
      pos += size + added;
      continue;
    }
    if (size < kFileBlock) throw EArchiveError(aeBadFileHeader, f.Path());
    QByteArray header = f.ReadBytes(pos, size);
    const uchar* h = reinterpret_cast<const uchar*>(header.constData());
    TArcMember m;
    m.headerPos = pos;
    qint64 packed = Le32(h + 7), unpacked = Le32(h + 11);
    qsizetype at = kFileBlock;
    // Large files keep the high halves of both sizes at 32 and 36, which moves the name from 32 to
    // 40. A high half of 1 with a low half of 16 means 4 GiB + 16 bytes.
    if (flags & kFileLarge) {
      if (size < kFileBlock + 8) throw EArchiveError(aeBadFileHeader, f.Path());
      packed |= qint64(Le32(h + 32)) << 32;
      unpacked |= qint64(Le32(h + 36)) << 32;
      at += 8;
    }
    int nameLength = Le16(h + 26);
    if (at + nameLength > size) throw EArchiveError(aeBadFileHeader, f.Path());
    QByteArray name = header.mid(at, nameLength);
    at += nameLength;
    m.name = flags & kFileUnicode ? RarUnicodeName(name) : name;
    m.name.replace('/', '\\');
    if (flags & kFileComment) {
      // `at` is now just behind the name, where the comment block starts. A comment that can't be
      // read leaves the member without one and isn't an error.
      if (std::optional<QByteArray> text = OldComment(header, at)) {
        m.comment = *text;
        m.hasComment = true;
      }
    }
    m.packedSize = packed;
    m.unpackedSize = unpacked;
    m.crc = Le32(h + 16);
    m.date = TArcDate::FromDos(Le32(h + 20));
    m.versionNeeded = h[24];
    m.method = h[25] - kStoredComment;
    m.methodName = RarMethodName(m.method);
    m.flags = flags;
    // The three bits together mean a folder; other combinations give a dictionary size, so testing
    // for any one bit would turn files into folders.
    m.directory = (flags & kFileDirectory) == kFileDirectory;
    m.encrypted = flags & kFileEncrypted;
    int host = h[15];
    qint64 attributes = Le32(h + 28);
    // Other hosts are taken to store a Unix mode here, which must be converted.
    bool dosHost = host == kHostMsDos || host == kHostOs2 || host == kHostWin32;
    m.attributes = dosHost ? attributes : AttributesFromMode(attributes, m.directory);
    m.dataPos = pos + size;
    m.continuedFrom = flags & 0x01;
    m.continuedTo = flags & 0x02;
    // Overwritten by each file block, so at the end of the volume it describes the last file.
    lastContinues = m.continuedTo;
    pos += size + packed;
    if (!w.Emit(m)) return false;
  }
  return true;
}

// `pos` is just past the marker. Each pass of the loop handles one volume, which must begin with a
// main block of at least 13 bytes.
void WalkRar4(TWalk& w, qint64 pos) {
  TArcStream& f = w.file;
  uchar b[kBlock];
  for (;;) {
    f.Read(pos, b, kBlock);
    int flags = Le16(b + 3), size = Le16(b + 5);
    if (b[2] != kTypeMain || size < 13) throw EArchiveError(aeHeaderIdError, f.Path());
    // With encrypted headers the blocks that follow can't be parsed, so the walk has to stop
    // before reading them.
    if (flags & kMainEncryptedHeaders) throw EArchiveError(aePasswordProtected, f.Path());
    const bool volume = flags & kMainVolume;
    // Every volume repeats the comment; the first one's is the archive's.
    if ((flags & kMainComment) && size > 13 && !w.comment.present) {
      std::optional<QByteArray> text = OldComment(f.ReadBytes(pos, size), 13);
      w.comment.present = true;
      // A comment that exists but is packed or malformed is still reported as present, with no
      // text.
      w.comment.unreadable = !text;
      if (text) w.comment.text = *text;
    }
    pos += size;
    bool endSaysNext = false, lastContinues = false;
    if (!WalkRar4Blocks(w, pos, endSaysNext, lastContinues)) return;
    // A volume set goes on when the end block says so, or (older volumes without one) a
    // file runs on into the next volume.
    if (!volume || !(endSaysNext || lastContinues)) return;
    OpenNextRarVolume(w, kBlock);
    pos = kBlock;
  }
}

// RAR 5 numbers: 7 bits a byte, low bits first, high bit set on every byte but the last.
class TVintReader {
 public:
  // The reader keeps a reference to `bytes`, not a copy, so the array must outlive it; a temporary
  // must not be passed.
  TVintReader(const QByteArray& bytes, const QString& archive) : bytes_(bytes), archive_(archive) {}
  // The bytes 0x96 0x01 give 0x16 + (1 << 7) = 150. A number may take ten bytes at most; a tenth
  // byte that still has its high bit set is an error.
  quint64 Vint() {
    quint64 v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      uchar c = Byte();
      v |= quint64(c & 0x7F) << shift;
      if (!(c & 0x80)) return v;
    }
    Fail();
  }
  // A vint that is a size or position inside a file.
  qint64 Size() {
    quint64 v = Vint();
    // The limit keeps the value positive as a qint64 and leaves room to add it to a file position.
    if (v > quint64(1) << 62) Fail();
    return qint64(v);
  }
  quint32 U32() {
    Need(4);
    quint32 v = Le32(reinterpret_cast<const uchar*>(bytes_.constData()) + at_);
    at_ += 4;
    return v;
  }
  quint64 U64() {
    // The low half is read in its own statement because C++ does not fix the order in which the
    // operands of | are evaluated.
    quint64 low = U32();
    return low | (quint64(U32()) << 32);
  }
  QByteArray Take(qint64 n) {
    Need(n);
    QByteArray s = bytes_.mid(at_, n);
    at_ += n;
    return s;
  }
  qsizetype At() const { return at_; }
  void Seek(qsizetype at) {
    if (at < 0 || at > bytes_.size()) Fail();
    at_ = at;
  }

 private:
  uchar Byte() {
    Need(1);
    return uchar(bytes_[at_++]);
  }
  void Need(qint64 n) {
    if (n < 0 || at_ + n > bytes_.size()) Fail();
  }
  // Marked noreturn because Vint ends with this call and has no value to return.
  [[noreturn]] void Fail() { throw EArchiveError(aeBadFileHeader, archive_); }

  const QByteArray& bytes_;
  QString archive_;
  qsizetype at_ = 0;
};

// Values repeat because they belong to different fields: block types, block flags, file flags,
// extra record types, hosts, and the flags of the main and end blocks.
enum : int {
  k5Main = 1,
  k5File = 2,
  k5Service = 3,
  k5Encryption = 4,
  k5End = 5,
  k5HasExtra = 0x01,
  k5HasData = 0x02,
  k5FromPrevious = 0x08,
  k5ToNext = 0x10,
  k5Directory = 0x01,
  k5HasTime = 0x02,
  k5HasCrc = 0x04,
  k5ExtraTime = 3,
  k5HostWindows = 0,
  k5Volume = 0x0001,         // main header: the archive is a volume of a set
  k5NotLastVolume = 0x0001,  // end block: another volume follows
};

struct Rar5Block {
  int type = 0;
  quint64 flags = 0;
  // The sizes stay 0 when the block's flags don't announce them, so `next` then equals `dataPos`.
  qint64 extraSize = 0;
  qint64 dataSize = 0;
  qint64 dataPos = 0;
  qint64 next = 0;
};

// The modification time in the extra area's time record, when it has one.
std::optional<TArcDate> ExtraTime(TVintReader& r, qsizetype end) {
  std::optional<TArcDate> result;
  while (r.At() < end) {
    // The size counts the bytes after itself, beginning with the record type. A size of 0 or one
    // that runs past `end` stops the scan and keeps the time found so far.
    qint64 size = r.Size();
    qsizetype recordEnd = r.At() + size;
    if (size == 0 || recordEnd > end) break;
    if (r.Vint() == k5ExtraTime) {
      quint64 flags = r.Vint();
      // 0x02 says a modification time is present, 0x01 that times are in Unix seconds.
      if (flags & 0x02) {
        if (flags & 0x01) {
          result = TArcDate::FromUnix(r.U32());
        } else {
          // Windows FILETIME: 100 ns steps since 1601.
          qint64 ticks = qint64(r.U64() & 0x7FFFFFFFFFFFFFFFull);
          // 116444736000000000 ticks are 11644473600 seconds, which gives Unix time 0.
          result = TArcDate::FromUnix(ticks / 10000000 - 11644473600LL);
        }
      }
    }
    // Skips other record types and the fields left unread in this one.
    r.Seek(recordEnd);
  }
  return result;
}

// The blocks of one volume from `pos` on; false when the visitor ended the walk.
bool WalkRar5Blocks(TWalk& w, qint64 pos, bool& volume, bool& endSaysNext, bool& lastContinues) {
  TArcStream& f = w.file;
  while (f.Holds(pos, 5)) {
    uchar head[7] = {};
    // Four bytes precede the size, which gets at most three bytes of 7 bits, enough for values
    // below 2 MiB. Near the end of the file fewer than 7 bytes may arrive, but Holds has ensured
    // at least 5.
    qint64 got = f.ReadSome(pos, head, 7);
    QByteArray sizeBytes(reinterpret_cast<const char*>(head + 4), int(got - 4));
    TVintReader sizes(sizeBytes, f.Path());
    qint64 headerSize = sizes.Size();
    if (headerSize == 0 || headerSize > kMaxRar5Header)
      throw EArchiveError(aeBadFileHeader, f.Path());
    // The header size counts from behind its own field. For a block at 8 with a one-byte size of
    // 32, the header starts at 13 and the data at 45.
    qint64 headerPos = pos + 4 + sizes.At();
    QByteArray header = f.ReadBytes(headerPos, headerSize);
    TVintReader r(header, f.Path());
    Rar5Block b;
    // The fields have no fixed offsets, so they must be read in exactly this order, and an
    // optional one only when its flag is set.
    b.type = int(r.Vint());
    b.flags = r.Vint();
    if (b.flags & k5HasExtra) b.extraSize = r.Size();
    if (b.flags & k5HasData) b.dataSize = r.Size();
    if (b.extraSize > headerSize) throw EArchiveError(aeBadFileHeader, f.Path());
    b.dataPos = headerPos + headerSize;
    b.next = b.dataPos + b.dataSize;
    if (b.type == k5Encryption) throw EArchiveError(aePasswordProtected, f.Path());
    if (b.type == k5Main) volume = r.Vint() & k5Volume;
    if (b.type == k5End) {
      endSaysNext = r.Vint() & k5NotLastVolume;
      return true;
    }
    // File and service blocks share one layout; only what is done with the result differs.
    if (b.type == k5File || b.type == k5Service) {
      quint64 fileFlags = r.Vint();
      qint64 unpacked = r.Size();
      qint64 attributes = r.Size();
      std::optional<TArcDate> mtime;
      if (fileFlags & k5HasTime) mtime = TArcDate::FromUnix(r.U32());
      quint32 crc = fileFlags & k5HasCrc ? r.U32() : 0;
      quint64 compression = r.Vint();
      quint64 host = r.Vint();
      QByteArray name = r.Take(r.Size());
      // The extra area is the tail of the header: with a header of 60 bytes and an extra size of
      // 10 it starts at 50. Fields that reach beyond that point mean a damaged header.
      qsizetype extraStart = headerSize - b.extraSize;
      if (r.At() > extraStart) throw EArchiveError(aeBadFileHeader, f.Path());
      r.Seek(extraStart);
      // A time in the extra area replaces the one from the fixed fields.
      if (std::optional<TArcDate> t = ExtraTime(r, headerSize)) mtime = t;
      // For a compression value of 0x181, bits 7 to 9 give method 3 ("Normal") and the low six
      // bits give version 1, reported as 51.
      int method = int((compression >> 7) & 7);
      if (b.type == k5Service) {
        // The archive comment is a service block named "CMT". It is taken only when stored and
        // within the limit, and the first one found wins over those of later volumes.
        if (name == "CMT" && method == 0 && b.dataSize <= kMaxComment && !w.comment.present) {
          w.comment.text = f.ReadBytes(b.dataPos, b.dataSize);
          w.comment.present = true;
        }
      } else {
        TArcMember m;
        m.headerPos = pos;
        m.dataPos = b.dataPos;
        m.name = name;
        m.name.replace('/', '\\');
        m.packedSize = b.dataSize;
        m.unpackedSize = unpacked;
        m.crc = crc;
        m.date = mtime ? *mtime : TArcDate();
        m.directory = fileFlags & k5Directory;
        m.attributes =
            host == k5HostWindows ? attributes : AttributesFromMode(attributes, m.directory);
        m.method = method;
        m.methodName = RarMethodName(method);
        // RAR 5 counts its algorithm versions from 0 (5.0); as RAR 1.5-4 numbers: 50 on.
        m.versionNeeded = 50 + int(compression & 0x3F);
        m.continuedFrom = b.flags & k5FromPrevious;
        m.continuedTo = b.flags & k5ToNext;
        lastContinues = m.continuedTo;
        if (!w.Emit(m)) return false;
      }
    }
    pos = b.next;
  }
  return true;
}

void WalkRar5(TWalk& w, qint64 pos) {
  for (;;) {
    // Reset for each volume, so the decision to go on rests on this volume's own blocks.
    bool volume = false, endSaysNext = false, lastContinues = false;
    if (!WalkRar5Blocks(w, pos, volume, endSaysNext, lastContinues)) return;
    if (!volume || !(endSaysNext || lastContinues)) return;
    OpenNextRarVolume(w, 8);
    pos = 8;
  }
}

}  // namespace

void WalkRar(TWalk& w) {
  TArcStream& f = w.file;
  qint64 pos = w.Start();
  uchar marker[8];
  // Seven bytes tell the old format apart by a 0 at the end; the RAR 5 marker has an eighth byte,
  // so it is read again in full.
  f.Read(pos, marker, 7);
  static const uchar kMarker[6] = {'R', 'a', 'r', '!', 0x1A, 0x07};
  if (!std::equal(kMarker, kMarker + 6, marker)) throw EArchiveError(aeHeaderIdError, f.Path());
  if (marker[6] == 0) return WalkRar4(w, pos + 7);
  f.Read(pos, marker, 8);
  if (marker[6] == 1 && marker[7] == 0) return WalkRar5(w, pos + 8);
  throw EArchiveError(aeHeaderIdError, f.Path());
}

}  // namespace archives
