// Extracting real members of every format and method, and the rules every extractor
// follows: selection, events, results, safe names.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "ArchiveTestSupport.h"
#include "support/ZipMaker.h"
#include "archives/ExtractFeedback.h"
#include "archives/Extractors.h"
#include "archives/SafePath.h"
#include "archives/TypeDetection.h"
#include "archives/codecs/Codecs.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"

using namespace archives;
using archivetest::Fixture;

namespace {

// Gathers what one extraction returned and reported through its events. `errors` and `texts` grow
// together, so entry i of both belongs to the same error.
struct Outcome {
  bool ok = false;
  int result = 0;
  std::vector<std::pair<QString, bool>> ends;  // path, CRC passed
  std::vector<int> errors;
  QStringList texts;
};

// Null when there is no extractor for the detected type, as for CAB; otherwise the caller owns an
// extractor already set to the archive.
std::unique_ptr<TUnBase> ExtractorFor(const QString& archive) {
  std::unique_ptr<TUnBase> x = MakeExtractor(DetectArchiveType(archive).type);
  if (x) x->SetArchiveFile(archive);
  return x;
}

// The handlers refer to this call's `r`, so run an extractor again only through this helper, which
// installs new ones first. OnBegin, the file spec and the requested names are left as the caller
// set them.
Outcome Extract(TUnBase& x, const QString& dest) {
  Outcome r;
  x.SetExtractDir(dest);
  x.OnEnd = [&](TUnBase&, const QString& path, bool passed) { r.ends.push_back({path, passed}); };
  x.OnError = [&](int code, const QString& text, const QString&) {
    r.errors.push_back(code);
    r.texts << text;
  };
  r.ok = x.Extract();
  r.result = x.ResultCode();
  return r;
}

// An empty `names` asks for the whole archive. A missing extractor is recorded as a test failure
// and gives a default Outcome, so the caller goes on with `ok` false.
Outcome ExtractFile(const QString& archive, const QString& dest, const QStringList& names = {}) {
  std::unique_ptr<TUnBase> x = ExtractorFor(archive);
  if (!x) {
    ADD_FAILURE() << "no extractor for " << archive.toStdString();
    return {};
  }
  x->SetRequestedNames(names);
  return Extract(*x, dest);
}

// Counts through all subfolders. Folders themselves don't count, nor do hidden files, since the
// filter lacks QDir::Hidden.
int FilesIn(const QString& dir) {
  int n = 0;
  QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    ++n;
  }
  return n;
}

}  // namespace

