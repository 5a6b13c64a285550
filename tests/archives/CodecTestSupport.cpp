/*
 * Finds members in small archive images and decodes them from memory for the codec tests. Members
 * walks the headers of one format and copies out each member's packed bytes, sizes and stored
 * checksum; ParamsOf turns such a member into decoder parameters, and DecodeBytes runs the decoder
 * with a collecting sink. Header reads go through Image, which remembers any access outside the
 * archive so that a walker can stop and fail the test once at its end. ForEachDamage feeds the
 * same packed bytes, cut or altered, to a caller's probe.
 */
#include "archives/CodecTestSupport.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace codectest {

Decoded DecodeBytes(const codecs::Params& params, const QByteArray& packed, qsizetype sinkLimit) {
  Decoded d;
  codecs::MemoryInput in(packed);
  d.result = codecs::Decode(params, in, [&](const char* data, qsizetype size) {
    // A piece that would pass the limit is refused whole, so `bytes` never holds part of a refused
    // piece. A negative limit turns the refusal off.
    if (sinkLimit >= 0 && d.bytes.size() + size > sinkLimit) return false;
    d.bytes.append(data, size);
    return true;
  });
  return d;
}

namespace {

// Builds the value from its lowest byte up; `width` may be at most 4 and the caller must have
// checked the range.
quint32 Le(const QByteArray& b, qsizetype at, int width) {
  quint32 v = 0;
  for (int i = 0; i < width; ++i) v |= quint32(quint8(b.at(at + i))) << (8 * i);
  return v;
}

// Reads a little-endian field, failing the test (and giving 0) outside the image.
struct Image {
  // Only a reference is kept, so the archive must outlive the Image.
  const QByteArray& b;
  // Once cleared it is not set again, so one check after several reads covers them all. The reads
  // after a failure still run, on zeros and empty slices.
  bool ok = true;
  quint32 at(qsizetype pos, int width) {
    if (pos < 0 || pos + width > b.size()) {
      ok = false;
      return 0;
    }
    return Le(b, pos, width);
  }
  QByteArray slice(qsizetype pos, qsizetype n) {
    if (pos < 0 || n < 0 || pos + n > b.size()) {
      ok = false;
      return {};
    }
    return b.mid(pos, n);
  }
  QString cString(qsizetype pos, qsizetype max) {
    // The length is clipped to the image first, so a field that meets the end of the data is no
    // error, while a start beyond the end is. Without a zero byte the whole field is the text.
    QByteArray s = slice(pos, qMin(max, b.size() - pos));
    const qsizetype nul = s.indexOf('\0');
    return QString::fromLatin1(nul < 0 ? s : s.left(nul));
  }
};

QList<Member> ZipMembers(const QByteArray& archive) {
  QList<Member> list;
  Image img{archive};
  // The search runs from the back because the end record follows all members and the central
  // directory.
  const qsizetype end = archive.lastIndexOf(QByteArray("PK\x05\x06", 4));
  if (end < 0) {
    ADD_FAILURE() << "no ZIP end record";
    return list;
  }
  const int count = int(img.at(end + 10, 2));
  qsizetype pos = img.at(end + 16, 4);
  for (int i = 0; i < count && img.ok; ++i) {
    if (img.at(pos, 4) != 0x02014B50) break;
    Member m;
    m.flags = quint16(img.at(pos + 8, 2));
    m.method = int(img.at(pos + 10, 2));
    m.crc = img.at(pos + 16, 4);
    // Sizes and CRC come from the central directory, since the local header may leave them zero
    // when they were not known at the time of writing.
    const quint32 packed = img.at(pos + 20, 4);
    m.unpacked = img.at(pos + 24, 4);
    const qsizetype nameLen = img.at(pos + 28, 2);
    m.name = QString::fromLatin1(img.slice(pos + 46, nameLen));
    const qsizetype local = img.at(pos + 42, 4);
    // The local header has its own name and extra lengths, and its extra field can differ from the
    // central one, so the data start must be computed from the local values.
    const qsizetype data = local + 30 + img.at(local + 26, 2) + img.at(local + 28, 2);
    m.packed = img.slice(data, packed);
    list.append(m);
    // A central entry is 46 fixed bytes, then name, extra field and comment.
    pos += 46 + nameLen + img.at(pos + 30, 2) + img.at(pos + 32, 2);
  }
  EXPECT_TRUE(img.ok) << "ZIP image ends inside a header";
  return list;
}

QList<Member> ArjMembers(const QByteArray& archive) {
  QList<Member> list;
  Image img{archive};
  // Searching for the header id skips anything in front of the archive. The first header found
  // describes the archive itself, so it yields no member.
  qsizetype pos = archive.indexOf(QByteArray("\x60\xEA", 2));
  bool mainHeader = true;
  while (pos >= 0 && img.ok) {
    if (img.at(pos, 2) != 0xEA60) {
      ADD_FAILURE() << "ARJ header id missing at " << pos;
      break;
    }
    const qsizetype size = img.at(pos + 2, 2);
    if (size == 0) break;
    const qsizetype basic = pos + 4;
    // Each header is followed by a 4-byte CRC, and extended headers repeat the pattern of size,
    // data and CRC until a size of 0. With a header at 0 and size 40, the basic part starts at 4,
    // the first extended size is at 48 and, if that is 0, the data is at 50. A read outside the
    // image also gives 0 and ends the inner loop.
    qsizetype next = basic + size + 4;
    while (qsizetype ext = img.at(next, 2)) next += 2 + ext + 4;
    next += 2;
    if (!mainHeader) {
      Member m;
      m.method = int(img.at(basic + 5, 1));
      const quint32 packed = img.at(basic + 12, 4);
      m.unpacked = img.at(basic + 16, 4);
      m.crc = img.at(basic + 20, 4);
      // The first byte of the basic header is the length of its fixed part, and the name starts
      // right after it.
      m.name = img.cString(basic + img.at(basic, 1), size);
      m.packed = img.slice(next, packed);
      list.append(m);
      next += packed;
    }
    mainHeader = false;
    pos = next;
  }
  EXPECT_TRUE(img.ok) << "ARJ image ends inside a header";
  return list;
}

QList<Member> LhaMembers(const QByteArray& archive) {
  QList<Member> list;
  Image img{archive};
  qsizetype pos = 0;
  // A zero header size ends the archive, and so does the plain end of the image.
  while (pos < archive.size() && img.ok && img.at(pos, 1) != 0) {
    Member m;
    m.lhaId = img.slice(pos + 2, 5);
    m.method = m.lhaId.size() == 5 ? m.lhaId.at(3) - '0' : -1;
    quint32 packed = img.at(pos + 7, 4);
    m.unpacked = img.at(pos + 11, 4);
    const int level = int(img.at(pos + 20, 1));
    qsizetype data = 0;
    if (level == 2) {
      m.crc = img.at(pos + 21, 2);
      // At level 2 the first two bytes give the size of the whole header, extended headers
      // included. The name is kept in those, so it stays empty here.
      data = pos + img.at(pos, 2);
    } else {
      const qsizetype nameLen = img.at(pos + 21, 1);
      m.name = QString::fromLatin1(img.slice(pos + 22, nameLen));
      m.crc = img.at(pos + 22 + nameLen, 2);
      // At levels 0 and 1 the size byte does not count itself or the checksum byte after it, hence
      // the 2.
      data = pos + 2 + img.at(pos, 1);
      if (level == 1) {
        // The extended headers belong to the packed size.
        qsizetype ext = img.at(data - 2, 2);
        // The last two bytes of each header give the size of the next extended one. A stated
        // packed size of 120 with one extended header of 20 leaves 100 data bytes, starting 20
        // bytes later.
        while (ext != 0 && img.ok) {
          packed -= quint32(ext);
          data += ext;
          ext = img.at(data - 2, 2);
        }
      } else if (level != 0) {
        ADD_FAILURE() << "LHA header level " << level;
        break;
      }
    }
    m.packed = img.slice(data, packed);
    list.append(m);
    pos = data + packed;
  }
  EXPECT_TRUE(img.ok) << "LHA image ends inside a header";
  return list;
}

QList<Member> ZooMembers(const QByteArray& archive) {
  QList<Member> list;
  Image img{archive};
  // Directory entries form a chain of file offsets, and each entry names the offset of its data
  // separately. An entry without a successor is the closing one and holds no member.
  qsizetype pos = img.at(24, 4);
  while (img.ok && img.at(pos, 4) == 0xFDC4A7DC) {
    const qsizetype next = img.at(pos + 6, 4);
    if (next == 0) break;
    Member m;
    m.method = int(img.at(pos + 5, 1));
    m.crc = img.at(pos + 18, 2);
    m.unpacked = img.at(pos + 20, 4);
    m.name = img.cString(pos + 38, 13);
    m.packed = img.slice(img.at(pos + 10, 4), img.at(pos + 24, 4));
    if (img.at(pos + 30, 1) == 0) list.append(m);  // not deleted
    pos = next;
  }
  EXPECT_TRUE(img.ok) << "ZOO image ends inside a header";
  return list;
}

QList<Member> ArcMembers(const QByteArray& archive) {
  QList<Member> list;
  Image img{archive};
  qsizetype pos = 0;
  while (img.ok && img.at(pos, 1) == 0x1A) {
    Member m;
    m.method = int(img.at(pos + 1, 1));
    // Method 0 is the end mark. It has to be present: running into the end of the image instead
    // clears `ok` and fails the test.
    if (m.method == 0) break;
    m.name = img.cString(pos + 2, 13);
    const quint32 packed = img.at(pos + 15, 4);
    m.crc = img.at(pos + 23, 2);
    // Method 1 headers lack the 4-byte unpacked size and are 25 bytes instead of 29. Their data is
    // stored, so the packed size serves for both.
    const bool oldHeader = m.method == 1;  // without the unpacked size
    m.unpacked = oldHeader ? packed : img.at(pos + 25, 4);
    const qsizetype data = pos + (oldHeader ? 25 : 29);
    m.packed = img.slice(data, packed);
    list.append(m);
    pos = data + packed;
  }
  EXPECT_TRUE(img.ok) << "ARC image ends inside a header";
  return list;
}

}  // namespace

