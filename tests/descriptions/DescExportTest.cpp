// Writing the catalog's descriptions to a medium (a temporary folder standing in for it).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <thread>

#include "descfiles/DescText.h"
#include "descfiles/DescriptIon.h"
#include "descfiles/FileIdDiz.h"
#include "descfiles/FilesBbs.h"
#include "descriptions/DescExport.h"
#include "jobs/Job.h"
#include "model/Model.h"
#include "support/CatalogBuilder.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"

using descriptions::ExportDescriptions;
using descriptions::TExportFormat;
using descriptions::TExportOptions;
using descriptions::TExportReport;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Fixture in which a test gets an empty temporary folder as the medium and a catalog with one
// disk. tree must stay declared before cat, because members are built in declaration order and the
// builder is constructed on the tree. Messages the export shows land in ui, where a test can read
// them.
class DescExportTest : public ::testing::Test {
 protected:
  DescExportTest() : cat(tree, "Cat") { disk = cat.disk("Disk"); }

  // Medium paths are built by plain joining, so an empty rel yields the medium's path with a
  // trailing slash; the import lambda further down depends on that.
  QString at(const QString& rel) const { return medium.path() + '/' + rel; }
  void mkdir(const QString& rel) const { QDir(medium.path()).mkpath(rel); }
  QByteArray read(const QString& rel) const { return readFile(at(rel)); }
  bool exists(const QString& rel) const { return QFile::exists(at(rel)); }
  TExportReport run(DBNode* start, TExportOptions o) {
    return ExportDescriptions(start, medium.path(), o);
  }
  // Zero for maxChars or maxLines means no limit: the cases that leave both at 0 expect the whole
  // text.
  static TExportOptions opts(TExportFormat f, bool keep = false, int maxChars = 0,
                             int maxLines = 0, bool subfolders = false) {
    TExportOptions o;
    o.format = f;
    o.keepExisting = keep;
    o.limits = {maxChars, maxLines};
    o.subfolders = subfolders;
    return o;
  }

  testsupport::FakeUi ui;
  QTemporaryDir medium;
  DBTree tree;
  testsupport::CatalogBuilder cat;
  DBNode* disk;
};

// One described file in the disk's root, the file the export makes from it (with an
// existing file before when given).
struct FileCase {
  const char* what;
  QByteArray name, description;
  QByteArray existing;  // the target file before the export ("" none)
  TExportOptions options;
  QByteArray expected;  // "" no file afterwards
};

// Declared ahead so the case tables can call it; the definition must stay in this unnamed
// namespace, or these calls would refer to a function that is never defined.
void RunCases(const char* target, const std::vector<FileCase>& cases);

TEST_F(DescExportTest, DescriptIonCases) {
  // "First" has 5 characters, so 35 blanks take it to column 40; the separating blank before the
  // second line comes on top of that.
  const QByteArray pad(40 - 5, ' ');
  // Joined behind "A.TXT " this makes 6 + 300 + 1 + 300 = 607 characters, over the limit of 512.
  // The name counts too: the 508 that remain hold the name, the a's, a blank and 201 b's.
  const QByteArray longText = QByteArray(300, 'a') + "\r\n" + QByteArray(300, 'b');
  const auto ion = opts(TExportFormat::DescriptIon);
  const auto keep = opts(TExportFormat::DescriptIon, true);
  // An existing line is matched to a catalog entry without regard to case, but written back under
  // the catalog's spelling: "a.txt Old" becomes "A.TXT Old". Lines whose names the catalog does
  // not describe survive with or without keep.
  const std::vector<FileCase> cases = {
      {"two short lines: padded to 40, a blank", "A.TXT", "First\r\nSecond", "", ion,
       "A.TXT First" + pad + " Second\r\n"},
      {"after a longer line no padding", "A.TXT",
       QByteArray(41, 'x') + "\r\nshort\r\nend", "", ion,
       "A.TXT " + QByteArray(41, 'x') + " short end\r\n"},
      {"a line starting with a blank gets none added", "A.TXT", "One\r\n two", "", ion,
       "A.TXT One" + QByteArray(37, ' ') + " two\r\n"},
      {"512 or more: 508 and ...", "A.TXT", longText, "", ion,
       ("A.TXT " + QByteArray(300, 'a') + ' ' + QByteArray(300, 'b')).left(508) + "...\r\n"},
      {"a name with a blank is quoted", "My Letter.doc", "To the bank", "", ion,
       "\"My Letter.doc\" To the bank\r\n"},
      {"keep: the existing text wins, names only there follow in name order", "A.TXT", "New",
       "zeta.txt Last\r\na.txt Old\r\nBeta.txt Middle\r\n", keep,
       "A.TXT Old\r\nBeta.txt Middle\r\nzeta.txt Last\r\n"},
      {"no keep: the catalog wins, the rest is kept", "A.TXT", "New", "a.txt Old\r\nB.TXT B\r\n",
       ion, "A.TXT New\r\nB.TXT B\r\n"},
      {"nothing described, no file before: none after", "A.TXT", "", "", ion, ""},
      {"nothing described: an existing file stays as it was", "A.TXT", "", "; a comment\r\n",
       ion, "; a comment\r\n"},
  };
  RunCases("Descript.ion", cases);
}