// Checks each archive twice: by the extractor's own verdict in its end events, and by a checksum
// computed here from the written bytes and compared with the listing. An extractor that wrongly
// reports success is caught by the second.
TEST(ArchiveExtract, EveryMethodGivesTheStoredChecksum) {
  struct Case {
    const char* file;
    codecs::Check check;
    int files;
    const char* notWritten = "";  // a member that is no regular file
  } cases[] = {
      {"made_zip_basic.zip", codecs::Check::kCrc32, 9},     // stored, deflated
      {"codecs/zip_legacy.zip", codecs::Check::kCrc32, 9},  // shrunk, reduced 1-4, imploded
      {"made_arj_dos2d.arj", codecs::Check::kCrc32, 9},     // ARJ 0 and 1
      {"codecs/arj_m2.arj", codecs::Check::kCrc32, 3},
      {"codecs/arj_m3.arj", codecs::Check::kCrc32, 3},
      {"codecs/arj_m4.arj", codecs::Check::kCrc32, 3},
      {"made_jlha_h1.lzh", codecs::Check::kCrc16, 9},                // -lh5-, -lh0-
      {"codecs/lharc_lh1.lzh", codecs::Check::kCrc16, 1},            // -lh1-
      {"unarc-rs_store.zoo", codecs::Check::kCrc16, 1},              // ZOO 0
      {"unarc-rs_default.zoo", codecs::Check::kCrc16, 1},            // ZOO 1
      {"unarc-rs_high_per.zoo", codecs::Check::kCrc16, 1},           // ZOO 2
      {"made_arc521.arc", codecs::Check::kCrc16, 8},                 // ARC 2 and 8
      {"codecs/arc_squeezed_packed.arc", codecs::Check::kCrc16, 2},  // 3 and 4
      {"codecs/arc_old_crunched.arc", codecs::Check::kCrc16, 3},     // 5, 6 and 7
      {"codecs/arc_squashed.arc", codecs::Check::kCrc16, 1},         // 9
      {"made_gzip_named_README.TXT.gz", codecs::Check::kCrc32, 1},
      {"made_gnutar_ustar.tar", codecs::Check::kNone, 9},
      {"rarfile_rar3-subdirs.rar", codecs::Check::kCrc32, 4},
      {"libarchive_test_read_format_rar_unicode.rar", codecs::Check::kCrc32, 3, "ファイル"},
      {"rarfile_rar5-subdirs.rar", codecs::Check::kCrc32, 4},
      {"rarfile_rar5-times.rar", codecs::Check::kCrc32, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    QTemporaryDir dest;
    Outcome r = ExtractFile(Fixture(c.file), dest.path());
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.errors.empty());
    // Both counts must equal `files`, so a directory member may not raise an end event of its own.
    EXPECT_EQ(int(r.ends.size()), c.files);
    EXPECT_EQ(FilesIn(dest.path()), c.files);
    for (const auto& [path, passed] : r.ends) EXPECT_TRUE(passed) << path.toStdString();
    // Each file against the checksum its archive lists.
    for (const TArcMember& m : archivetest::ListFile(Fixture(c.file)).members) {
      // The test for a non-empty `notWritten` is needed because every name ends with an empty
      // string; without it the default "" would skip all members.
      if (m.directory || (*c.notWritten && m.name.endsWith(c.notWritten))) continue;
      // Maps the listed name to the path on disk, for example dir\file.txt to dir/file.txt. For
      // kNone, the tar case, the size comparison is the only check on the content.
      QByteArray bytes = testsupport::readFile(dest.filePath(SafeRelativePath(m.name, true)));
      EXPECT_EQ(bytes.size(), m.unpackedSize) << m.name.constData();
      if (c.check == codecs::Check::kCrc32) {
        EXPECT_EQ(codecs::Crc32(0, bytes.constData(), bytes.size()), m.crc) << m.name.constData();
      } else if (c.check == codecs::Check::kCrc16) {
        EXPECT_EQ(codecs::Crc16(0, bytes.constData(), bytes.size()), m.crc) << m.name.constData();
      }
    }
  }
}

TEST(ArchiveExtract, LhaMethod4AndOldStoredArc) {
  QTemporaryDir dir;
  // An -lh5- stream of a file under 4 KB uses no distance beyond 4 KB, so it is an -lh4-
  // stream too: relabel the first member (level 0: the header checksum follows).
  QByteArray lzh = testsupport::readFile(Fixture("made_jlha_h0.lzh"));
  // A level 0 header starts with its size and its checksum, then the method name in bytes 2 to 6,
  // which puts the digit at byte 5.
  ASSERT_EQ(lzh.mid(2, 5), "-lh5-");
  lzh[5] = '4';
  // The checksum is the sum of the header bytes modulo 256. Changing '5' to '4' lowers the sum by
  // one, so the stored byte drops by one too.
  lzh[1] = char(lzh[1] - 1);
  // ARC method 1: the oldest header, without the unpacked size.
  QByteArray text = "Party like it's 1999.\r\n";
  QByteArray arc("\x1A\x01", 2);
  // The name field has a fixed width of 13 bytes: the 7 characters of OLD.TXT and 6 zeros.
  arc += QByteArray("OLD.TXT").leftJustified(13, '\0');
  quint32 size = quint32(text.size());
  arc += QByteArray(reinterpret_cast<const char*>(&size), 4);
  arc += QByteArray("\x21\x58\x00\x60", 4);
  quint16 crc = codecs::Crc16(0, text.constData(), text.size());
  arc += QByteArray(reinterpret_cast<const char*>(&crc), 2);
  // Method 1 stores the text as it is, so the 23 bytes follow the header directly. The explicit
  // length 2 keeps the zero byte of the end marker, which a plain C string would lose.
  arc += text + QByteArray("\x1A\x00", 2);
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* member;
    int size;
  } cases[] = {{"lh4.lzh", lzh, "README.TXT", 2960}, {"old.arc", arc, "OLD.TXT", 23}};
  for (const Case& c : cases) {
    QTemporaryDir dest;
    Outcome r =
        ExtractFile(archivetest::WriteTemp(dir.path(), c.name, c.bytes), dest.path(), {c.member});
    EXPECT_TRUE(r.ok) << c.name;
    ASSERT_EQ(r.ends.size(), 1u) << c.name;
    EXPECT_TRUE(r.ends[0].second) << c.name;
    EXPECT_EQ(QFileInfo(dest.filePath(c.member)).size(), c.size);
  }
}