QList<Member> Members(Format format, const QByteArray& archive) {
  switch (format) {
    case Format::kZip:
      return ZipMembers(archive);
    case Format::kArj:
      return ArjMembers(archive);
    case Format::kLha:
      return LhaMembers(archive);
    case Format::kZoo:
      return ZooMembers(archive);
    case Format::kArc:
      return ArcMembers(archive);
  }
  return {};
}

// LHA is looked up by its full id, because the digit alone does not tell -lh5- from -lz5-.
std::optional<codecs::Method> MethodOf(Format format, const Member& m) {
  switch (format) {
    case Format::kZip:
      return codecs::MethodForZip(m.method);
    case Format::kArj:
      return codecs::MethodForArj(m.method);
    case Format::kLha:
      return codecs::MethodForLha(m.lhaId);
    case Format::kZoo:
      return codecs::MethodForZoo(m.method);
    case Format::kArc:
      return codecs::MethodForArc(m.method);
  }
  return std::nullopt;
}

codecs::Check CheckOf(Format format) {
  return format == Format::kZip || format == Format::kArj ? codecs::Check::kCrc32
                                                          : codecs::Check::kCrc16;
}

QByteArray CodecData(const QString& name) {
  return testsupport::readFile(testsupport::dataDir() + QStringLiteral("/archives/codecs/") + name);
}

