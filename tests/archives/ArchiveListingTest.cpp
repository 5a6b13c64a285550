// Listing real archives of every format, and the cases their readers must get right.
#include <gtest/gtest.h>

#include <zlib.h>

#include <QFile>
#include <QtEndian>
#include <QTemporaryDir>

#include "ArchiveTestSupport.h"
#include "archives/ArcErrors.h"
#include "archives/ArchiveReader.h"
#include "support/TestSupport.h"
#include "support/ZipMaker.h"

using namespace archives;
using archivetest::Fixture;
using archivetest::ListFile;

namespace {

// Writes the date in the form the table uses. It goes through ToDateTime, so that conversion is
// tested along with the reader.
QString Dos(const TArcMember& m) { return m.date.ToDateTime().toString("yyyy-MM-dd HH:mm:ss"); }

// One archive of the table and what its listing must give. The count covers the whole archive,
// while the other figures belong to the member at `index`.
struct Expect {
  const char* file;
  TArcType type;
  int count;
  int index;  // the member checked in detail
  const char* name;
  qint64 packed, unpacked;
  // The format decides which sum this is: README.TXT has the CRC-32 0xCA11264A in ZIP, ARJ and
  // gzip, and the 16-bit 0x7A76 in LHA and ARC. The cabinet row expects 0.
  quint32 crc;
  const char* dosDate;  // formats with DOS dates: the stored date and time
  // Below zero, with dosDate empty, the date is not checked at all.
  qint64 unixTime;      // formats with Unix times (dosDate empty)
  // Below zero the attributes are not compared, as for the gzip row.
  qint64 attributes;
};

// Many rows hold the same source files packed by different tools, so they can be checked against
// each other. NESTED.TXT is 2022-03-10 09:15:20 in the level 1 LHA archive and 1646903720 in the
// level 2 one, which is that same time read as UTC.
const Expect kListings[] = {
    {"made_zip_basic.zip", atZIP, 9, 1, "README.TXT", 185, 2960, 0xCA11264A, "2024-01-15 10:20:30",
     0, 0x81A40000},
    {"made_zip_sfx_win32_endrecord.exe", atZipExe, 9, 3, "SUBDIR\\NESTED.TXT", 31, 480, 0x35680153,
     "2022-03-10 09:15:20", 0, 0x81A40000},
    {"made_arj_dos2d.arj", atARJ, 11, 1, "SUBDIR\\NESTED.TXT", 42, 480, 0x35680153,
     "2022-03-10 09:15:20", 0, 0x20},
    {"made_arj_comment.arj", atARJ, 11, 4, "README.TXT", 168, 2960, 0xCA11264A, "", 1705314030,
     0x20},
    {"made_jlha_h0.lzh", atLHA, 9, 0, "README.TXT", 168, 2960, 0x7A76, "2024-01-15 10:20:30", 0,
     0x20},
    {"made_jlha_h1.lzh", atLHA, 9, 7, "SUBDIR\\NESTED.TXT", 42, 480, 0x32F7, "2022-03-10 09:15:20",
     0, 0x20},
    {"made_jlha_h2.lzh", atLHA, 9, 7, "SUBDIR\\NESTED.TXT", 42, 480, 0x32F7, "", 1646903720, 0x20},
    {"lhasa_lha_os2_208_h3_subdir.lzh", atLHA, 1, 0, "subdir\\subdir2\\HELLO.TXT", 14, 14, 0x3197,
     "", -1, 0x20},
    {"lhasa_lha213_sfx.exe", atLhaExe, 1, 0, "GPL-2", 7004, 18092, 0xA33A, "2010-01-01 00:00:00", 0,
     0x20},
    {"unarc-rs_default.zoo", atZOO, 1, 0, "license", 5282, 11357, 0xB065, "2024-05-16 23:08:26", 0,
     0x20},
    {"made_arc521.arc", atARC, 8, 7, "README.TXT", 789, 2960, 0x7A76, "2024-01-15 10:20:30", 0,
     0x20},
    {"made_arc521_store.arc", atARC, 4, 3, "README.TXT", 2960, 2960, 0x7A76, "2024-01-15 10:20:30",
     0, 0x20},
    {"unarc-rs_license_crushed.pak", atPAK, 1, 0, "LICENSE", 5261, 11357, 0xB065,
     "2025-12-16 16:18:58", 0, 0x20},
    {"made_ha0999_hsc_dirs.ha", atHA, 11, 4, "SUBDIR\\NESTED.TXT", 33, 480, 0x35680153, "",
     1646903720, 0x20},
    {"lazarus-unpacker_packed.bh", atBH, 1, 0, "test.txt", 1562, 4121, 0x172D2FE3,
     "2023-10-19 13:41:52", 0, 0x20},
    {"made_gcab_mszip.cab", atCAB, 9, 0, "README.TXT", 2960, 2960, 0, "2024-01-15 10:20:30", 0,
     0x20},
    {"made_gzip_named_README.TXT.gz", atGZip, 1, 0, "README.TXT", 185, 2960, 0xCA11264A, "",
     1705314030, -1},
    {"made_gnutar_gnu.tar", atTAR, 9, 6, "README.TXT", 2960, 2960, 0x12D0, "", 1705314030, 0},
    {"made_gnutar_ustar.tar", atTAR, 9, 8, "SUBDIR\\NESTED.TXT", 480, 480, 0x138D, "", 1646903720,
     0},
    {"rarfile_rar3-subdirs.rar", atRAR, 10, 0, "sub\\dir2\\file2.txt", 6, 6, 0xC904A4C7,
     "2020-07-20 21:01:44", 0, 0x20},
    {"rarfile_rar5-subdirs.rar", atRAR, 10, 0, "sub\\dir2\\file2.txt", 6, 6, 0xC904A4C7, "",
     1595268104, 0x20},
};

}  // namespace