TEST(ArchiveExtract, ArjMemberSplitOverVolumesIsJoined) {
  QTemporaryDir dest;
  // Only the first volume is named; the extractor has to find the others itself. The joined member
  // must end once, not once per volume, and its file takes the case stored in the archive, not
  // that of the request.
  Outcome r = ExtractFile(Fixture("arjvol/made_arj_vol.arj"), dest.path(), {"bigfile.bin"});
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.ends.size(), 1u);
  EXPECT_TRUE(r.ends[0].second);
  QByteArray big = testsupport::readFile(dest.filePath("BIGFILE.BIN"));
  EXPECT_EQ(big.size(), 60000);
  EXPECT_EQ(codecs::Crc32(0, big.constData(), big.size()), 0xF199FA55u);
}

TEST(ArchiveExtract, TarHardLinkGetsItsFilesData) {
  QTemporaryDir dest;
  Outcome r = ExtractFile(Fixture("libarchive_test_compat_tar_hardlink_1.tar"), dest.path());
  ASSERT_TRUE(r.ok);
  QByteArray original = testsupport::readFile(dest.filePath("xmcd-3.3.2/docs_d/READMf"));
  // The fixed size keeps two missing or empty files from passing as equal in the next check.
  EXPECT_EQ(original.size(), 321);
  EXPECT_EQ(testsupport::readFile(dest.filePath("xmcd-3.3.2/README")), original);
}

TEST(ArchiveExtract, SelectionByNamesAndSpec) {
  QString zip = Fixture("made_zip_basic.zip");
  {
    // Requested names: full names, either separator, without regard to case; only those.
    QTemporaryDir dest;
    // The request is in lower case with a forward slash, yet the file appears as
    // SUBDIR/NESTED.TXT: matching ignores case, and the path written follows the archive.
    Outcome r = ExtractFile(zip, dest.path(), {"subdir/nested.txt", "README.TXT"});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.ends.size(), 2u);
    EXPECT_TRUE(QFile::exists(dest.filePath("SUBDIR/NESTED.TXT")));
    EXPECT_EQ(FilesIn(dest.path()), 2);
  }
  {
    // Names are names, never masks; one the archive lacks fails the extraction.
    QTemporaryDir dest;
    // README.TXT is still written, and "*.TXT" matches nothing although the archive holds several
    // such files. The missing name is reported once, and its code is also the final result.
    Outcome r = ExtractFile(zip, dest.path(), {"README.TXT", "*.TXT"});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.result, aeFileNotFound);
    EXPECT_EQ(r.errors, std::vector<int>{aeFileNotFound});
    EXPECT_TRUE(QFile::exists(dest.filePath("README.TXT")));
  }
  {
    // A spec with wildcards selects by the file-name part; folders can be left out.
    QTemporaryDir dest;
    std::unique_ptr<TUnBase> x = ExtractorFor(zip);
    x->SetFileSpec("*.TXT");
    // NESTED.TXT is stored under SUBDIR, so finding it directly in the destination shows both that
    // the spec looked past the folder and that the folder was dropped.
    x->SetRestoreFolders(false);
    Outcome r = Extract(*x, dest.path());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.ends.size(), 5u);
    EXPECT_TRUE(QFile::exists(dest.filePath("NESTED.TXT")));
  }
  {
    // A spec without wildcards ends after its first member; the begin event can
    // deselect a member.
    QTemporaryDir dest;
    std::unique_ptr<TUnBase> x = ExtractorFor(Fixture("made_jlha_h1.lzh"));
    x->SetFileSpec("DEEP.BIN");
    Outcome r = Extract(*x, dest.path());
    EXPECT_EQ(r.ends.size(), 1u);
    QTemporaryDir dest2;
    // The same extractor runs a second time: the new spec replaces DEEP.BIN, and "*.*" lets all
    // nine members reach the begin event.
    x->SetFileSpec("*.*");
    std::vector<int> indexes;
    x->OnBegin = [&](TUnBase&, const QString& path, int index, bool& selected) {
      indexes.push_back(index);
      selected = !path.endsWith(".TXT", Qt::CaseInsensitive);
    };
    r = Extract(*x, dest2.path());
    EXPECT_EQ(r.ends.size(), 4u);
    // The index is one more than the number of members taken so far. The first member is turned
    // down, so the second also gets 1; three are taken and bring it to 4, where it stays over the
    // rejected ones until the last member is taken as the fourth.
    EXPECT_EQ(indexes, (std::vector<int>{1, 1, 2, 3, 4, 4, 4, 4, 4}));
  }
}

