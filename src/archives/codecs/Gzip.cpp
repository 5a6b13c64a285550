// A whole gzip file: one or more members, each a header, a Deflate body and a trailer
// with the CRC-32 and size of that member's data.
#include "archives/codecs/Decoders.h"

namespace codecs::detail {

namespace {

enum : uint8_t { kFlagHeaderCrc = 2, kFlagExtra = 4, kFlagName = 8, kFlagComment = 16 };

quint32 ReadLe32(ByteSource& in) {
  quint32 v = 0;
  for (int i = 0; i < 4; ++i) v |= quint32(in.byte()) << (8 * i);
  return v;
}

void SkipZeroTerminated(ByteSource& in) {
  while (in.byte() != 0) {
  }
}

// After the magic bytes: method, flags and the optional fields.
void SkipHeader(ByteSource& in) {
  if (in.byte() != 8) throw DataError{};  // only Deflate is defined
  const uint8_t flags = in.byte();
  if (flags & 0xE0) throw DataError{};
  for (int i = 0; i < 6; ++i) in.byte();  // time, extra flags, system
  if (flags & kFlagExtra) {
    unsigned length = in.byte();
    length |= unsigned(in.byte()) << 8;
    while (length--) in.byte();
  }
  if (flags & kFlagName) SkipZeroTerminated(in);
  if (flags & kFlagComment) SkipZeroTerminated(in);
  if (flags & kFlagHeaderCrc) {
    in.byte();
    in.byte();
  }
}

}  // namespace

void DecodeGzip(ByteSource& in, Output& out) {
  bool checksumsMatch = true;
  uint8_t id1 = 0;
  if (!in.tryByte(id1)) throw DataError{};  // not even one member
  for (;;) {
    if (id1 != 0x1F || in.byte() != 0x8B) throw DataError{};
    SkipHeader(in);
    // Each member has its own checksum: count it apart from the whole output.
    const Sink forward = [&out](const char* data, qsizetype size) {
      out.write(reinterpret_cast<const uint8_t*>(data), size_t(size));
      return true;
    };
    Output member(forward, Check::kCrc32, kUnknownSize);
    DecodeDeflate(in, member);
    const quint32 crc = ReadLe32(in);
    const quint32 size = ReadLe32(in);
    if (size != quint32(member.written())) throw DataError{};
    if (crc != member.crc()) checksumsMatch = false;
    // Another member may follow; anything else after a member (zero padding from tapes,
    // junk) is ignored as gzip itself does.
    if (!in.tryByte(id1) || id1 != 0x1F || !in.fill() || in.data()[0] != 0x8B) break;
  }
  if (!checksumsMatch) throw ChecksumError{};
}

}  // namespace codecs::detail