// The text starts in column 14: "GAME.ZIP" gets 5 blanks, a name of 12 characters gets one. A
// longer name leaves no room for a blank, so it moves to its own line and the text lines below are
// indented by 13.
TEST_F(DescExportTest, FilesBbsCases) {
  const auto bbs = opts(TExportFormat::FilesBbs);
  // In the limits case the cut applies per line, before the indent is added: "abcdef" and "second"
  // shrink to 3 characters, and "third" falls to the limit of 2 lines.
  const std::vector<FileCase> cases = {
      {"short name padded to 13", "GAME.ZIP", "A good game\r\npart two", "", bbs,
       "GAME.ZIP     A good game\r\n             part two\r\n"},
      {"12 characters still in the column", "ABCDEFGH.TXT", "Text", "", bbs,
       "ABCDEFGH.TXT Text\r\n"},
      {"13 characters: quoted on a line of its own", "ABCDEFGHI.TXT", "Text\r\nMore", "", bbs,
       "\"ABCDEFGHI.TXT\"\r\n             Text\r\n             More\r\n"},
      {"line length and line count limits", "X.TXT", "abcdef\r\nsecond\r\nthird", "",
       opts(TExportFormat::FilesBbs, false, 3, 2), "X.TXT        abc\r\n             sec\r\n"},
      {"keep: the existing text wins", "X.TXT", "New", "X.TXT        Old text\r\n",
       opts(TExportFormat::FilesBbs, true), "X.TXT        Old text\r\n"},
  };
  RunCases("Files.bbs", cases);
}

// Each case builds its own medium, tree and disk instead of using the fixture's, so no file or
// description from one case can influence the next.
void RunCases(const char* target, const std::vector<FileCase>& cases) {
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir medium;
    DBTree tree;
    testsupport::CatalogBuilder b(tree, "Cat");
    DBNode* d = b.disk("Disk");
    b.file(d, c.name, 1, c.description);
    b.file(d, "OTHER.TXT", 1);  // undescribed: never written
    // An empty existing text means no file at all, so a present but empty target file cannot be
    // expressed in these tables.
    if (!c.existing.isEmpty()) writeFile(medium.path() + '/' + target, c.existing);
    const TExportReport r = ExportDescriptions(d, medium.path(), c.options);
    EXPECT_TRUE(r.failed.isEmpty());
    const QString path = medium.path() + '/' + target;
    if (c.expected.isEmpty()) {
      EXPECT_FALSE(QFile::exists(path));
    } else {
      EXPECT_EQ(readFile(path), c.expected);
    }
    // Hidden files are listed too, so a leftover with a leading dot would raise the count.
    EXPECT_EQ(QDir(medium.path()).entryList(QDir::Files | QDir::Hidden).size(),
              c.expected.isEmpty() ? 0 : 1);  // no temporary file left behind
  }
}