TEST(ArchiveListing, EachFormatListsItsMembers) {
  for (const Expect& e : kListings) {
    SCOPED_TRACE(e.file);
    archivetest::Listing l = ListFile(Fixture(e.file));
    EXPECT_EQ(l.type, e.type);
    EXPECT_TRUE(l.ok);
    EXPECT_TRUE(l.errors.empty());
    // An ASSERT, because the index below would run past the end of a shorter listing. It also ends
    // the test, so the rows after a failing one are not tried.
    ASSERT_EQ(int(l.members.size()), e.count);
    const TArcMember& m = l.members[e.index];
    EXPECT_EQ(m.name, QByteArray(e.name));
    EXPECT_EQ(m.packedSize, e.packed);
    EXPECT_EQ(m.unpackedSize, e.unpacked);
    EXPECT_EQ(m.crc, e.crc);
    if (*e.dosDate) {
      EXPECT_EQ(Dos(m), e.dosDate);
    } else if (e.unixTime >= 0) {
      // Compared as seconds since the epoch, so the result does not depend on the time zone of the
      // machine, which a formatted text would.
      EXPECT_EQ(m.date.ToDateTime().toSecsSinceEpoch(), e.unixTime);
    }
    if (e.attributes >= 0) {
      EXPECT_EQ(m.attributes, e.attributes);
    }
  }
}

TEST(ArchiveListing, ZipKeepsArchiveAndMemberComments) {
  archivetest::Listing l = ListFile(Fixture("made_zip_comments.zip"));
  ASSERT_TRUE(l.ok);
  EXPECT_TRUE(l.comment.present);
  EXPECT_EQ(l.comment.text, "Archive comment line 1\r\nArchive comment line 2 (zip -z)");
  ASSERT_EQ(l.members.size(), 9u);
  // Members with an extra field and a comment keep the comment, and the walk goes on.
  EXPECT_EQ(l.members[5].name, "OLDDATE.TXT");
  EXPECT_EQ(l.members[5].comment, "Y2K eve member comment (OLDDATE.TXT)");
  EXPECT_EQ(l.members[7].comment, "Member comment for FILE_ID.DIZ");
  EXPECT_EQ(l.members[8].name, "A Long File Name With Spaces.txt");
  // Having no comment is told apart by the flag, not by an empty text.
  EXPECT_FALSE(l.members[8].hasComment);
  EXPECT_EQ(l.members[1].methodName, "DeflatN");
}

TEST(ArchiveListing, ZipEndRecordFurtherThan32KFromTheEndIsNotFound) {
  QByteArray zip = testsupport::readFile(Fixture("made_zip_basic.zip"));
  // Over the 32,768 bytes the reader searches back from the end, yet within the 65,535 that the
  // two-byte length field can state, so the archive stays well formed.
  const int kComment = 40000;
  // An end record is 22 bytes long without a comment, and its last two bytes are the comment's
  // length. Only if the record closes the file do the next two lines patch that field.
  ASSERT_EQ(zip.right(22).left(4), QByteArray("PK\x05\x06", 4));
  // Low byte first: 40000 is 0x9C40, so 0x40 goes before 0x9C.
  zip[zip.size() - 2] = char(kComment & 0xFF);
  zip[zip.size() - 1] = char(kComment >> 8);
  zip += QByteArray(kComment, 'c');
  QTemporaryDir dir;
  archivetest::Listing l = ListFile(archivetest::WriteTemp(dir.path(), "long.zip", zip));
  // The type is still recognised; it is the listing that fails, for want of the end record.
  EXPECT_EQ(l.type, atZIP);
  EXPECT_FALSE(l.ok);
  EXPECT_EQ(l.errors, std::vector<int>{aeHeaderIdError});
}

