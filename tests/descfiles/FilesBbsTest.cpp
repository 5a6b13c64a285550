// FILES.BBS: entries with continuation lines, headers, limits, the writer's own form.
#include "DescFixture.h"
#include "descfiles/DescFileWriter.h"
#include "descfiles/FilesBbs.h"

using namespace descfiles;

// Covers FILES.BBS in both directions: parsing entries, importing them into catalog records,
// formatting single entries and exporting through the writer. The helper below feeds a file to the
// entry reader one entry at a time, so parsing can be checked without a catalog. The export tests
// start from a file already in the folder, since the writer merges with it, and they also cover
// DESCRIPT.ION. The final test imports a sample file with quoted names.
class FilesBbsTest : public DescFixture {
 protected:
  // Every entry of the file as "name=description".
  QStringList entries(const QByteArray& content, int limit = 0) {
    write("FILES.BBS", content);
    TDescTextFile file;
    EXPECT_TRUE(file.Open(path("FILES.BBS")));
    QStringList out;
    QString lookAhead, name, desc;
    // The entry reader works one line ahead, so the first line must be loaded before the loop.
    file.ReadTextLine(lookAhead);
    // Both conditions are needed: a last line without a line end is still waiting in lookAhead
    // when the file is already at its end.
    while (!(file.AtEnd() && lookAhead.isEmpty()) &&
           ReadFilesBbsEntry(file, lookAhead, limit, name, desc))
      out << name + '=' + desc;
    return out;
  }
};

TEST_F(FilesBbsTest, ReadsEntries) {
  // Continuation lines go on the description; headers and short lines are passed over.
  const QString sp3(3, ' '), sp4(4, ' '), sp7(7, ' ');
  // These are the blanks left over after the name and one separator. GAME.ZIP has 8 characters and
  // 5 blanks, so 4 stay; TOOLS.ARJ leaves 3 and X.TXT leaves 7. Continuation lines lose the same
  // number of columns as the first line, which keeps the text aligned.
  EXPECT_EQ(entries("GAME.ZIP     A good game\r\n"
                    "             | part two\r\n"
                    "SHORT.TXT ok\r\n"
                    "  a header line that is indented\r\n"
                    "TOOLS.ARJ    Tools\r\n"),
            QStringList({"GAME.ZIP=" + sp4 + "A good game\r\n" + sp4 + "| part two",
                         "TOOLS.ARJ=" + sp3 + "Tools"}));
  // The last line (no line end) still counts; a name without a space takes 12 characters.
  EXPECT_EQ(entries("VERYLONGNAMEXXrest\nX.TXT        last"),
            QStringList({"VERYLONGNAME=XXrest", "X.TXT=" + sp7 + "last"}));
  // A line limit keeps the first lines.
  EXPECT_EQ(entries("A.TXT        one\n             two\n             three\n", 2),
            QStringList({"A.TXT=" + sp7 + "one\r\n" + sp7 + "two"}));
  // The writer's quoted long name on a line of its own.
  EXPECT_EQ(
      entries("\"A long name.txt\"\n             first\n             second\nB.TXT        b\n"),
      QStringList({"A long name.txt=first\r\nsecond", "B.TXT=" + sp7 + "b"}));
}

// The names differ in case between the catalog and the file, and still match.
TEST_F(FilesBbsTest, Imports) {
  TFileEntryRec* game = cat.file(disk, "game.zip", 1);
  TFileEntryRec* twice = cat.file(disk, "TWICE.TXT", 1);
  DBNode* docs = cat.folder(disk, "Docs", "from its own FILE_ID.DIZ");
  write("Files.bbs",
        "GAME.ZIP     A good game\r\n"
        "             | part two\r\n"
        "TWICE.TXT    First text\r\n"
        "TWICE.TXT    Second text\r\n"
        "DOCS         |The documents\r\n");
  // With false, a file that already has a description keeps it, so the first of the two TWICE.TXT
  // lines wins. The import also removes the leading blanks that the entry reader leaves, and the
  // bar that opens the DOCS text.
  ASSERT_TRUE(ImportFilesBbs(disk->Data, disk, path("Files.bbs"), false, 0));
  EXPECT_EQ(description(game), "A good game\r\n| part two");
  EXPECT_EQ(description(twice), "First text");
  EXPECT_EQ(description(docs), "The documents");  // sub-folders are always replaced
  EXPECT_TRUE(disk->Data->Kind & ifDescribedFiles);
  // With true, each matching line replaces the text before it, so the last one wins.
  ASSERT_TRUE(ImportFilesBbs(disk->Data, disk, path("Files.bbs"), true, 0));
  EXPECT_EQ(description(twice), "Second text");
}