TEST_F(DescExportTest, FileIdDizCases) {
  cat.folder(disk, "Docs", "The documents\r\nsecond line");
  DBNode* kept = cat.folder(disk, "Kept", "New text");
  cat.folder(disk, "Empty");
  // The archive gets both a description and, below, a real folder of its name on the medium. A
  // missing File_id.diz there therefore shows that archives are skipped, not that the folder was
  // absent.
  DBNode* zip = cat.archive(disk, "Pack.zip", 100);
  SetFolderDescription(AsFolder(zip->Data), "Archive text");
  for (const char* f : {"Docs", "Kept", "Empty", "Pack.zip"}) mkdir(f);
  writeFile(at("Kept/FILE_ID.DIZ"), "Old DIZ\r\n");
  // The text for the medium's root comes from the disk record, while the folders take theirs from
  // the folder records.
  AsDisk(disk->Data)->Description = "The disk";

  // With keep on and a limit of one line, "Docs" loses its second line, while the file in "Kept"
  // is found although its name is spelled in capitals.
  const TExportReport r =
      run(disk, opts(TExportFormat::FileIdDiz, true, 0, 1, /*subfolders=*/true));
  EXPECT_TRUE(r.failed.isEmpty());
  EXPECT_EQ(read("File_id.diz"), "The disk\r\n");
  EXPECT_EQ(read("Docs/File_id.diz"), "The documents\r\n");  // one line
  EXPECT_EQ(read("Kept/FILE_ID.DIZ"), "Old DIZ\r\n");        // kept: untouched
  EXPECT_FALSE(exists("Kept/File_id.diz"));
  EXPECT_FALSE(exists("Empty/File_id.diz"));     // no description, no file
  EXPECT_FALSE(exists("Pack.zip/File_id.diz"));  // never inside an archive
  // The report lists folders, not files, and names those where something was written: "Kept" is
  // missing because its file was left alone.
  EXPECT_EQ(r.written, QStringList({medium.path(), at("Docs")}));

  // Starting at a folder still takes the medium's root as the path; the export adds "Kept" itself.
  // The limit of 4 characters turns "New text" into "New " and the trailing blank stays.
  run(kept, opts(TExportFormat::FileIdDiz, false, 4));
  EXPECT_EQ(read("Kept/FILE_ID.DIZ"), "New \r\n");  // replaced under its own name
}

// A small disk with descriptions at every level, for the whole-tree tests.
class DescExportTreeTest : public DescExportTest {
 protected:
  // The entries are picked for the awkward forms: a name with a blank, a name of 17 characters
  // that overflows the Files.bbs column, texts of two lines, and an archive below a folder.
  DescExportTreeTest() {
    cat.file(disk, "readme.txt", 10, "Read me first");
    cat.file(disk, "two lines.doc", 10, "Line one\r\nLine two");
    DBNode* docs = cat.folder(disk, "Docs", "Documents");
    cat.file(docs, "letter.txt", 10, "A letter");
    DBNode* deep = cat.folder(docs, "Deep", "Deeper folder");
    cat.file(deep, "LONGFILENAME1.TXT", 10, "Long name\r\nwith two lines");
    cat.archive(docs, "Pack.zip", 100);
    // Creating the deeper paths creates "Docs" as well. The folders must exist on the medium
    // before an export can write into them.
    for (const char* f : {"Docs/Deep", "Docs/Pack.zip"}) mkdir(f);
  }
  // Joins every description file found, each behind its path, so that a file that appears,
  // vanishes, moves or changes makes two snapshots differ. Absent files are skipped.
  QByteArray snapshot() const {
    QByteArray all;
    for (const char* f : {"Descript.ion", "Docs/Descript.ion", "Docs/Deep/Descript.ion",
                          "Files.bbs", "Docs/Files.bbs", "Docs/Deep/Files.bbs", "File_id.diz",
                          "Docs/File_id.diz", "Docs/Deep/File_id.diz"})
      if (QFile file(at(f)); file.open(QIODevice::ReadOnly))
        all += QByteArray(f) + ':' + file.readAll() + '\n';
    return all;
  }
};

TEST_F(DescExportTreeTest, ExportingTwiceGivesTheSameFiles) {
  for (TExportFormat f :
       {TExportFormat::DescriptIon, TExportFormat::FilesBbs, TExportFormat::FileIdDiz}) {
    // The order matters: the round without keep leaves a File_id.diz in every described folder, so
    // the round with keep finds them all there and writes nothing. Swapped, the first round would
    // write files and the check on first.written would fail.
    for (bool keep : {false, true}) {
      SCOPED_TRACE(int(f) * 10 + keep);
      const TExportReport first = run(disk, opts(f, keep, 0, 0, true));
      const QByteArray once = snapshot();
      const TExportReport second = run(disk, opts(f, keep, 0, 0, true));
      EXPECT_EQ(snapshot(), once);
      EXPECT_EQ(first.written, second.written);
      // A FILE_ID.DIZ already there is kept as it is.
      EXPECT_EQ(first.written.isEmpty(), keep && f == TExportFormat::FileIdDiz);
    }
  }
  // Checked apart because the snapshot does not look inside the archive's folder.
  EXPECT_FALSE(exists("Docs/Pack.zip/Descript.ion"));
}