TEST(ArchiveListing, SelfExtractorsFoundThroughStringResources) {
  // A stub that names the offset of an unadjusted ZIP (its central directory offsets count
  // from the ZIP's own start) in its first string resource.
  QByteArray zip = testsupport::readFile(Fixture("made_zip_basic.zip"));
  QByteArray cab = testsupport::readFile(Fixture("made_gcab_mszip.cab"));
  QTemporaryDir dir;
  struct Case {
    QStringList strings;
    QByteArray payload;
    TArcType type;
    // Counted from 1, so a payload at offset 1024 starts at 1025, and 1 is the start of the file
    // when no archive is found in it.
    qint64 dataStart;
    int members;
  } cases[] = {
      {{"1024"}, zip, atZipExe, 1025, 9},
      // Only the first five characters count; "01024x" still reads 01024.
      {{"01024x"}, zip, atZipExe, 1025, 9},
      // A string that is not at an archive is passed over, the next one is tried.
      {{"700", "1024"}, zip, atZipExe, 1025, 9},
      // Not a number, or past the end of the file: the search through strings stops.
      {{"x1024", "1024"}, zip, atUnknown, 1, 0},
      {{"99999"}, zip, atUnknown, 1, 0},
      // A cabinet attached to an executable is no self-extracting archive we know.
      {{"1024"}, cab, atUnknown, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strings.join(",").toStdString());
    QString path = archivetest::WriteTemp(dir.path(), "sfx.exe",
                                          archivetest::MakeExecutable(c.strings, c.payload, 1024));
    archivetest::Listing l = ListFile(path);
    EXPECT_EQ(l.type, c.type);
    EXPECT_EQ(l.dataStart, c.dataStart);
    EXPECT_EQ(int(l.members.size()), c.members);
    // Where no archive is found the listing is empty and has no second member to look at.
    if (c.members) {
      EXPECT_EQ(l.members[1].name, "README.TXT");
    }
  }
}

TEST(ArchiveListing, ArjVolumeSetIsFollowedWithSummedSizes) {
  archivetest::Listing l = ListFile(Fixture("arjvol/made_arj_vol.arj"));
  ASSERT_TRUE(l.ok);
  // Ten entries come from the first volume, the last of them the first part of BIGFILE.BIN, and
  // one more from each of the other three.
  ASSERT_EQ(l.members.size(), 13u);
  EXPECT_EQ(l.comment.text.left(26), "ARJ archive comment line 1");
  // BIGFILE.BIN runs through all four volumes; each part is listed in its volume with the
  // sizes of the parts so far.
  const char* volumes[] = {"made_arj_vol.arj", "made_arj_vol.a01", "made_arj_vol.a02",
                           "made_arj_vol.a03"};
  // Running totals, not the sizes of the parts: 14926, then twice 19179 more, then the remaining
  // 6716 to reach 60000. Packed and unpacked totals are the same here.
  const qint64 sums[] = {14926, 34105, 53284, 60000};
  for (int i = 0; i < 4; ++i) {
    const TArcMember& m = l.members[9 + i];
    EXPECT_EQ(m.name, "BIGFILE.BIN");
    EXPECT_EQ(m.unpackedSize, sums[i]);
    EXPECT_EQ(m.packedSize, sums[i]);
    EXPECT_TRUE(m.volume.endsWith(volumes[i])) << m.volume.toStdString();
    // The first part continues from nothing and the last into nothing, while the two between have
    // both flags set.
    EXPECT_EQ(m.continuedFrom, i > 0);
    EXPECT_EQ(m.continuedTo, i < 3);
  }
}

TEST(ArchiveListing, MissingVolumeGivesNoticeThenFileNotFound) {
  QTemporaryDir dir;
  // Only the first volume is copied, into an otherwise empty folder, so the search for the second
  // one finds nothing.
  QFile::copy(Fixture("arjvol/made_arj_vol.arj"), dir.filePath("set.arj"));
  archivetest::Listing l = ListFile(dir.filePath("set.arj"));
  EXPECT_FALSE(l.ok);
  // The order matters: the notice that another volume is needed comes first, then the failure to
  // find it.
  EXPECT_EQ(l.errors, (std::vector<int>{aeNextVolume, aeFileNotFound}));
  // The members read before the failure stay in the listing, including the part that would
  // continue in the missing volume.
  EXPECT_EQ(l.members.size(), 10u);
}

TEST(ArchiveListing, CabinetSetContinuesIntoNextCabinet) {
  // Only the first cabinet is named here. The second is found through the name that the first one
  // stores.
  archivetest::Listing l = ListFile(Fixture("cabset/test_read_format_cab_multi.p1.cab"));
  ASSERT_TRUE(l.ok);
  ASSERT_EQ(l.members.size(), 2u);
  EXPECT_TRUE(l.members[0].volume.endsWith("p1.cab"));
  EXPECT_TRUE(l.members[1].volume.endsWith("p2.cab"));
}

TEST(ArchiveListing, RarVolumeSetsAreFollowedToTheirLastVolume) {
  ONDRAK_REQUIRE_SHARED();
  const QString rar = testsupport::sharedDir() + "/fixtures/archives/rar/";
  // Two naming schemes are covered. In the newer one the volumes are part1 to part3; the older one
  // counts .rar, .r00, .r01, so r01 is the third volume.
  const struct {
    const char* first;
    const char* last;
  } sets[] = {{"rarfile_rar3-vols/rar3-vols.part1.rar", "rar3-vols.part3.rar"},
              {"rarfile_rar5-vols/rar5-vols.part1.rar", "rar5-vols.part3.rar"},
              {"rarfile_rar3-old/rar3-old.rar", "rar3-old.r01"}};
  for (const auto& set : sets) {
    SCOPED_TRACE(set.first);
    archivetest::Listing l = ListFile(rar + set.first);
    EXPECT_TRUE(l.ok);
    ASSERT_FALSE(l.members.empty());
    // Each member carries the volume it was read from, so the last one shows how far the set was
    // followed.
    EXPECT_TRUE(l.members.back().volume.endsWith(set.last)) << l.members.back().volume.toStdString();
    // The big file runs through all three volumes: one part in each.
    int parts = 0;
    // The comparison yields 0 or 1, so the sum counts the entries with that name.
    for (const TArcMember& m : l.members) parts += m.name == "vols\\bigfile.txt";
    EXPECT_EQ(parts, 3);
  }
  // A set whose next volume is missing fails after the notice.
  QTemporaryDir alone;
  // The copy has a name of its own and no neighbours, so the set breaks off after its first
  // volume.
  QFile::copy(rar + "rarfile_rar3-vols/rar3-vols.part1.rar", alone.filePath("x.part1.rar"));
  archivetest::Listing l = ListFile(alone.filePath("x.part1.rar"));
  EXPECT_FALSE(l.ok);
  EXPECT_EQ(l.errors, (std::vector<int>{aeNextVolume, aeFileNotFound}));
}

