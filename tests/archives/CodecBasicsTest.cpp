// Checksums, the input window, stored data, Deflate and gzip.
#include <gtest/gtest.h>

#include <QBuffer>

#include "archives/CodecTestSupport.h"

using namespace codecs;
using namespace codectest;

// The expected numbers are the standard check values of the two checksums for the digits 1 to 9.
// The first argument is the running value: 0 starts a checksum, and an earlier result continues
// it, which is what lets a decoder checksum its output piece by piece.
TEST(CodecChecksums, KnownValuesAndContinuation) {
  const QByteArray digits("123456789");
  EXPECT_EQ(Crc32(0, digits.data(), digits.size()), 0xCBF43926u);
  EXPECT_EQ(Crc16(0, digits.data(), digits.size()), 0xBB3D);
  // Continuing over pieces gives the same value as one call.
  EXPECT_EQ(Crc32(Crc32(0, digits.data(), 4), digits.data() + 4, 5), 0xCBF43926u);
  EXPECT_EQ(Crc16(Crc16(0, digits.data(), 4), digits.data() + 4, 5), 0xBB3D);
}

// A code without a decoder gives nullopt rather than a fallback method, so a caller can tell an
// unsupported member from a stored one. The LHA lookup wants the whole five-character id: "-lh5"
// without its closing dash is refused.
TEST(CodecMethods, FormatCodesMapToMethods) {
  EXPECT_EQ(MethodForZip(8), Method::kDeflate);
  EXPECT_EQ(MethodForZip(3), Method::kZipReduce2);
  EXPECT_EQ(MethodForZip(7), std::nullopt);  // tokenizing: never published by PKZIP
  EXPECT_EQ(MethodForZip(9), std::nullopt);
  EXPECT_EQ(MethodForArj(2), Method::kArjLz);
  EXPECT_EQ(MethodForArj(4), Method::kArjFast);
  EXPECT_EQ(MethodForArj(5), std::nullopt);
  EXPECT_EQ(MethodForLha("-lh4-"), Method::kLhaLh4);
  EXPECT_EQ(MethodForLha("-lh6-"), std::nullopt);
  EXPECT_EQ(MethodForLha("-lh5"), std::nullopt);
  EXPECT_EQ(MethodForZoo(2), Method::kLhaLh5);
  EXPECT_EQ(MethodForArc(1), Method::kStored);
  EXPECT_EQ(MethodForArc(9), Method::kArcSquashed);
  EXPECT_EQ(MethodForArc(10), std::nullopt);  // PAK's crushing is not extracted
}

// The window opens at byte 6 and is 6 bytes long, so decoding must leave the device at 12. A later
// position would mean that bytes of the trailer, which in an archive is the next header, had been
// consumed. The default Params deliver the bytes unchanged.
TEST(CodecInput, DeviceWindowStopsAtThePackedSize) {
  QByteArray file("headerPACKEDtrailer");
  QBuffer dev(&file);
  ASSERT_TRUE(dev.open(QIODevice::ReadOnly));
  dev.seek(6);
  DeviceInput in(dev, 6);
  Params p;
  QByteArray got;
  const Result r = Decode(p, in, [&](const char* d, qsizetype n) {
    got.append(d, n);
    return true;
  });
  EXPECT_EQ(r.status, Status::kOk);
  EXPECT_EQ(got, "PACKED");
  EXPECT_EQ(dev.pos(), 12);
}

// The window promises 100 bytes but the device holds 5. The status must be the input error and not
// the data error, which separates a source that ran out from packed data that makes no sense.
TEST(CodecInput, TruncatedDeviceIsAnInputError) {
  QByteArray file("short");
  QBuffer dev(&file);
  ASSERT_TRUE(dev.open(QIODevice::ReadOnly));
  DeviceInput in(dev, 100);
  Params p;
  const Result r = Decode(p, in, [](const char*, qsizetype) { return true; });
  EXPECT_EQ(r.status, Status::kInputError);
}