TEST_F(DescExportTreeTest, WhatIsExportedReadsBackAsTheSameDescriptions) {
  // A second image of the disk without descriptions takes them from the files again.
  for (TExportFormat f : {TExportFormat::DescriptIon, TExportFormat::FilesBbs}) {
    SCOPED_TRACE(int(f));
    run(disk, opts(f, false, 0, 0, true));
    // The copy has the same names and structure but no texts, so whatever is compared below can
    // only have come from the files.
    DBTree t2;
    testsupport::CatalogBuilder b2(t2, "Copy");
    DBNode* d2 = b2.disk("Disk");
    TFileEntryRec* readme = b2.file(d2, "readme.txt", 10);
    TFileEntryRec* two = b2.file(d2, "two lines.doc", 10);
    DBNode* docs = b2.folder(d2, "Docs");
    TFileEntryRec* letter = b2.file(docs, "letter.txt", 10);
    DBNode* deep = b2.folder(docs, "Deep");
    TFileEntryRec* longName = b2.file(deep, "LONGFILENAME1.TXT", 10);
    // rel must be empty or end in a slash, since the file name is appended directly. A folder's
    // own text is read from its parent's file, which is why importing the root fills in "Docs".
    auto import = [&](DBNode* n, const QString& rel) {
      const QByteArray file = QFile::encodeName(at(rel));
      if (f == TExportFormat::DescriptIon)
        descfiles::ImportDescriptIon(n->Data, n, file + "Descript.ion", false, 0);
      else
        descfiles::ImportFilesBbs(n->Data, n, file + "Files.bbs", false, 0);
    };
    import(d2, "");
    import(docs, "Docs/");
    import(deep, "Docs/Deep/");
    EXPECT_EQ(PText(readme->Description), "Read me first");
    EXPECT_EQ(PText(letter->Description), "A letter");
    EXPECT_EQ(PText(AsFolder(docs->Data)->Description), "Documents");
    EXPECT_EQ(PText(AsFolder(deep->Data)->Description), "Deeper folder");
    if (f == TExportFormat::FilesBbs) {
      EXPECT_EQ(PText(two->Description), "Line one\r\nLine two");
      EXPECT_EQ(PText(longName->Description), "Long name\r\nwith two lines");
    } else {  // DESCRIPT.ION has one line per entry: the lines come back joined
      // "Line one" has 8 characters and was padded with 32 blanks to 40; the import keeps that
      // padding, so this format does not restore the line break.
      EXPECT_EQ(PText(two->Description), "Line one" + QByteArray(32, ' ') + " Line two");
    }
  }
  // FILE_ID.DIZ: the folder's own text.
  run(disk, opts(TExportFormat::FileIdDiz, false, 0, 0, true));
  EXPECT_EQ(descfiles::ReadFileIdDiz(QFile::encodeName(at("Docs/File_id.diz"))), "Documents");
}

TEST_F(DescExportTreeTest, AFolderThatCannotBeWrittenIsReportedAndTheOthersAreWritten) {
  DBNode* blocked = cat.folder(disk, "Blocked", "Blocked folder");
  cat.file(blocked, "inside.txt", 1, "Inside");
  // "Blocked" was never created as a folder on the medium, so a plain file can take its name.
  writeFile(at("Blocked"), "a file where the folder was");  // unwritable for anyone
  const TExportReport r = run(disk, opts(TExportFormat::DescriptIon, false, 0, 0, true));
  EXPECT_EQ(r.failed, QStringList({at("Blocked")}));
  EXPECT_EQ(r.written, QStringList({medium.path(), at("Docs"), at("Docs/Deep")}));
  // The blocked folder's own description still gets out, because it belongs to the file in the
  // root, which could be written.
  EXPECT_TRUE(read("Descript.ion").contains("Blocked Blocked folder"));

  ui.clear();
  descriptions::ReportExport(r);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_TRUE(ui.messages()[0].text.startsWith("3 folders written, 1 failed.")) << ui.messages()[0].text.toStdString();
  EXPECT_TRUE(ui.messages()[0].text.endsWith(
      "\"" + at("Blocked") + "\" is a file on the medium where a folder is catalogued."));
}