TEST(ArchiveListing, CabinetsNamingEachOtherInACircleAreDamaged) {
  // The second cabinet is the first once more: it names itself as the next cabinet.
  QTemporaryDir dir;
  const QString first = Fixture("cabset/test_read_format_cab_multi.p1.cab");
  QFile::copy(first, dir.filePath("loop.cab"));
  // This copy must have exactly the name that the first cabinet stores for its successor, or the
  // reader would report a missing file and not a circle.
  QFile::copy(first, dir.filePath("test_read_format_cab_multi.p2.cab"));
  archivetest::Listing l = ListFile(dir.filePath("loop.cab"));
  EXPECT_FALSE(l.ok);
  EXPECT_EQ(l.errors, (std::vector<int>{aeBadFileHeader}));
  // The member of loop.cab and the same member once more from the p2 copy. That copy then names
  // itself, and the walk has to stop there or it would never end.
  EXPECT_EQ(l.members.size(), 2u);
}

TEST(ArchiveListing, RarBlocksBeforeTheFilesArePassedOver) {
  // The first block after the archive header is a comment sub-block, not a member.
  archivetest::Listing l = ListFile(Fixture("libarchive_test_read_format_rar_subblock.rar"));
  ASSERT_TRUE(l.ok);
  ASSERT_EQ(l.members.size(), 1u);
  EXPECT_EQ(l.members[0].name, "test.txt");
  EXPECT_EQ(l.members[0].crc, 0xBEC8A242);
  // A Unix host's mode becomes DOS attributes.
  EXPECT_EQ(l.members[0].attributes, 0x20);
}

TEST(ArchiveListing, RarCommentsInHeaders) {
  archivetest::Listing l = ListFile(Fixture("rarfile_rar15-comment.rar"));
  ASSERT_TRUE(l.ok);
  // The archive comment in the main header is packed: present, but not readable.
  EXPECT_TRUE(l.comment.present);
  // A comment that cannot be read is no error: the listing still succeeds and only sets this flag.
  EXPECT_TRUE(l.comment.unreadable);
  EXPECT_TRUE(l.comment.text.isEmpty());
  ASSERT_EQ(l.members.size(), 2u);
  EXPECT_EQ(l.members[0].comment, "file1comment -----");
  EXPECT_EQ(l.members[1].comment, "file2comment -----");
}

TEST(ArchiveListing, RarNamesAndFailures) {
  archivetest::Listing unicode = ListFile(Fixture("libarchive_test_read_format_rar_unicode.rar"));
  ASSERT_EQ(unicode.members.size(), 6u);
  // Names come out as UTF-8 with backslashes between folders, whatever form the archive stores
  // them in.
  EXPECT_EQ(QString::fromUtf8(unicode.members[1].name),
            QString::fromUtf8("表だよ\\漢字長いファイル名long-filename-in-漢字.txt"));
  archivetest::Listing locked =
      ListFile(Fixture("libarchive_test_read_format_rar_encryption_header.rar"));
  EXPECT_FALSE(locked.ok);
  // An archive whose headers are locked gets a code of its own, so it is not mistaken for a
  // damaged one.
  EXPECT_EQ(locked.errors, std::vector<int>{aePasswordProtected});
}

