// What an extraction shows: wait window lines, the cancel question, checksum warnings,
// and the dates the extracted files get.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "ArchiveTestSupport.h"
#include "support/ZipMaker.h"
#include "settings/ArchiveTypeCodes.h"
#include "archives/ExtractFeedback.h"
#include "archives/Extractors.h"
#include "archives/TypeDetection.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"

using namespace archives;
using namespace settings;
using archivetest::Fixture;

namespace {

// The type comes from detection on the file itself. The archive must be of a type that has an
// extractor, since the result is used at once; the caller owns it and may still set names, dates
// or feedback before calling Extract.
std::unique_ptr<TUnBase> ExtractorFor(const QString& archive, const QString& dest) {
  std::unique_ptr<TUnBase> x = MakeExtractor(DetectArchiveType(archive).type);
  x->SetArchiveFile(archive);
  x->SetExtractDir(dest);
  return x;
}

// Picks the recorded calls of one kind, in the order they were made. For the wait window the line
// shown is kept in `caption`.
QStringList Texts(const testsupport::FakeUi& fake, const char* what) {
  QStringList texts;
  for (const testsupport::UiCall& c : fake.calls())
    if (c.what == what) texts << c.caption;
  return texts;
}

}  // namespace

TEST(ArchiveFeedback, WaitWindowNamesEachMember) {
  testsupport::FakeUi fake;
  QTemporaryDir dest;
  std::unique_ptr<TUnBase> x = ExtractorFor(Fixture("made_zip_basic.zip"), dest.path());
  // The second name is asked for in lower case while the member comes out as NESTED.TXT, so names
  // are matched without regard to case.
  x->SetRequestedNames({"README.TXT", "subdir\\nested.txt"});
  // Declared after the extractor it refers to, so it is destroyed first.
  TExtractFeedback feedback(*x);
  QStringList extracted;
  feedback.onExtracted = [&](const QString& path, bool) {
    extracted << QFileInfo(path).fileName();
  };
  // Without a wait window nothing is shown.
  ASSERT_TRUE(x->Extract());
  EXPECT_TRUE(Texts(fake, "waittext").isEmpty());
  fake.ShowWait("Extracting files", true, true, {});
  ASSERT_TRUE(x->Extract());
  // Members passed over first show the scanning line, once.
  EXPECT_EQ(Texts(fake, "waittext"),
            (QStringList{"Scanning for file to extract...", "Extracting README.TXT",
                         "Extracting NESTED.TXT"}));
  // Each name appears twice because the extractor ran twice, and the callback reports with or
  // without a wait window.
  EXPECT_EQ(extracted, (QStringList{"README.TXT", "NESTED.TXT", "README.TXT", "NESTED.TXT"}));
  // The progress has to reach its total even though only two of the nine members were extracted.
  EXPECT_EQ(fake.waitDone, fake.waitTotal);
  EXPECT_TRUE(fake.messages().empty());
}

TEST(ArchiveFeedback, ChecksumFailureWarnsUnlessQuiet) {
  QTemporaryDir dir, dest;
  QByteArray zip = testsupport::MakeZip({{"A.TXT", "some text"}});
  // The CRC-32 stands 16 bytes into a central directory record. Flipping its lowest bit leaves the
  // data whole and makes only the recorded sum wrong.
  zip[zip.indexOf(QByteArray("PK\x01\x02", 4)) + 16] ^= 1;
  QString path = archivetest::WriteTemp(dir.path(), "crc.zip", zip);
  for (bool quiet : {false, true}) {
    // A new fake for each round, so the quiet round does not see the warning of the first.
    testsupport::FakeUi fake;
    std::unique_ptr<TUnBase> x = ExtractorFor(path, dest.path());
    TExtractFeedback feedback(*x);
    feedback.quietCrc = quiet;
    // Starts as true, so a callback that never runs fails the check below.
    bool passed = true;
    feedback.onExtracted = [&](const QString&, bool crcPassed) { passed = crcPassed; };
    // A failed checksum does not fail the extraction: Extract still answers true, and only the
    // callback's flag and the warning tell of it.
    EXPECT_TRUE(x->Extract());
    EXPECT_FALSE(passed);
    if (quiet) {
      // Quiet drops the message box alone; the callback has still reported the failure.
      EXPECT_TRUE(fake.messages().empty());
    } else {
      ASSERT_EQ(fake.messages().size(), 1u);
      EXPECT_EQ(fake.messages()[0].caption, "Warning");
      EXPECT_EQ(fake.messages()[0].text, "CRC check failed on extracting A.TXT");
      EXPECT_EQ(fake.messages()[0].buttons, ui::mbOK);
      EXPECT_EQ(fake.messages()[0].icon, ui::MsgIcon::Error);
    }
  }
}

