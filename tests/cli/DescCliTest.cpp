// ondrak-cli export-descriptions on a catalog file and a folder standing in for the medium.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "catalogfile/CatalogWriter.h"
#include "support/CatalogBuilder.h"
#include "support/TestSupport.h"

using testsupport::readFile;
using testsupport::runCli;

namespace {

// Exports descriptions stored in a catalog into description files on a folder that plays the
// medium, and checks the files, the printed list and the exit codes. SetUp() writes the catalog
// and prepares the medium, run() supplies the command and catalog path, and at() turns a relative
// name into a path on the medium. Exit code 2 marks a wrong call, 1 a place that cannot be found
// or written. Each test gets fresh temporary folders, so files written by one are not seen by
// another.
class DescCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DBTree tree;
    testsupport::CatalogBuilder b(tree, "Shelf");
    DBNode* d = b.disk("CD", 10);
    b.file(d, "root.txt", 100, "Root file");
    DBNode* music = b.folder(d, "Music", "Tunes");
    b.file(b.folder(music, "Jazz", "Cool"), "take5.mp3", 4000, "Brubeck");
    DBNode* zip = b.archive(d, "Pack.zip", 50);
    b.file(zip, "inside.txt", 10, "Member");
    TWriteStream out(dir.filePath("shelf.ctf"));
    WriteCatalog(b.catalog(), out);
    // The catalog must be closed before a command opens it, or buffered data could still be
    // missing from the file.
    out.close();
    // Only the folders are created. The described files are absent from the medium, so every text
    // in the results has to come from the catalog.
    QDir(medium.path()).mkpath("Music/Jazz");
  }
  testsupport::CliResult run(QStringList args) {
    return runCli(QStringList{"export-descriptions", dir.filePath("shelf.ctf")} + args,
                  home.path());
  }
  QString at(const QString& rel) const { return medium.path() + '/' + rel; }

  QTemporaryDir dir, home, medium;
};

TEST_F(DescCliTest, WritesEveryFolderAndListsThem) {
  auto r = run({"CD", "--format", "descript.ion", "--medium", medium.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  // A folder is listed before its subfolders, starting with the medium itself. Pack.zip gets no
  // line, as an archive is not a folder to write into.
  EXPECT_EQ(r.out, ("written\t" + medium.path() + "\nwritten\t" + at("Music") + "\nwritten\t" +
                    at("Music/Jazz") + "\n")
                       .toUtf8());
  // Entries without a description are left out: Pack.zip has none and is missing here, while the
  // folder Music is listed beside the file. Lines end in CRLF.
  EXPECT_EQ(readFile(at("Descript.ion")), "Music Tunes\r\nroot.txt Root file\r\n");
  EXPECT_EQ(readFile(at("Music/Descript.ion")), "Jazz Cool\r\n");
  EXPECT_EQ(readFile(at("Music/Jazz/Descript.ion")), "take5.mp3 Brubeck\r\n");

  // One folder, FILES.BBS with limits.
  r = run({"CD", "Music\\Jazz", "--format", "files.bbs", "--max-width", "3", "--medium",
           medium.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  // The nine-character name is padded to column 13, and the width limit of 3 cuts "Brubeck" to
  // "Bru".
  EXPECT_EQ(readFile(at("Music/Jazz/Files.bbs")), "take5.mp3    Bru\r\n");
  EXPECT_FALSE(QFile::exists(at("Files.bbs")));

  // FILE_ID.DIZ below a folder only, and --keep leaves the existing one alone.
  testsupport::writeFile(at("Music/Jazz/FILE_ID.DIZ"), "Mine\r\n");
  r = run({"CD", "Music", "--format", "file_id.diz", "--keep", "--medium", medium.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  // This format holds the folder's own description, "Tunes", whereas Descript.ion lists the
  // entries inside the folder.
  EXPECT_EQ(readFile(at("Music/File_id.diz")), "Tunes\r\n");
  EXPECT_EQ(readFile(at("Music/Jazz/FILE_ID.DIZ")), "Mine\r\n");
}

TEST_F(DescCliTest, AFolderThatFailsIsReportedAndTheExitSaysSo) {
  QDir(at("Music")).removeRecursively();
  // A plain file now has the folder's name, so neither Music nor Music/Jazz can receive a
  // description file.
  testsupport::writeFile(at("Music"), "in the way");
  auto r = run({"CD", "--format", "descript.ion", "--medium", medium.path()});
  EXPECT_EQ(r.exitCode, 1);
  // Failures appear in the same list, in the same order, and do not stop the run; the root,
  // written first, keeps its file.
  EXPECT_EQ(r.out, ("written\t" + medium.path() + "\nfailed\t" + at("Music") + "\nfailed\t" +
                    at("Music/Jazz") + "\n")
                       .toUtf8());
  EXPECT_TRUE(r.err.contains(at("Music").toUtf8()));
  EXPECT_TRUE(readFile(at("Descript.ion")).contains("root.txt Root file"));
}

TEST_F(DescCliTest, WrongCallsAndPlacesThatCannotBeWritten) {
  // "M" stands for the medium's path, which is known only at run time and is filled in by the
  // loop.
  struct Case {
    QStringList args;
    int exit;
  } cases[] = {
      {{"CD", "--medium", "M"}, 2},                                      // no format
      {{"CD", "--format", "readme"}, 2},                                 // unknown format
      {{"CD", "--format", "descript.ion", "--max-lines", "2"}, 2},       // no limits there
      {{"CD", "--format", "files.bbs", "--max-width", "0"}, 2},          // out of range
      {{"CD", "Pack.zip", "--format", "file_id.diz", "--medium", "M"}, 1},  // in an archive
      {{"CD", "Nowhere", "--format", "files.bbs", "--medium", "M"}, 1},     // no such folder
      {{"DVD", "--format", "files.bbs", "--medium", "M"}, 1},               // no such disk
      {{"CD", "--format", "files.bbs", "--medium", "/nonexistent/x"}, 1},   // no such medium
  };
  for (Case& c : cases) {
    // The anchors restrict the replacement to an argument that is exactly "M"; names such as
    // "Music" would otherwise be altered. The loop variable is a non-const reference because the
    // list is edited in place.
    c.args.replaceInStrings(QRegularExpression("^M$"), medium.path());
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const auto r = run(c.args);
    EXPECT_EQ(r.exitCode, c.exit) << r.err.constData();
    EXPECT_TRUE(r.out.isEmpty());
  }
  // None of the refused calls may leave a description file in the root of the medium.
  EXPECT_TRUE(QDir(medium.path()).entryList(QDir::Files).isEmpty());

  // The folder the export starts in cannot be written: nothing is done.
  QDir(at("Music")).removeRecursively();
  testsupport::writeFile(at("Music"), "in the way");
  // Unlike a failure in a subfolder, one in the starting folder ends the export with a message and
  // an empty list.
  const auto r = run({"CD", "Music", "--format", "descript.ion", "--medium", medium.path()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("Can't Write to Media")) << r.err.constData();
  EXPECT_TRUE(r.out.isEmpty());
}

}  // namespace