TEST(ArchiveListing, ZipNamesWithoutTheUtf8FlagAreInTheDosCodePage) {
  // Info-ZIP's Unicode Path field: version 1, the CRC of the stored name, the UTF-8 name.
  auto unicodePath = [](const QByteArray& stored, const QByteArray& utf8) {
    // Nine bytes go before the name: two for the field's id, two for its size, one for the version
    // and four for the CRC.
    QByteArray field(9, '\0');
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(stored.constData()), uInt(stored.size())));
    qToLittleEndian(quint16(0x7075), field.data());
    qToLittleEndian(quint16(5 + utf8.size()), field.data() + 2);
    field[4] = 1;
    qToLittleEndian(crc, field.data() + 5);
    return field + utf8;
  };
  // With neither the flag nor a matching path field, the bytes decide. na\xC3\xAFve is well-formed
  // UTF-8 and is read as that; caf\x82 is not, since 0x82 cannot begin a character, so it is read
  // in code page 437, where 0x82 is é. In the last case the field's CRC was made from "old", so it
  // does not fit the stored name and the field is ignored.
  const struct {
    const char* what;
    testsupport::ZipMember member;
    const char* name;
  } cases[] = {
      {"code page 437", {"caf\x82.txt", "x"}, "caf\u00E9.txt"},
      {"code page 437, capitals", {"GR\x99SSE.TXT", "x"}, "GR\u00D6SSE.TXT"},
      {"the UTF-8 flag", {"caf\xC3\xA9.txt", "x", 0x0800}, "caf\u00E9.txt"},
      {"UTF-8 without the flag", {"na\xC3\xAFve.txt", "x"}, "na\u00EFve.txt"},
      {"a Unicode Path field", {"?.txt", "x", 0, unicodePath("?.txt", "\u00C5.txt")}, "\u00C5.txt"},
      {"a Unicode Path field of another name", {"\x8F.txt", "x", 0, unicodePath("old", "new")},
       "\u00C5.txt"},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString file = dir.filePath("names.zip");
    testsupport::writeFile(file, testsupport::MakeZipOf({c.member}));
    const archivetest::Listing listing = ListFile(file);
    ASSERT_EQ(listing.members.size(), 1u);
    // The result is UTF-8 in each of the cases, however the name was stored, so both sides are
    // decoded the same way.
    EXPECT_EQ(QString::fromUtf8(listing.members[0].name), QString::fromUtf8(c.name));
  }
}

namespace {

// The checksums the DOS archivers keep of a header, made good again after a name was
// patched: ARJ's CRC-32 of the basic header, LHA's byte sum of a level 0 or 1 header and
// its CRC-16 (of the header with the CRC zeroed) of a level 2 one.
void FixArjHeader(QByteArray& a, qsizetype header) {
  // The header opens with a two-byte id and this two-byte size. The CRC covers the `size` bytes
  // from offset 4 and stands right behind them: with a size of 46, bytes 4 to 49 are summed and
  // the result goes to offset 50.
  const int size = qFromLittleEndian<quint16>(a.constData() + header + 2);
  const uLong crc =
      crc32(0, reinterpret_cast<const Bytef*>(a.constData() + header + 4), uInt(size));
  qToLittleEndian(quint32(crc), a.data() + header + 4 + size);
}
void FixLhaHeader(QByteArray& a, qsizetype header) {
  // Byte 20 holds the header level in levels 0, 1 and 2 alike, so it can be read before the layout
  // is known.
  if (a[header + 20] != 2) {
    quint8 sum = 0;
    // Byte 0 gives the header's length without the first two bytes, so the sum starts at offset 2.
    // It is cut to eight bits at each step and kept in byte 1.
    for (int i = 0; i < quint8(a[header]); ++i) sum = quint8(sum + quint8(a[header + 2 + i]));
    a[header + 1] = char(sum);
    return;
  }
  // The fixed part of a level 2 header takes bytes 0 to 25. Byte 26 is the type of the first
  // extended header, and its data, beginning with the CRC, follows at 27. This holds only while
  // the common header is the first in the chain.
  constexpr int kCrcAt = 27;  // in the first extended header, the common one
  // The field lies inside the range summed below, so it has to be zero before the loop, or the old
  // value would go into the new CRC.
  a[header + kCrcAt] = a[header + kCrcAt + 1] = 0;
  quint16 crc = 0;
  // In a level 2 header the first two bytes give the length of the whole header, extended headers
  // included.
  for (int i = 0; i < qFromLittleEndian<quint16>(a.constData() + header); ++i) {
    crc ^= quint8(a[header + i]);
    // CRC-16 taken lowest bit first. The shift binds tighter than the xor, so the polynomial is
    // applied to the value already shifted.
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? quint16(crc >> 1 ^ 0xA001) : quint16(crc >> 1);
  }
  qToLittleEndian(crc, a.data() + header + kCrcAt);
}

// An LHA archive of one stored member "x" with a level 2 header whose extended headers
// are `extended` (type, data), written on system `system`.
QByteArray MakeLha2(char system, const std::vector<std::pair<int, QByteArray>>& extended) {
  QByteArray chain;
  for (size_t i = 0; i < extended.size(); ++i) {
    chain += char(extended[i].first) + extended[i].second;
    // Each extended header ends with the size of the next one, and 0 ends the chain. A size counts
    // the type byte, the data and these two bytes, so "?.TXT" makes 3 + 5 = 8.
    const int next = i + 1 < extended.size() ? 3 + int(extended[i + 1].second.size()) : 0;
    // One side of the plus has to be a QByteArray, since two chars would be added as numbers
    // instead of joined.
    chain += char(next & 0xFF) + QByteArray(1, char(next >> 8));
  }
  // The fields not set below, among them the date and the member's own CRC, stay zero; the tests
  // that use this archive look only at the member's name.
  QByteArray h(26, '\0');
  qToLittleEndian(quint16(26 + chain.size()), h.data());
  h.replace(2, 5, "-lh0-");
  qToLittleEndian(quint32(1), h.data() + 7);
  qToLittleEndian(quint32(1), h.data() + 11);
  h[19] = 0x20;
  h[20] = 2;
  h[23] = system;
  // The size of the first extended header stands here in the fixed part, since no header comes
  // before it to announce it. The later sizes are in the chain.
  qToLittleEndian(quint16(extended.empty() ? 0 : 3 + extended[0].second.size()), h.data() + 24);
  // The one byte of data follows the headers, and a zero byte, a header of length 0, marks the end
  // of the archive.
  return h + chain + "x" + QByteArray(1, '\0');
}

// Writes the low byte of each unit first by hand, so the result is the same on a machine of either
// byte order.
QByteArray Utf16Le(const QString& text) {
  QByteArray out;
  for (QChar c : text) out += char(c.unicode() & 0xFF) + QByteArray(1, char(c.unicode() >> 8));
  return out;
}

}  // namespace

