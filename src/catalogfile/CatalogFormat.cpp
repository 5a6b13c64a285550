/*
 * Reads and writes the doubles and length-prefixed strings of catalog files. A reader that
 * succeeds leaves the stream just behind its field, so calls must follow the order of the fields.
 * The string writers store the length after cutting, so prefix and bytes agree.
 */
#include "catalogfile/CatalogFormat.h"

#include <cstring>

#include "catalogfile/CatalogErrors.h"
#include "util/Text.h"

namespace catalogformat {

void ThrowEntryCut() { throw EReadError(); }
void ThrowEntryTextTooLong() { throw EInvalidCatalog(catalogmsg::kStringTooLong); }

double ReadF64(TReadAheadStream& s) {
  uint64_t bits = Read<uint64_t>(s);
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

QByteArray ReadString(TReadAheadStream& s) {
  uint16_t len = Read<uint16_t>(s);
  QByteArray text(std::min<int>(len, kMaxString), Qt::Uninitialized);
  s.readExact(text.data(), text.size());
  if (len > kMaxString) {
    // With a length of 5000, 4096 bytes are read and 904 passed over, so the stream is at the next
    // field when the exception is raised.
    s.seek(s.position() + (len - kMaxString));
    throw EInvalidCatalog(catalogmsg::kStringTooLong);
  }
  return text;
}

void SkipString(TReadAheadStream& s) {
  uint16_t len = Read<uint16_t>(s);
  if (len > kMaxString) throw EInvalidCatalog(catalogmsg::kStringTooLong);
  s.seek(s.position() + len);
}

QByteArray ReadShortString(TReadAheadStream& s, int keep) {
  uint8_t len = ReadU8(s);
  QByteArray text(len, Qt::Uninitialized);
  // All `len` bytes are read even if fewer are kept; otherwise the next field would start inside
  // this one.
  s.readExact(text.data(), len);
  return util::CutUtf8(text, keep);
}

void WriteF64(TWriteStream& s, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  Write(s, bits);
}

void WriteString(TWriteStream& s, QByteArrayView text) {
  qsizetype len = util::Utf8CutLength(text.data(), text.size(), kMaxString);
  Write(s, static_cast<uint16_t>(len));
  s.write(text.data(), len);
}

void WriteShortString(TWriteStream& s, QByteArrayView text, int max) {
  // The length must fit its single byte, hence the limit of 255.
  qsizetype len = util::Utf8CutLength(text.data(), text.size(), std::min(max, 255));
  Write(s, static_cast<uint8_t>(len));
  s.write(text.data(), len);
}

}  // namespace catalogformat