// Text starts in column 14: GAME.ZIP is padded with 5 blanks to 13 characters. A name too long for
// that goes in quotes on its own line. In the last case the limits of 3 characters and 2 lines cut
// "abcdef" to "abc" and drop "third".
TEST(WriteFilesBbsEntry, Layout) {
  EXPECT_EQ(WriteFilesBbsEntry("GAME.ZIP", "A good game\r\npart two", {}),
            QStringList({"GAME.ZIP     A good game", "             part two"}));
  EXPECT_EQ(WriteFilesBbsEntry("A long name.txt", "text", {}),
            QStringList({"\"A long name.txt\"", "             text"}));
  EXPECT_EQ(WriteFilesBbsEntry("X", "abcdef\r\nsecond\r\nthird", {3, 2}),
            QStringList({"X            abc", "             sec"}));
}

TEST_F(FilesBbsTest, ExportKeepsWhatTheFileDescribedAndRepeatsItself) {
  write("FILES.BBS",
        "OLD.TXT      Only in the file\r\n"
        "BOTH.TXT     Old text\r\n");
  auto exportOnce = [&](bool keep) {
    TDescFileWriter w(dirFd(), TDescFileKind::FilesBbs, {keep, {}});
    w.Add("BOTH.TXT", "Catalog text");
    w.Add("A long file name.txt", "Long\r\nname");
    return w.Finish();
  };
  ASSERT_EQ(exportOnce(false), TWriteResult::Written);
  const QByteArray first = testsupport::readFile(tmp.path() + "/FILES.BBS");
  // Added entries come first, in the order of the Add calls, followed by those that just the file
  // had.
  EXPECT_EQ(first,
            "BOTH.TXT     Catalog text\r\n"
            "\"A long file name.txt\"\r\n"
            "             Long\r\n"
            "             name\r\n"
            "OLD.TXT      Only in the file\r\n");
  EXPECT_FALSE(QFile::exists(tmp.path() + "/Files.bbs"));  // the existing name was used
  // The writer now reads back its own output, including the quoted name. Identical bytes show that
  // repeated exports neither duplicate entries nor shift text.
  ASSERT_EQ(exportOnce(false), TWriteResult::Written);
  EXPECT_EQ(testsupport::readFile(tmp.path() + "/FILES.BBS"), first);
  ASSERT_EQ(exportOnce(true), TWriteResult::Written);
  EXPECT_EQ(testsupport::readFile(tmp.path() + "/FILES.BBS"), first);

  TDescFileWriter empty(dirFd(), TDescFileKind::DescriptIon, {});
  // An entry without a description gives nothing to write, so no file is created.
  empty.Add("NONE.TXT", "");
  EXPECT_EQ(empty.Finish(), TWriteResult::Unchanged);
  EXPECT_FALSE(QFile::exists(tmp.path() + "/Descript.ion"));
}

TEST_F(FilesBbsTest, ExportOfDescriptIonMergesAndKeeps) {
  write("descript.ion", "KEEP.TXT Old\r\nOTHER.TXT Other\r\n");
  TDescFileWriter w(dirFd(), TDescFileKind::DescriptIon, {true, {}});
  w.Add("keep.txt", "New");
  w.Add("OTHER.TXT", "");  // no description: the file's own stays
  ASSERT_EQ(w.Finish(), TWriteResult::Written);
  // The entry takes its spelling from Add but, with keep set, its text from the file. Names are
  // matched without regard to case.
  EXPECT_EQ(testsupport::readFile(tmp.path() + "/descript.ion"),
            "keep.txt Old\r\nOTHER.TXT Other\r\n");
}

TEST_F(FilesBbsTest, RealFileWithQuotedNames) {
  DBNode* d = cat.folder(disk, "Portfolio");
  DBNode* github = cat.folder(d, ".github");
  TFileEntryRec* config = cat.file(d, "_config.yml", 1);
  // The entries are matched against the children of Portfolio, not of the disk, and one of them is
  // a folder.
  ImportFilesBbs(d->Data, d,
                 QFile::encodeName(testsupport::dataDir()) + "/descfiles/qa-portfolio/FILES.BBS",
                 false, 0);
  EXPECT_TRUE(description(github).startsWith("Templates for Issues and Pull requests."));
  EXPECT_FALSE(description(config).isEmpty());
}