// The unpacked size has to match exactly: for these 12 bytes, both 13 and 11 are data errors.
TEST(CodecStored, SizeAndChecksum) {
  const QByteArray data("stored bytes");
  Params p;
  p.unpackedSize = quint64(data.size());
  p.check = Check::kCrc16;
  p.expectedCrc = Crc16(0, data.data(), data.size());
  Decoded d = DecodeBytes(p, data);
  EXPECT_EQ(d.result.status, Status::kOk);
  EXPECT_EQ(d.bytes, data);
  EXPECT_EQ(d.result.written, quint64(data.size()));

  p.expectedCrc = *p.expectedCrc ^ 1;
  EXPECT_EQ(DecodeBytes(p, data).result.status, Status::kCrcMismatch);
  // The checksum is dropped first, so the size alone can cause the failures below.
  p.expectedCrc.reset();
  p.unpackedSize = quint64(data.size()) + 1;
  EXPECT_EQ(DecodeBytes(p, data).result.status, Status::kDataError);
  p.unpackedSize = quint64(data.size()) - 1;
  EXPECT_EQ(DecodeBytes(p, data).result.status, Status::kDataError);
}

// The first piece handed to the sink already exceeds the limit of 10 and is refused. `written`
// stays 0 because it counts accepted bytes, not offered ones.
TEST(CodecStored, SinkRefusalIsAnOutputError) {
  Params p;
  const Decoded d = DecodeBytes(p, QByteArray(100, 'x'), 10);
  EXPECT_EQ(d.result.status, Status::kOutputError);
  EXPECT_EQ(d.result.written, 0u);
}

// An lh5 stream has no end mark, so without the unpacked size the decoder cannot know where to
// stop. It refuses the job before the content of the input matters.
TEST(CodecMethods, LegacyMethodNeedsTheUnpackedSize) {
  Params p;
  p.method = Method::kLhaLh5;
  EXPECT_EQ(DecodeBytes(p, QByteArray(10, 0)).result.status, Status::kUnsupported);
}

// The two counts guard the test itself: if the directory walk stopped early or found no member
// with method 8, the loop alone would still pass.
TEST(CodecDeflate, EveryZipMemberOfARealArchive) {
  const QList<Member> members = Members(Format::kZip, CodecData("zip_basic.zip"));
  ASSERT_EQ(members.size(), 11);
  int deflated = 0;
  for (const Member& m : members) {
    SCOPED_TRACE(m.name.toStdString());
    const Decoded d = DecodeMember(Format::kZip, m);
    EXPECT_EQ(d.result.status, Status::kOk);
    EXPECT_EQ(quint64(d.bytes.size()), m.unpacked);
    deflated += m.method == 8;
  }
  EXPECT_EQ(deflated, 6);
}

// With both the size and the CRC known, no damaged copy may pass as good. The name check pins down
// the member, since it is picked by its position in the archive.
TEST(CodecDeflate, DamageGivesErrorsNotCrashes) {
  const QList<Member> members = Members(Format::kZip, CodecData("zip_basic.zip"));
  const Member& readme = members.at(1);
  ASSERT_EQ(readme.name, "README.TXT");
  ForEachDamage(readme.packed, [&](const QByteArray& bad) {
    Params p;
    p.method = Method::kDeflate;
    p.unpackedSize = readme.unpacked;
    p.check = Check::kCrc32;
    p.expectedCrc = readme.crc;
    EXPECT_NE(DecodeBytes(p, bad).result.status, Status::kOk);
  });
}

// Deflate marks its last block, so it can end without a given size. With no expected CRC there is
// nothing to compare against, but choosing a check still makes the decoder compute one, and the
// test compares that value itself.
TEST(CodecDeflate, UnknownSizeIsAccepted) {
  const Member m = Members(Format::kZip, CodecData("zip_basic.zip")).at(1);
  Params p;
  p.method = Method::kDeflate;
  p.check = Check::kCrc32;
  const Decoded d = DecodeBytes(p, m.packed);
  EXPECT_EQ(d.result.status, Status::kOk);
  EXPECT_EQ(d.result.crc, m.crc);
}