TEST(ArchiveListing, DosEraNamesAreInTheDosCodePageUnlessTheirSystemSaysOtherwise) {
  // Real archives whose member name had bytes replaced in place by code page 437's
  // é (0x82) and Ö (0x99), the system the header names set where the format keeps one.
  enum Fix { fixNone, fixArj, fixLha };
  struct Case {
    const char* what;
    const char* fixture;
    QByteArray from, to;
    Fix fix;
    // In a level 1 LHA header this byte comes after the name and the data CRC: 22 fixed bytes, 10
    // for README.TXT and 2 for the CRC make 34. At level 2 no name stands before it, and it is at
    // 23.
    int systemAt;  // from the header's start; -1: left as made
    char system;
    QByteArray name;
  };
  // A header that names Unix keeps the bytes as they are stored, even when they are not valid
  // UTF-8. For the other ARJ cases well-formed UTF-8 is accepted as such, and code page 437 is
  // used for the rest.
  const Case cases[] = {
      {"ARJ made on DOS", "made_arj_dos2d.arj", "DEEP.BIN", "D\x82\x99P.BIN", fixArj, -1, 0,
       "SUBDIR\\DEEPER\\D\u00E9\u00D6P.BIN"},
      {"ARJ made on DOS, in UTF-8", "made_arj_dos2d.arj", "DEEP.BIN", "D\xC3\xA9P.BIN", fixArj, -1,
       0, "SUBDIR\\DEEPER\\D\u00E9P.BIN"},
      {"ARJ made on Windows", "made_arj_dos2d.arj", "DEEP.BIN", "D\x82\x99P.BIN", fixArj, 7, 11,
       "SUBDIR\\DEEPER\\D\u00E9\u00D6P.BIN"},
      {"ARJ made on Unix", "made_arj_dos2d.arj", "DEEP.BIN", "D\x82\x99P.BIN", fixArj, 7, 2,
       "SUBDIR\\DEEPER\\D\x82\x99P.BIN"},
      {"LHA level 0", "made_jlha_h0.lzh", "README.TXT", "RE\x82\x99ME.TXT", fixLha, -1, 0,
       "RE\u00E9\u00D6ME.TXT"},
      {"LHA level 1 made on Unix", "made_jlha_h1.lzh", "README.TXT", "RE\x82\x99ME.TXT", fixLha, 34,
       'U', "RE\x82\x99ME.TXT"},
      {"LHA level 2", "made_jlha_h2.lzh", "README.TXT", "RE\x82\x99ME.TXT", fixLha, 23, 'M',
       "RE\u00E9\u00D6ME.TXT"},
      {"LHA level 2 made on Unix", "made_jlha_h2.lzh", "README.TXT", "RE\x82\x99ME.TXT", fixLha, 23,
       'U', "RE\x82\x99ME.TXT"},
      {"ARC", "made_arc521.arc", "A_Very_Long_", "A_V\x82ry_L\x99ng_", fixNone, -1, 0,
       "A_V\u00E9ry_L\u00D6ng_"},
      {"HA", "made_ha0999_hsc_dirs.ha", "A_Very_Long_", "A_V\x82ry_L\x99ng_", fixNone, -1, 0,
       "A_V\u00E9ry_L\u00D6ng_File_Name_For_Directory_Reader_Testing.txt"},
      {"ZOO made on Unix", "unarc-rs_store.zoo", "license", "lic\x82ns\x99", fixNone, -1, 0,
       "..\\lic\x82ns\x99"},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray bytes = testsupport::readFile(Fixture(c.fixture));
    const qsizetype at = bytes.indexOf(c.from);
    ASSERT_GT(at, 0);
    // The lengths must match, or all that follows the name would move and the sizes and offsets in
    // the archive would no longer fit.
    ASSERT_EQ(c.from.size(), c.to.size());
    bytes.replace(at, c.to.size(), c.to);
    // Looks backwards from the name for the header it belongs to. An ARJ header begins with the
    // two bytes searched for, while the LHA method text stands two bytes into its header, hence
    // the 2 taken off.
    const qsizetype header = c.fix == fixArj   ? bytes.lastIndexOf("\x60\xEA", at)
                             : c.fix == fixLha ? bytes.lastIndexOf("-lh", at) - 2
                                               : 0;
    // Set before the checksums are made good, because the system byte is itself part of what they
    // cover.
    if (c.systemAt >= 0) bytes[header + c.systemAt] = c.system;
    if (c.fix == fixArj) FixArjHeader(bytes, header);
    if (c.fix == fixLha) FixLhaHeader(bytes, header);
    const archivetest::Listing listing =
        ListFile(archivetest::WriteTemp(dir.path(), QString::fromLatin1(c.fixture), bytes));
    ASSERT_TRUE(listing.ok);
    ASSERT_FALSE(listing.members.empty());
    // Only the first member is compared, so a new case has to patch the name that its archive
    // lists first.
    EXPECT_EQ(listing.members[0].name, c.name);
  }

  // ZOO: the system id in the variable part of the entry (0 Unix, 1 DOS).
  QByteArray zoo = testsupport::readFile(Fixture("unarc-rs_store.zoo"));
  zoo.replace(zoo.indexOf("license"), 7, "lic\x82ns\x99");
  // The file header keeps the position of the first entry at offset 24. The offsets below count
  // from that entry.
  const qsizetype entry = qFromLittleEndian<quint32>(zoo.constData() + 24);
  const int nameLength = quint8(zoo[entry + 56]), dirLength = quint8(zoo[entry + 57]);
  // The variable part begins at 58 with the name and the folder, whose lengths stand at 56 and 57,
  // and the system id follows them. Lengths of 8 and 3 would put it at 58 + 8 + 3 = 69.
  zoo[entry + 58 + nameLength + dirLength] = 1;
  archivetest::Listing listing = ListFile(archivetest::WriteTemp(dir.path(), "dos.zoo", zoo));
  ASSERT_EQ(listing.members.size(), 1u);
  EXPECT_EQ(listing.members[0].name, QByteArray("..\\lic\u00E9ns\u00D6"));

  // UNLHA32's UTF-16 names win over the stored ones.
  const QByteArray lha = MakeLha2('w', {{0x00, QByteArray(2, '\0')},
                                        {0x01, "?.TXT"},
                                        {0x02, "D?\xFF"},
                                        {0x44, Utf16Le(QString::fromUtf8("\u00D6\u0141.TXT"))},
                                        {0x45, Utf16Le(QString::fromUtf8("D\u00E4\uFFFFsub"))}});
  listing = ListFile(archivetest::WriteTemp(dir.path(), "unicode.lzh", lha));
  ASSERT_EQ(listing.members.size(), 1u);
  EXPECT_EQ(listing.members[0].name, QByteArray("D\u00E4\\sub\\\u00D6\u0141.TXT"));
  // Without them the stored names count, in the DOS code page.
  listing = ListFile(archivetest::WriteTemp(
      dir.path(), "stored.lzh", MakeLha2('w', {{0x01, "\x8E.TXT"}, {0x02, "D\x84\xFFsub"}})));
  ASSERT_EQ(listing.members.size(), 1u);
  EXPECT_EQ(listing.members[0].name, QByteArray("D\u00E4\\sub\\\u00C4.TXT"));
}