// Parent steps, leading slashes and drive letters are dropped, not resolved:
// a/../../../b/climb.txt becomes a/b/climb.txt.
TEST(ArchiveExtract, StoredPathsStayInsideTheDestination) {
  QTemporaryDir dir, dest;
  QString zip = archivetest::WriteTemp(dir.path(), "evil.zip",
                                       testsupport::MakeZip({{"../up.txt", "1"},
                                                             {"/abs/root.txt", "2"},
                                                             {"C:\\win\\drive.txt", "3"},
                                                             {"a/../../../b/climb.txt", "4"},
                                                             {"ok/./plain.txt", "5"}}));
  // Extracting one level below `dest` makes an escape visible, since a file climbing out of "out"
  // would land beside it and show up in the parent's entry list.
  Outcome r = ExtractFile(zip, dest.path() + "/out");
  ASSERT_TRUE(r.ok);
  const char* expected[] = {"up.txt", "abs/root.txt", "win/drive.txt", "a/b/climb.txt",
                            "ok/plain.txt"};
  for (const char* e : expected)
    EXPECT_TRUE(QFile::exists(dest.filePath(QString("out/") + e))) << e;
  EXPECT_EQ(QDir(dest.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{"out"});
  EXPECT_FALSE(QFile::exists(dir.filePath("up.txt")));
}

// A name of nothing but parent steps leaves an empty path, and a control character becomes an
// underscore. The literal with \x01 is split in two because the following b would otherwise be
// read as part of the hex escape.
TEST(ArchiveExtract, SafeRelativePaths) {
  struct Case {
    const char* name;
    bool keepFolders;
    const char* path;
  } cases[] = {
      {"dir\\file.txt", true, "dir/file.txt"},
      {"dir\\file.txt", false, "file.txt"},
      {"..\\..\\x", true, "x"},
      {"D:\\x\\y", true, "x/y"},
      {"//server/share/z", true, "server/share/z"},
      {"a\x01"
       "b",
       true, "a_b"},
      {"..", true, ""},
      {"dir\\", true, "dir"},
  };
  for (const Case& c : cases) EXPECT_EQ(SafeRelativePath(c.name, c.keepFolders), c.path) << c.name;
}

TEST(ArchiveExtract, FailuresGiveTheirCodes) {
  QTemporaryDir dir;
  QByteArray zip = testsupport::MakeZip({{"A.TXT", "some text"}});
  // Finds the central directory entry of the only member. In it the flags are at offset 8, the
  // method at 10 and the CRC at 16. The local header is left unchanged, so the expected codes also
  // show that the central entry decides.
  qsizetype central = zip.indexOf(QByteArray("PK\x01\x02", 4));
  QByteArray locked = zip, unknown = zip, badCrc = zip;
  locked[central + 8] = 1;       // encrypted
  unknown[central + 10] = 99;    // method 99
  badCrc[central + 16] ^= 0x55;  // stored CRC
  // README.TXT's deflate data starting with a block of the reserved type 3.
  QByteArray damaged = testsupport::readFile(Fixture("made_zip_basic.zip"));
  // The fixed part of a local header is 30 bytes and the name follows it, so the header starts 30
  // bytes before the name's first occurrence. The signature check below confirms that the right
  // place was found.
  qsizetype local = damaged.indexOf("README.TXT") - 30;
  ASSERT_EQ(damaged.mid(local, 4), QByteArray("PK\x03\x04", 4));
  // The data begins after the name and the extra field, whose lengths are at offsets 26 and 28;
  // reading the low byte of each is enough for lengths below 256. Deflate reads bits from the low
  // end, so 0xFF gives a final block of type 3.
  damaged[local + 30 + uchar(damaged[local + 26]) + uchar(damaged[local + 28])] = char(0xFF);
  struct Case {
    const char* name;
    QByteArray bytes;
    bool ok;
    int result;
  } cases[] = {
      {"locked.zip", locked, false, aePasswordProtected},
      {"unknown.zip", unknown, false, aeUnknownMethod},
      {"crc.zip", badCrc, true, 0},
      {"damaged.zip", damaged, false, aeInvalidCode},
  };
  for (const Case& c : cases) {
    QTemporaryDir dest;
    Outcome r = ExtractFile(archivetest::WriteTemp(dir.path(), c.name, c.bytes), dest.path());
    EXPECT_EQ(r.ok, c.ok) << c.name;
    EXPECT_EQ(r.result, c.result) << c.name;
  }
  // A wrong checksum still writes the file and says so at its end.
  QTemporaryDir dest;
  Outcome r = ExtractFile(archivetest::WriteTemp(dir.path(), "crc.zip", badCrc), dest.path());
  ASSERT_EQ(r.ends.size(), 1u);
  EXPECT_FALSE(r.ends[0].second);
  EXPECT_EQ(testsupport::readFile(dest.filePath("A.TXT")), "some text");
  // Old RAR methods (unpack version below 2.0) and formats no kind extracts.
  Outcome old = ExtractFile(Fixture("rarfile_rar15-comment.rar"), dest.path());
  EXPECT_EQ(old.result, aeVersionError);
  EXPECT_EQ(old.texts, QStringList{"RAR Error"});
  // The extractor is chosen by hand here, because detection would not pair a CAB file with the ZIP
  // kind. The mismatch is reported as a result code, while a type without an extractor gives a
  // null pointer.
  std::unique_ptr<TUnBase> zipKind = MakeExtractor(atZIP);
  zipKind->SetArchiveFile(Fixture("made_gcab_mszip.cab"));
  EXPECT_EQ(Extract(*zipKind, dest.path()).result, aeUnsupportedType);
  EXPECT_EQ(MakeExtractor(atCAB), nullptr);
  EXPECT_EQ(MakeExtractor(atHA), nullptr);
}

TEST(ArchiveExtract, RarVolumeSetsFromSharedFixtures) {
  ONDRAK_REQUIRE_SHARED();
  const QString rar = testsupport::sharedDir() + "/fixtures/archives/rar/";
  for (const char* first :
       {"rarfile_rar3-vols/rar3-vols.part1.rar", "rarfile_rar5-vols/rar5-vols.part1.rar",
        "rarfile_rar3-old/rar3-old.rar"}) {
    SCOPED_TRACE(first);
    QTemporaryDir dest;
    // Each set is opened by its first volume and must yield the same 205000 bytes, so one size and
    // one checksum serve all three.
    Outcome r = ExtractFile(rar + first, dest.path(), {"vols/bigfile.txt"});
    EXPECT_TRUE(r.ok);
    QByteArray big = testsupport::readFile(dest.filePath("vols/bigfile.txt"));
    EXPECT_EQ(big.size(), 205000);
    EXPECT_EQ(codecs::Crc32(0, big.constData(), big.size()), 0x509AD74Cu);
  }
  // Without the rest of the set the member spanning it fails and is not left half written.
  QTemporaryDir alone, dest;
  // Copying the first volume alone into an empty directory keeps the extractor from finding its
  // neighbours in the fixture folder.
  QFile::copy(rar + "rarfile_rar3-vols/rar3-vols.part1.rar", alone.filePath("rar3-vols.part1.rar"));
  Outcome r = ExtractFile(alone.filePath("rar3-vols.part1.rar"), dest.path());
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.result, aeReadError);
  EXPECT_FALSE(QFile::exists(dest.filePath("vols/bigfile.txt")));
}

TEST(ArchiveExtract, EverySharedFixtureListsAndExtractsOrFailsCleanly) {
  ONDRAK_REQUIRE_SHARED();
  QDirIterator it(testsupport::sharedDir() + "/fixtures/archives", QDir::Files,
                  QDirIterator::Subdirectories);
  int files = 0;
  while (it.hasNext()) {
    QString path = it.next();
    if (path.endsWith(".md")) continue;
    ++files;
    SCOPED_TRACE(path.toStdString());
    archivetest::Listing l = archivetest::ListFile(path);
    EXPECT_TRUE(l.ok || !l.errors.empty());
    // Types without an extractor are only listed. For the others a failed extraction is
    // acceptable, provided it leaves a nonzero result code.
    if (std::unique_ptr<TUnBase> x = ExtractorFor(path)) {
      QTemporaryDir dest;
      Outcome r = Extract(*x, dest.path());
      EXPECT_TRUE(r.ok || r.result != 0);
    }
  }
  // Without this lower bound, an empty or moved fixture folder would let the test pass without
  // checking a single archive.
  EXPECT_GT(files, 200);
}