TEST(ArchiveFeedback, CancelAsksAndStopsWithoutPartialFiles) {
  for (ui::MsgButton answer : {ui::mbYes, ui::mbNo}) {
    testsupport::FakeUi fake;
    QTemporaryDir dest;
    std::unique_ptr<TUnBase> x = ExtractorFor(Fixture("made_zip_basic.zip"), dest.path());
    TExtractFeedback feedback(*x);
    fake.ShowWait("Extracting files", true, true, {});
    // The cancel and its answer are both set up before Extract, which asks and acts on the answer
    // before it returns.
    fake.cancelWaitAfter(0);
    fake.answer(answer);
    bool ok = x->Extract();
    // One question in both rounds: after No the extraction runs on to the end without asking
    // again.
    ASSERT_EQ(fake.messages().size(), 1u);
    EXPECT_EQ(fake.messages()[0].caption, "Cancel extract");
    EXPECT_EQ(fake.messages()[0].text,
              "Extracting was temporarily halted by user.\rWould you like to cancel extracting "
              "file(s) from this archive?");
    EXPECT_EQ(fake.messages()[0].buttons, ui::mbYes | ui::mbNo);
    if (answer == ui::mbYes) {
      // A silent end: no result code, and the member being written is not left behind.
      EXPECT_FALSE(ok);
      EXPECT_TRUE(x->Cancelled());
      EXPECT_EQ(x->ResultCode(), 0);
      EXPECT_EQ(x->ExtractedCount(), 0);
      EXPECT_TRUE(QDir(dest.path()).isEmpty());
    } else {
      EXPECT_TRUE(ok);
      EXPECT_EQ(x->ExtractedCount(), 9);
    }
  }
}

TEST(ArchiveFeedback, ExtractedFilesGetTheStoredOrTheCurrentDate) {
  QTemporaryDir dest;
  std::unique_ptr<TUnBase> x = ExtractorFor(Fixture("made_arc521_store.arc"), dest.path());
  x->SetRequestedNames({"OLDDATE.TXT"});
  ASSERT_TRUE(x->Extract());
  // The stored date has no time zone and is taken as local time. DOS times count in steps of two
  // seconds, so 23:59:58 is the last moment of a day they can hold.
  EXPECT_EQ(QFileInfo(dest.filePath("OLDDATE.TXT")).lastModified(),
            QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58)));
  // The same extractor writes the same name again, so this run also replaces the file of the first
  // one.
  x->SetDateTo(TUnBase::dtCurDate);
  ASSERT_TRUE(x->Extract());
  // Allows a minute instead of asking for equality, because the clock moves on between writing and
  // checking.
  EXPECT_LT(
      QFileInfo(dest.filePath("OLDDATE.TXT")).lastModified().secsTo(QDateTime::currentDateTime()),
      60);
}

TEST(ArchiveTypeCodes, ExtensionsAndTables) {
  // The names alone decide the code. Numbered endings count only where the whole name fits: a.a07
  // is ARJ but a.a0x is nothing, and a.7Z.001 is 7z while a.001 and a.7z.002 are nothing. A known
  // code does not mean the type can be extracted: a.cab, a.ha and a.pak have codes but no
  // extractor.
  struct Case {
    const char* name;
    int code;
    bool extract;
    bool comment;
  } cases[] = {
      {"a.zip", acZIP, true, true},     {"A.Z01", acZIP, true, true},
      {"a.z", acZ, false, false},       {"a.arj", acARJ, true, true},
      {"a.a07", acARJ, true, true},     {"a.r00", acRAR, true, true},
      {"a.rar", acRAR, true, true},     {"a.lzh", acLZH, true, false},
      {"a.lha", acLHA, true, false},    {"a.cab", acCAB, false, false},
      {"a.ha", acHA, false, false},     {"a.pak", acPAK, false, false},
      {"a.exe", acEXE, false, false},   {"a.tar", acTAR, true, false},
      {"a.tar.gz", acGZ, true, false},  {"a.zoo", acZOO, true, true},
      {"a.arc", acARC, true, false},    {"a.a0x", acNone, false, false},
      {"a.zip2", acNone, false, false}, {"README", acNone, false, false},
      {"a.tgz", acGZ, true, false},     {"a.TAZ", acGZ, true, false},
      {"a.7z", ac7Z, true, false},      {"a.7Z.001", ac7Z, true, false},
      {"a.7z.002", acNone, false, false}, {"a.001", acNone, false, false},
      {"a.tar.bz2", acBZ2, true, false}, {"a.tbz2", acBZ2, true, false},
      {"a.tbz", acBZ2, true, false},    {"a.tar.xz", acXZ, true, false},
      {"a.txz", acXZ, true, false},     {"a.tar.zst", acZST, true, false},
      {"a.tzst", acZST, true, false},   {"a.tar.lz4", acLZ4, true, false},
      {"a.tar.lz", acLZ, true, false},  {"a.cpio", acCPIO, true, false},
      {"a.deb", acDEB, true, false},    {"a.udeb", acDEB, true, false},
      {"a.rpm", acRPM, true, false},    {"a.xar", acXAR, true, false},
      {"a.pkg", acXAR, true, false},    {"a.xz2", acNone, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArchiveTypeOf(c.name), c.code) << c.name;
    EXPECT_EQ(IsExtractableName(c.name), c.extract) << c.name;
    EXPECT_EQ(ArchiveHasComment(ArchiveTypeOf(c.name)), c.comment) << c.name;
    // The factory has to agree with IsExtractableName, giving null for the codes of names that are
    // not extractable.
    EXPECT_EQ(MakeExtractorForCode(c.code, c.name) != nullptr, c.extract) << c.name;
  }
}