codecs::Params ParamsOf(Format format, const Member& m) {
  codecs::Params p;
  const std::optional<codecs::Method> method = MethodOf(format, m);
  // An unknown method fails the test but does not end it; the stored method merely fills the field
  // so that the caller can go on.
  EXPECT_TRUE(method.has_value()) << "no method for " << m.name.toStdString();
  p.method = method.value_or(codecs::Method::kStored);
  p.unpackedSize = m.unpacked;
  p.zipFlags = m.flags;
  p.check = CheckOf(format);
  p.expectedCrc = m.crc;
  return p;
}

Decoded DecodeMember(Format format, const Member& m) {
  return DecodeBytes(ParamsOf(format, m), m.packed);
}

void ForEachDamage(const QByteArray& packed, const std::function<void(const QByteArray&)>& probe) {
  const qsizetype n = packed.size();
  // For 100 bytes the cuts are at 0, 1, 33, 50 and 99. Short inputs repeat some cuts, and empty
  // input gives no probe at all.
  for (qsizetype cut : {qsizetype(0), qsizetype(1), n / 3, n / 2, n - 1}) {
    if (cut >= 0 && cut < n) probe(packed.left(cut));
  }
  // Flipped bytes at spread-out places, the first bytes (tables) most of all.
  for (qsizetype at = 0; at < n; at += at < 16 ? 1 : qMax<qsizetype>(1, n / 23)) {
    for (quint8 mask : {quint8(0xFF), quint8(0x10)}) {
      QByteArray bad = packed;
      bad[at] = char(quint8(bad.at(at)) ^ mask);
      probe(bad);
    }
  }
}

}  // namespace codectest
