// ondrak-cli copy and extract: files of a scanned folder fetched back through the catalog.
#include <gtest/gtest.h>
#include <utime.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/TestSupport.h"
#include "support/ZipMaker.h"

using testsupport::runCli;

namespace {

// Copies and extracts files through a catalog and checks the exit code, the messages and the files
// left on disk. The constructor builds a small medium with fixed file times and scans it into a
// catalog, so each test starts from a fresh pair. Tests then change the medium or the destination
// behind the catalog's back and run the cli again. Nothing rescans, so the catalog goes on
// describing the medium as it was first built.
class FileCliTest : public ::testing::Test {
 protected:
  FileCliTest() {
    write("Docs/a.txt", "alpha", 1000000000);
    write("Docs/Sub/b.txt", "bravo!", 1100000000);
    write("Docs/Sub/Deep/c.txt", "charlie", 1200000000);
    write("Docsx/d.txt", "delta", 1000000000);
    // The last member's stored name climbs two folders up, which lets the extraction test see
    // where such a name ends up.
    write("Pack/pack.zip",
          testsupport::MakeZip({{"Src/main.c", "int main() {}\n"}, {"read.me", "Read me\n"},
                                {"../../up.txt", "up"}}),
          1000000000);
    // Runs last, since only what is on the medium by now gets catalogued. The check is an EXPECT
    // because gtest's ASSERT macros return from the function, which a constructor does not allow.
    const auto r = cli({"scan", catalog(), medium(), "--name", "Medium", "--archives"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  }
  void write(const QString& rel, const QByteArray& bytes, time_t mtime) const {
    const QString path = medium() + '/' + rel;
    QDir().mkpath(QFileInfo(path).path());
    testsupport::writeFile(path, bytes);
    // Access time, then modification time. Set after the write, which would otherwise move the
    // time to now.
    const utimbuf t{mtime, mtime};
    ::utime(QFile::encodeName(path).constData(), &t);
  }
  QString medium() const { return dir.filePath("medium"); }
  QString catalog() const { return dir.filePath("shelf.ctf"); }
  QString out() const { return dir.filePath("out"); }
  testsupport::CliResult cli(const QStringList& args) const {
    return runCli(args, dir.filePath("home"));
  }
  QStringList filesBelow(const QString& root) const {
    QStringList files;
    // Hidden files are listed too, so that a stray dot file left by a command fails the
    // comparison.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
    // QDirIterator promises no order. The sort goes by character code, capitals first:
    // "Docs/Sub/Deep/c.txt" comes before "Docs/Sub/b.txt".
    files.sort();
    return files;
  }

  QTemporaryDir dir;
};

TEST_F(FileCliTest, CopiesAFolderWithSubfoldersAndTheirTimes) {
  // "\Docs" and a file of "\Docsx": the folder does not swallow its look-alike.
  const auto r = cli({"copy", catalog(), "Medium", "\\Docs", "Docsx/d.txt", "\\Docs\\a.txt", out()});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // a.txt is selected twice, by its folder and by itself, yet arrives once, below Docs. d.txt,
  // named alone, lands without its Docsx folder. Three files of Docs and d.txt make the 4 of the
  // summary.
  EXPECT_EQ(filesBelow(out()),
            QStringList({"Docs/Sub/Deep/c.txt", "Docs/Sub/b.txt", "Docs/a.txt", "d.txt"}));
  EXPECT_EQ(testsupport::readFile(out() + "/Docs/Sub/b.txt"), "bravo!");
  EXPECT_EQ(QFileInfo(out() + "/Docs/Sub/Deep/c.txt").lastModified().toSecsSinceEpoch(),
            1200000000);
  EXPECT_TRUE(r.err.contains("Copied 4 files")) << r.err.toStdString();
  EXPECT_TRUE(r.out.isEmpty());
}

TEST_F(FileCliTest, OverwriteAnswersApplyFileByFileInMergedFolders) {
  const struct {
    QStringList options;
    const char* expected;
  } cases[] = {
      {{}, "mine"},  // ask, without a terminal: No
      {{"--overwrite", "no"}, "mine"},
      {{"--overwrite", "newer"}, "mine"},  // the existing file is newer
      {{"--overwrite", "yes"}, "alpha"},
  };
  for (const auto& c : cases) {
    // Clears the previous case's result, so that b.txt found below was merged in by this run.
    QDir(out()).removeRecursively();
    QDir().mkpath(out() + "/Docs");
    // Written now, so it is later than the catalogued a.txt with its time of 1000000000; that is
    // what makes "newer" keep it.
    testsupport::writeFile(out() + "/Docs/a.txt", "mine");
    const auto r = cli(QStringList{"copy", catalog(), "Medium", "\\Docs", out()} + c.options);
    ASSERT_EQ(r.exitCode, 0) << c.options.join(' ').toStdString() << r.err.toStdString();
    EXPECT_EQ(testsupport::readFile(out() + "/Docs/a.txt"), c.expected);
    // The rest of the folder is merged in whatever the answer.
    EXPECT_EQ(testsupport::readFile(out() + "/Docs/Sub/b.txt"), "bravo!");
  }
  EXPECT_EQ(cli({"copy", catalog(), "Medium", "\\Docs", out(), "--overwrite", "maybe"}).exitCode, 2);
}

TEST_F(FileCliTest, MediumNotMountedIsAnErrorNamingTheDisk) {
  // The catalog still holds the old path, so the cli finds nothing there.
  const QString moved = dir.filePath("elsewhere");
  ASSERT_TRUE(QDir().rename(medium(), moved));
  auto r = cli({"copy", catalog(), "Medium", "\\Docs\\a.txt", out()});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_TRUE(r.err.startsWith("Disk \"Medium\"")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("is not mounted.")) << r.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(out()));  // nothing made for a copy that cannot start
  // Given by hand, the folder that holds the disk's root serves.
  r = cli({"copy", catalog(), "Medium", "\\Docs\\a.txt", out(), "--medium", moved});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(testsupport::readFile(out() + "/a.txt"), "alpha");
}

TEST_F(FileCliTest, AFileGoneFromTheMediumFailsTheCopyAndIsListed) {
  QFile::remove(medium() + "/Docs/a.txt");
  const auto r = cli({"copy", catalog(), "Medium", "\\Docs\\a.txt", "\\Docsx\\d.txt", out()});
  // One missing file turns the exit code to 1 but does not stop the run: d.txt, named after it, is
  // still copied.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains((medium() + "/Docs/a.txt: not found on the medium").toUtf8())) << r.err.toStdString();
  EXPECT_EQ(filesBelow(out()), QStringList({"d.txt"}));
}

TEST_F(FileCliTest, DestinationInsideTheSourceIsRefused) {
  // Sub lies within Docs, so the copy would be writing into the very folder it reads. The last
  // check shows that not even the first folder was made.
  const auto r = cli({"copy", catalog(), "Medium", "\\Docs", medium() + "/Docs/Sub"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("inside the folder being copied")) << r.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(medium() + "/Docs/Sub/Docs"));
}

TEST_F(FileCliTest, ExtractsMembersWithTheirStoredFoldersInsideTheDestination) {
  auto r = cli({"extract", catalog(), "Medium", "\\Pack\\pack.zip", out()});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // "../../up.txt" loses its climbing parts and is written as up.txt in the destination itself.
  EXPECT_EQ(filesBelow(out()), QStringList({"Src/main.c", "read.me", "up.txt"}));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("up.txt")));
  EXPECT_EQ(r.out.count('\n'), 3);

  QDir(out()).removeRecursively();
  r = cli({"extract", catalog(), "Medium", "\\Pack\\pack.zip", "Src/main.c", out()});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(filesBelow(out()), QStringList({"Src/main.c"}));

  // Both command lines are well formed, so they end with 1 and not with the usage error's 2: the
  // first names no member of the archive, the second a folder instead of an archive.
  EXPECT_EQ(cli({"extract", catalog(), "Medium", "\\Pack\\pack.zip", "nothere.c", out()}).exitCode, 1);
  EXPECT_EQ(cli({"extract", catalog(), "Medium", "\\Docs", out()}).exitCode, 1);
  // The archive on the medium no longer holds what the catalog says.
  testsupport::writeFile(medium() + "/Pack/pack.zip", testsupport::MakeZip({{"other.txt", "o"}}));
  // read.me is still in the catalog, so the request gets past the lookup and fails only at the
  // archive itself.
  r = cli({"extract", catalog(), "Medium", "\\Pack\\pack.zip", "read.me", out()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("does not exist any more")) << r.err.toStdString();
}

}  // namespace