TEST(ArchiveListing, OneFileFormats) {
  // Without a stored name the member is named after the archive without its last
  // extension, and without a stored time it takes the archive file's date.
  archivetest::Listing noname = ListFile(Fixture("made_gzip_n_noname_README.TXT.gz"));
  ASSERT_EQ(noname.members.size(), 1u);
  EXPECT_EQ(noname.members[0].name, "made_gzip_n_noname_README.TXT");
  EXPECT_EQ(noname.members[0].unpackedSize, 2960);
  EXPECT_EQ(
      noname.members[0].date.ToDateTime().toSecsSinceEpoch(),
      QFileInfo(Fixture("made_gzip_n_noname_README.TXT.gz")).lastModified().toSecsSinceEpoch());
  archivetest::Listing compressed = ListFile(Fixture("made_compress_README.TXT.Z"));
  EXPECT_EQ(compressed.type, atGZip);
  ASSERT_EQ(compressed.members.size(), 1u);
  EXPECT_EQ(compressed.members[0].name, "made_compress_README.TXT");
  EXPECT_EQ(compressed.members[0].packedSize, 790);
  // A compress file records neither the unpacked size nor a checksum. The packed size stands in
  // for the first, though the text itself is 2960 bytes long, and 0 for the second.
  EXPECT_EQ(compressed.members[0].unpackedSize, 790);
  EXPECT_EQ(compressed.members[0].crc, 0u);
}

TEST(ArchiveListing, TarNeedsItsExtensionAndChecksum) {
  QByteArray tar = testsupport::readFile(Fixture("made_gnutar_gnu.tar"));
  QByteArray badSum = tar;
  // The checksum is written at offset 148 as six octal digits. The 512 bytes of a header add up to
  // at most 130,560, which is 377000 in octal, so a leading 7 can never be right.
  badSum[148] = '7';
  QTemporaryDir dir;
  struct Case {
    const char* name;
    // A reference, so the table makes no copies; the arrays it refers to are declared before it
    // and outlive it.
    const QByteArray& bytes;
    TArcType type;
  } cases[] = {
      {"a.TAR", tar, atTAR},
      {"a.dat", tar, atUnknown},
      {"a.tar", badSum, atUnknown},
  };
  for (const Case& c : cases) {
    archivetest::Listing l = ListFile(archivetest::WriteTemp(dir.path(), c.name, c.bytes));
    EXPECT_EQ(l.type, c.type) << c.name;
  }
  archivetest::Listing gnu = ListFile(Fixture("libarchive_test_compat_gtar_1.tar"));
  ASSERT_EQ(gnu.members.size(), 1u);
  // Twice what the 100-byte name field of a tar header can hold, so the whole name has to be put
  // together from GNU tar's long name entry.
  EXPECT_EQ(gnu.members[0].name.size(), 200);
}

