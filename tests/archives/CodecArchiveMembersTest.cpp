// Every method decoding members of archives made by real archivers, each member checked
// against its stored CRC, and the same members damaged in many ways.
#include <gtest/gtest.h>

#include "archives/CodecTestSupport.h"

using namespace codecs;
using namespace codectest;

namespace {

struct Case {
  const char* file;
  Format format;
  Method method;   // the method the archive must exercise
  int withMethod;  // members packed with it
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.file; }

class CodecArchiveMembers : public testing::TestWithParam<Case> {};

TEST_P(CodecArchiveMembers, EveryMemberMatchesItsCrc) {
  const Case& c = GetParam();
  const QList<Member> members = Members(c.format, CodecData(QString::fromLatin1(c.file)));
  int withMethod = 0;
  for (const Member& m : members) {
    SCOPED_TRACE(m.name.toStdString());
    const Decoded d = DecodeMember(c.format, m);
    EXPECT_EQ(d.result.status, Status::kOk);
    EXPECT_EQ(quint64(d.bytes.size()), m.unpacked);
    withMethod += MethodOf(c.format, m) == c.method;
  }
  EXPECT_EQ(withMethod, c.withMethod);
}

TEST_P(CodecArchiveMembers, DamageNeverGivesWrongData) {
  const Case& c = GetParam();
  for (const Member& m : Members(c.format, CodecData(QString::fromLatin1(c.file)))) {
    if (MethodOf(c.format, m) != c.method || m.packed.isEmpty()) continue;
    SCOPED_TRACE(m.name.toStdString());
    const Params p = ParamsOf(c.format, m);
    const QByteArray original = DecodeBytes(p, m.packed).bytes;
    ForEachDamage(m.packed, [&](const QByteArray& bad) {
      const Decoded d = DecodeBytes(p, bad);
      EXPECT_TRUE(d.result.status != Status::kOk || d.bytes == original);
    });
  }
}

// Members of real archives: made here with Debian's arj and jlha, or taken from the test
// data of other archive tools (see README).
const Case kCases[] = {
    {"lh5.lzh", Format::kLha, Method::kLhaLh5, 1},
    {"lharc_lh1.lzh", Format::kLha, Method::kLhaLh1, 1},
    {"lh1_level0.lzh", Format::kLha, Method::kLhaLh1, 1},
    {"arj_m1.arj", Format::kArj, Method::kArjLz, 2},
    {"arj_m2.arj", Format::kArj, Method::kArjLz, 2},
    {"arj_m3.arj", Format::kArj, Method::kArjLz, 2},
    {"arj_m4.arj", Format::kArj, Method::kArjFast, 2},
    {"zoo_lh5.zoo", Format::kZoo, Method::kLhaLh5, 1},
    {"zoo_lzw.zoo", Format::kZoo, Method::kZooLzw, 1},
    {"arc_squeezed_packed.arc", Format::kArc, Method::kArcSqueezed, 1},
    {"arc_squeezed_packed.arc", Format::kArc, Method::kArcPacked, 1},
    {"arc_crunched.arc", Format::kArc, Method::kArcCrunchedDynamic, 1},
    {"arc521.arc", Format::kArc, Method::kArcCrunchedDynamic, 5},
    {"arc_squashed.arc", Format::kArc, Method::kArcSquashed, 1},
    // Written by generators/make_arc_crunched.py; arc 5.21 tests and extracts them.
    {"arc_old_crunched.arc", Format::kArc, Method::kArcCrunched, 1},
    {"arc_old_crunched.arc", Format::kArc, Method::kArcCrunchedRle, 1},
    {"arc_old_crunched.arc", Format::kArc, Method::kArcCrunchedNewHash, 1},
    // Written by generators/make_zip_legacy.py; Info-ZIP unzip and 7-Zip test the shrunk
    // and imploded members. Nothing here reads the reduced ones but this decoder.
    {"zip_legacy.zip", Format::kZip, Method::kZipShrink, 1},
    {"zip_legacy.zip", Format::kZip, Method::kZipReduce1, 1},
    {"zip_legacy.zip", Format::kZip, Method::kZipReduce2, 1},
    {"zip_legacy.zip", Format::kZip, Method::kZipReduce3, 1},
    {"zip_legacy.zip", Format::kZip, Method::kZipReduce4, 1},
    {"zip_legacy.zip", Format::kZip, Method::kZipImplode, 4},
};

INSTANTIATE_TEST_SUITE_P(Real, CodecArchiveMembers, testing::ValuesIn(kCases));

}  // namespace
