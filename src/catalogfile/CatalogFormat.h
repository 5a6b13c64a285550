#pragma once
// Byte layout constants of catalog files and the little-endian field readers and writers.
#include <QByteArray>
#include <QtEndian>
#include <cstdint>
#include <cstring>

#include "util/ReadAheadStream.h"
#include "util/WriteStream.h"

namespace catalogformat {

constexpr char kSignaturePrefix[] = "Catalog ";  // 8 characters identify the file
constexpr int kSignatureSize = 13;               // "Catalog 1.01" and a NUL
constexpr char kVersionOld[] = "1.00";           // read, then rewritten in full
constexpr char kVersionNarrow[] = "1.01";
constexpr char kVersionWide[] = "1.02";  // holds at least one wide disk
constexpr int kMaxString = 4096;
constexpr int kDiskHeaderFields = 24;  // BlockSize .. RootDescBytes, rewritten at the end
constexpr int kFolderGroup = 39;       // FilesOffset .. Category of a folder record
constexpr int kEntryGroupNarrow = 18;  // Attributes .. Category of a file entry
constexpr int kEntryGroupWide = 22;    // the same with a 64-bit size
constexpr int kMaxVolumeLabel = 33;
constexpr int kMaxFileSystem = 8;
constexpr int kMaxDepth = 255;

inline int EntryGroup(bool wide) { return wide ? kEntryGroupWide : kEntryGroupNarrow; }

// --- reading: every field must be read whole (EReadError otherwise)
template <typename T>
T Read(TReadAheadStream& s) {
  T v;
  s.readExact(&v, sizeof v);
  return qFromLittleEndian(v);
}
inline uint8_t ReadU8(TReadAheadStream& s) { return Read<uint8_t>(s); }
inline int32_t ReadI32(TReadAheadStream& s) { return Read<int32_t>(s); }
inline uint32_t ReadU32(TReadAheadStream& s) { return Read<uint32_t>(s); }
double ReadF64(TReadAheadStream& s);
// A uint16-prefixed string; above 4096 bytes the first 4096 are read, the rest skipped,
// and EInvalidCatalog "String data too long!" raised.
QByteArray ReadString(TReadAheadStream& s);
void SkipString(TReadAheadStream& s);
// A length-byte string; only the first `keep` bytes are kept (cut at a whole character).
QByteArray ReadShortString(TReadAheadStream& s, int keep);

// --- a file section taken apart in memory (read in one piece, or mapped)
struct TSectionBytes {
  const char* p;
  const char* end;
  int64_t left() const { return end - p; }
};

// One file entry of a section as the file holds it.
struct TRawEntry {
  QByteArrayView name;
  uint8_t attributes;
  uint32_t creationTime, writeTime, accessTime;
  int64_t size;
  uint8_t category;
  QByteArrayView description;
};

[[noreturn]] void ThrowEntryCut();
[[noreturn]] void ThrowEntryTextTooLong();

// The next entry of a section of a disk with 64-bit sizes (`wide`) or not. Raises
// EReadError when the section ends inside it, EInvalidCatalog for an overlong text.
// Inline with one bounds check before the fixed fields: every search of a catalog not
// loaded takes each of its entries apart here.
inline TRawEntry TakeEntry(TSectionBytes& in, bool wide) {
  auto field = [](const char* at, auto v) {
    std::memcpy(&v, at, sizeof v);
    return qFromLittleEndian(v);
  };
  if (in.left() < 1) ThrowEntryCut();
  const char* p = in.p;
  const int nameLen = static_cast<uint8_t>(*p++);
  const int64_t head = 1 + nameLen + EntryGroup(wide) + 2;
  if (in.left() < head) ThrowEntryCut();
  TRawEntry e;
  e.name = QByteArrayView(p, nameLen);
  p += nameLen;
  e.attributes = static_cast<uint8_t>(p[0]);
  e.creationTime = field(p + 1, uint32_t());
  e.writeTime = field(p + 5, uint32_t());
  e.accessTime = field(p + 9, uint32_t());
  p += 13;
  e.size = wide ? field(p, int64_t()) : static_cast<int64_t>(field(p, uint32_t()));
  p += wide ? 8 : 4;
  e.category = static_cast<uint8_t>(p[0]);
  const uint16_t descLen = field(p + 1, uint16_t());
  p += 3;
  if (descLen > kMaxString) ThrowEntryTextTooLong();
  if (in.end - p < descLen) ThrowEntryCut();
  e.description = QByteArrayView(p, descLen);
  in.p = p + descLen;
  return e;
}

// --- writing
template <typename T>
void Write(TWriteStream& s, T v) {
  v = qToLittleEndian(v);
  s.write(&v, sizeof v);
}
void WriteF64(TWriteStream& s, double v);
// Cut to 4096 bytes at the last whole character.
void WriteString(TWriteStream& s, QByteArrayView text);
// Cut to `max` (at most 255) bytes at the last whole character.
void WriteShortString(TWriteStream& s, QByteArrayView text, int max);

}  // namespace catalogformat