TEST(ArchiveListing, ComponentErrors) {
  archives::ArchiveReader missing;
  missing.SetArchiveFile("/nonexistent/x.zip");
  EXPECT_EQ(missing.ArcType(), atNA);
  // The path of a file that does not exist is not kept.
  EXPECT_TRUE(missing.ArchiveFile().isEmpty());
  std::vector<int> codes;
  // The other two readers get copies of this handler, which still write to the same `codes`. The
  // last check therefore sees the errors of all three in the order of the Activate calls.
  missing.OnError = [&](int code, const QString&, const QString&) { codes.push_back(code); };
  // Does nothing, but has to be set: a reader without OnRead fails with an error of its own, as
  // the next one shows.
  missing.OnRead = [](archives::ArchiveReader&, qint64, int) {};
  EXPECT_FALSE(missing.Activate());

  archives::ArchiveReader noCallback;
  noCallback.SetArchiveFile(Fixture("made_zip_basic.zip"));
  noCallback.OnError = missing.OnError;
  EXPECT_FALSE(noCallback.Activate());

  QTemporaryDir dir;
  archives::ArchiveReader folder;
  folder.SetArchiveFile(dir.path());
  // A folder exists but cannot be read as an archive, so it gets a type different from that of a
  // missing path.
  EXPECT_EQ(folder.ArcType(), atFileError);
  folder.OnError = missing.OnError;
  folder.OnRead = missing.OnRead;
  EXPECT_FALSE(folder.Activate());
  EXPECT_EQ(codes, (std::vector<int>{aeUnknownFileType, aeOnReadNotAssigned, aeHeaderIdError}));
}

TEST(ArchiveListing, ReaderCallsBackWithPositionAndCount) {
  archives::ArchiveReader reader;
  reader.SetArchiveFile(Fixture("made_arc521_store.arc"));
  std::vector<std::pair<qint64, int>> calls;
  int activations = 0, deactivations = 0;
  reader.OnActivate = [&](archives::ArchiveReader&) { ++activations; };
  reader.OnDeactivate = [&](archives::ArchiveReader&) { ++deactivations; };
  reader.OnRead = [&](archives::ArchiveReader& r, qint64 pos, int count) {
    calls.push_back({pos, count});
    // The count already includes the member being reported, so the first call says 1.
    EXPECT_EQ(r.MemberCount(), count);
  };
  ASSERT_TRUE(reader.Activate());
  // Headers of 29 bytes, each followed by its data (EMPTY.DAT 0, FILE_ID.DIZ 139, ...).
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0], (std::pair<qint64, int>{1, 1}));
  EXPECT_EQ(calls[1], (std::pair<qint64, int>{30, 2}));
  // Positions are those of the headers, counted from 1. EMPTY.DAT adds only its header, 1 + 29 =
  // 30, and FILE_ID.DIZ its header and data, 30 + 29 + 139 = 198.
  EXPECT_EQ(calls[2], (std::pair<qint64, int>{30 + 29 + 139, 3}));
  EXPECT_EQ(reader.TotalUnpacked(), 0 + 139 + 23 + 2960);
  EXPECT_EQ(activations, 1);
  // Nothing here closes the reader: Activate runs through all members and deactivates by itself
  // before it returns.
  EXPECT_EQ(deactivations, 1);
}

TEST(ArchiveListing, MemberDates) {
  struct Case {
    TArcDate date;
    const char* text;
    quint32 dos;
  } cases[] = {
      {TArcDate::FromDos(0x5753'6D3A), "2023-10-19 13:41:52", 0x5753'6D3A},
      {TArcDate::FromDos(0), "1980-01-01 00:00:00", 0x0021'0000},  // no date: the DOS epoch
      {TArcDate::FromDos(0x5760'0000), "1980-01-01 00:00:00", 0x0021'0000},  // month 0 is none
      {TArcDate(), "1980-01-01 00:00:00", 0x0021'0000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.date.ToText(), c.text);
    // An absent date is written back as 0x0021'0000, month 1 and day 1 of year 0, and not as the
    // zero it may have been read from.
    EXPECT_EQ(c.date.ToDos(), c.dos);
    EXPECT_EQ(c.date.ToDateTime().toString("yyyy-MM-dd HH:mm:ss"), c.text);
  }
  // Unix times are shown in local time; outside 1980-2099 they have no DOS date.
  QDateTime local(QDate(2024, 1, 15), QTime(10, 20, 30));
  // The seconds are made from a local time and shown as local time again, so the text is the same
  // in whatever zone the test runs.
  TArcDate unix = TArcDate::FromUnix(local.toSecsSinceEpoch());
  EXPECT_EQ(unix.ToText(), "2024-01-15 10:20:30");
  EXPECT_EQ(unix.ToDos(), 0x582F'528Fu);
  // 1970 lies before the DOS range and gives 0, unlike a date that was never set, which gives the
  // DOS epoch.
  EXPECT_EQ(TArcDate::FromUnix(0).ToDos(), 0u);
  EXPECT_EQ(TArcDate::FromDateTime(local), unix);
}