TEST(CodecGzip, SingleAndConcatenatedMembers) {
  Params p;
  p.method = Method::kGzip;
  p.check = Check::kCrc32;
  Decoded d = DecodeBytes(p, CodecData("readme.txt.gz"));
  EXPECT_EQ(d.result.status, Status::kOk);
  EXPECT_EQ(d.bytes.size(), 2960);
  EXPECT_EQ(d.result.crc, 0xCA11264Au);

  // Gzip members that follow each other decode to one joined output, so the decoder must look for
  // another header after a trailer.
  d = DecodeBytes(p, CodecData("two_members.gz"));
  EXPECT_EQ(d.result.status, Status::kOk);
  EXPECT_EQ(d.bytes, "first member\nsecond member, a little longer than the first\n");
}

TEST(CodecGzip, TrailerChecksumAndDamage) {
  const QByteArray gz = CodecData("readme.txt.gz");
  Params p;
  p.method = Method::kGzip;
  QByteArray badCrc = gz;
  // The trailer is the CRC-32 and then the length, four bytes each, so the eighth byte from the
  // end is the lowest CRC byte. It is checked although Params names no check.
  badCrc[gz.size() - 8] = char(badCrc.at(gz.size() - 8) ^ 1);
  const Decoded d = DecodeBytes(p, badCrc);
  EXPECT_EQ(d.result.status, Status::kCrcMismatch);
  EXPECT_EQ(d.bytes.size(), 2960);  // the data was still delivered

  // Damage to the second magic byte and an empty input are both data errors; the latter must not
  // count as an empty file.
  QByteArray notGzip = gz;
  notGzip[1] = 0x9D;  // compress, not gzip
  EXPECT_EQ(DecodeBytes(p, notGzip).result.status, Status::kDataError);
  EXPECT_EQ(DecodeBytes(p, QByteArray()).result.status, Status::kDataError);
  const QByteArray original = DecodeBytes(p, gz).bytes;
  ForEachDamage(gz, [&](const QByteArray& bad) {
    // Some header bytes (time, system) change nothing; the trailer guards the rest.
    const Decoded d = DecodeBytes(p, bad);
    EXPECT_TRUE(d.result.status != Status::kOk || d.bytes == original);
  });
}

// Traced: A gives A, 90 00 gives a literal 90, and 90 03 makes a run of three A's of which the
// first is already out, so two follow. Then B, and 90 04 adds three more, which makes 8 bytes. The
// literals are split because a hex escape would swallow a following A or B as another digit, and
// the length is given because of the embedded zero.
TEST(CodecArcRunLength, LiteralMarkerKeepsTheByteToRepeat) {
  // After 0x90 0 (a literal 0x90) a run repeats the byte before it, not 0x90; arc 5.21
  // extracts this member so.
  const QByteArray packed(
      "A\x90\x00\x90\x03"
      "B\x90\x04",
      8);
  const QByteArray expected(
      "A\x90"
      "AABBBB",
      8);
  Params p;
  p.method = Method::kArcPacked;
  p.unpackedSize = quint64(expected.size());
  const Decoded d = DecodeBytes(p, packed);
  EXPECT_EQ(d.result.status, Status::kOk);
  EXPECT_EQ(d.bytes, expected);
}

// The first packed byte holds the code width, and the decoder accepts the 12 found here. With 13
// the member must be rejected before its codes are read at a wrong width.
TEST(CodecArcCrunched, DynamicMethodNeedsItsCodeWidthByte) {
  const Member m = Members(Format::kArc, CodecData("arc_crunched.arc")).at(0);
  ASSERT_EQ(m.packed.at(0), 12);
  Params p = ParamsOf(Format::kArc, m);
  EXPECT_EQ(DecodeBytes(p, m.packed).result.status, Status::kOk);
  QByteArray other = m.packed;
  other[0] = 13;
  EXPECT_EQ(DecodeBytes(p, other).result.status, Status::kDataError);
}