TEST_F(DescExportTreeTest, AStartFolderThatCannotBeWrittenRefusesTheExport) {
  QTemporaryDir other;
  writeFile(other.path() + "/Docs", "not a folder");
  // "Docs" is the disk's sole child node: files are entries in a list, not nodes, and the archive
  // hangs below "Docs".
  DBNode* docs = disk->child(0);
  EXPECT_FALSE(descriptions::CanExportTo(docs, other.path()));
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].caption, "Can't Write to Media");
  EXPECT_EQ(ui.messages()[0].text,
            "This media seems to be read-only, writing has failed.\r\n"
            "Descriptions can not be exported to this media.");

  // The test file is made in the start folder and removed again.
  ui.clear();
  EXPECT_TRUE(descriptions::CanExportTo(docs, medium.path()));
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_TRUE(QDir(at("Docs")).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(DescExportTest, NamesThatLeadOutOfTheFolderAreRefused) {
  DBNode* evil = cat.folder(disk, "..", "Up");
  cat.file(evil, "x.txt", 1, "Escaped");
  const TExportReport r = run(disk, opts(TExportFormat::DescriptIon, false, 0, 0, true));
  // The refused folder is reported by its catalog path, whereas the other failures carry a path on
  // the medium.
  EXPECT_EQ(r.failed, QStringList({"\\.."}));
  EXPECT_FALSE(QFile::exists(medium.path() + "/../Descript.ion"));
}

}  // namespace

// A medium is outside input, and can change after the scan: folders that became links (to
// a folder outside the medium, to a parent) are never written through, and say so.
TEST_F(DescExportTreeTest, MediumFoldersThatBecameLinksAreNeverWrittenThrough) {
  QTemporaryDir outside;
  writeFile(outside.path() + "/Descript.ion", "victim\r\n");
  struct Case {
    const char* name;
    const char* linkTarget;  // nullptr: the link to `outside`
  } cases[] = {{"a link to a folder outside", nullptr}, {"a link to a parent", ".."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(at("Docs")).removeRecursively();
    // A relative target is resolved from the folder holding the link, so ".." leads to the parent
    // of the medium; the check for a stray Descript.ion there covers this case.
    ASSERT_TRUE(QFile::link(c.linkTarget ? QString(c.linkTarget) : outside.path(), at("Docs")));
    const TExportReport r = run(disk, opts(TExportFormat::DescriptIon, false, 0, 0, true));
    EXPECT_EQ(readFile(outside.path() + "/Descript.ion"), "victim\r\n");
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"Descript.ion"}));
    // "Deep" fails along with "Docs" since its path runs through the link, and why keeps the
    // reasons in the same order as failed.
    EXPECT_EQ(r.failed, QStringList({at("Docs"), at("Docs/Deep")}));
    EXPECT_EQ(r.why.value(0), "\"" + at("Docs") + "\" is a symbolic link on the medium: it is not followed.");
    EXPECT_EQ(r.written, QStringList({medium.path()}));
    EXPECT_FALSE(QFile::exists(QFileInfo(medium.path()).path() + "/Descript.ion"));
    // Removes the link itself, not what it points to. It has to go before the next round, where
    // removeRecursively would otherwise work on the contents of the link's target.
    QFile::remove(at("Docs"));
    mkdir("Docs/Deep");
  }
}

namespace {

TEST_F(DescExportTreeTest, ExportedAsAJobTheFilesAreThoseExportedHere) {
  testsupport::EnsureCoreApp();
  for (TExportFormat f : {TExportFormat::DescriptIon, TExportFormat::FileIdDiz}) {
    SCOPED_TRACE(int(f));
    // The run on this thread comes first and sets the reference; the job then exports over the
    // same files without keep and must reproduce them.
    const TExportReport here = run(disk, opts(f, false, 0, 0, true));
    const QByteArray once = snapshot();
    // Cleared so that the final check proves the job's own run set it again.
    AsDisk(disk->Data)->DescSources = 0;
    TExportReport inJob;
    std::thread::id worker;
    // The lambda captures locals by reference, which works because RunAndWait returns after the
    // job is done.
    jobs::RunAndWait([&] {
      worker = std::this_thread::get_id();
      inJob = run(disk, opts(f, false, 0, 0, true));
    });
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(inJob.written, here.written);
    EXPECT_EQ(snapshot(), once);
    EXPECT_NE(AsDisk(disk->Data)->DescSources, 0);  // the next update reads them
  }
}

}  // namespace
