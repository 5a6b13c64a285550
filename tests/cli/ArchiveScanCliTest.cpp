// ondrak-cli scan with archives listed as folders, and ls going into an archive.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "support/ArchiveMaker.h"
#include "support/TestSupport.h"
#include "support/ZipMaker.h"

using testsupport::runCli;

namespace {

// Every test scans the same small medium: one folder, Docs, with one zip of three members. The
// catalog file does not exist until a test runs scan, so scan has to come first. Home lies in the
// temporary directory too, which keeps the user's own settings out of the results.
class ArchiveScanCliTest : public ::testing::Test {
 protected:
  // `dir` is declared last but is constructed before this body runs, so medium() is already valid
  // here.
  ArchiveScanCliTest() {
    QDir().mkpath(medium() + "/Docs");
    // The list has no entries for Src or Src/Lib; these folders are known only from the paths of
    // their members.
    testsupport::writeFile(medium() + "/Docs/backup.zip",
                           testsupport::MakeZip({{"Src/main.c", "int main() {}\n"},
                                                 {"Src/Lib/util.c", "12345"},
                                                 {"read.me", "Read me first\n"}}));
  }
  QString medium() const { return dir.filePath("medium"); }
  QString catalog() const { return dir.filePath("shelf.ctf"); }
  testsupport::CliResult cli(const QStringList& args) const {
    return runCli(args, dir.filePath("home"));
  }

  QTemporaryDir dir;
};

TEST_F(ArchiveScanCliTest, LsGoesIntoAnArchiveLikeAFolder) {
  auto r = cli({"scan", catalog(), medium(), "--name", "Medium", "--archives"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // The zip counts as the one file and Docs as the one folder. Neither the three members nor the
  // folders inside the archive are added to the totals.
  EXPECT_EQ(r.out, "Medium\t1 files\t1 folders\n");

  r = cli({"ls", catalog(), "Medium", "\\Docs"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // The trailing backslash marks an entry that can be entered; the scan without archives further
  // down expects the same name without it.
  EXPECT_TRUE(r.out.startsWith("backup.zip\\\t")) << r.out.toStdString();

  // Members with size, packed size and CRC; a member folder names its members from there.
  const struct {
    const char* path;
    const char* out;
  } cases[] = {
      {"\\Docs\\backup.zip",
       "Src\\main.c\t14\t14\t78257017\t2024-01-01 00:00:00\t----A\t\n"
       "Src\\Lib\\util.c\t5\t5\tcbf53a1c\t2024-01-01 00:00:00\t----A\t\n"
       "read.me\t14\t14\t94b73a8e\t2024-01-01 00:00:00\t----A\t\n"},
      {"Docs\\backup.zip\\Src",
       "main.c\t14\t14\t78257017\t2024-01-01 00:00:00\t----A\t\n"
       "Lib\\util.c\t5\t5\tcbf53a1c\t2024-01-01 00:00:00\t----A\t\n"},
      {"\\Docs\\backup.zip\\Src\\Lib\\util.c",
       "Src\\Lib\\util.c\t5\t5\tcbf53a1c\t2024-01-01 00:00:00\t----A\t\n"},
  };
  for (const auto& c : cases) {
    r = cli({"ls", catalog(), "Medium", c.path});
    ASSERT_EQ(r.exitCode, 0) << c.path << ": " << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), c.out) << c.path;
  }
  // "Sr" is only the beginning of Src: a path has to match whole names, so it fails just like a
  // name that does not exist.
  for (const char* missing : {"\\Docs\\backup.zip\\Nothing", "\\Docs\\backup.zip\\Sr"}) {
    r = cli({"ls", catalog(), "Medium", missing});
    EXPECT_EQ(r.exitCode, 1) << missing;
  }

  // dump --json keeps its schema: the archive bit in the kind, crc and packed_size.
  r = cli({"dump", "--json", catalog()});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("\"packed_size\"")) << r.out.toStdString();
  // JSON has no hexadecimal numbers, so the CRC of main.c, 78257017 in ls, appears as 2015719447.
  // Both spacings after the colon are accepted.
  EXPECT_TRUE(r.out.contains(QByteArray("\"crc\": ") + QByteArray::number(0x78257017)) ||
              r.out.contains(QByteArray("\"crc\":") + QByteArray::number(0x78257017)))
      << r.out.toStdString();
}

TEST_F(ArchiveScanCliTest, NoArchivesKeepsThemPlainFiles) {
  auto r = cli({"scan", catalog(), medium(), "--name", "Medium", "--no-archives"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  r = cli({"ls", catalog(), "Medium", "\\Docs"});
  EXPECT_TRUE(r.out.startsWith("backup.zip\t")) << r.out.toStdString();
  // The two switches contradict each other, which is wrong usage (2) and not a failed scan (1).
  EXPECT_EQ(cli({"scan", catalog(), medium(), "--archives", "--no-archives"}).exitCode, 2);
}

// Archives of today's disks, made by their own tools: ls goes into them, archive list
// tells their type, extract (from the catalog) and archive extract give their files back.
TEST(ModernArchiveCli, TarXzSevenZipAndDebianPackageAreFoldersToListAndExtract) {
  QTemporaryDir dir;
  const QString tree = testsupport::MakeSourceTree(dir.path());
  const QString medium = dir.filePath("medium");
  QDir().mkpath(medium);
  for (const char* kind : {"tar.xz", "7z", "deb"}) {
    QString why;
    const QString made = testsupport::MakeArchive(kind, tree, dir.path(), &why);
    ASSERT_FALSE(made.isEmpty()) << why.toStdString();
    // Moves each archive onto the medium and leaves the source tree outside it, so the scan sees
    // nothing but archives and the tree remains for comparing the extracted files.
    ASSERT_TRUE(QFile::rename(made, medium + "/" + QFileInfo(made).fileName()));
  }
  const QString home = dir.filePath("home"), catalog = dir.filePath("shelf.ctf");
  auto r = runCli({"scan", catalog, medium, "--name", "Medium", "--archives"}, home);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "Medium\t3 files\t0 folders\n");

  r = runCli({"ls", catalog, "Medium", "\\demo.7z\\sub"}, home);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // Names below the folder, size, no packed size nor CRC (7-Zip keeps them to itself).
  const QList<QByteArray> lines = r.out.split('\n');
  // Two lines that end in a newline split into three parts, the last one empty. ASSERT is needed,
  // as the indexes below would be out of range on a shorter list.
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].startsWith("deeper\\Mixed_Case.TXT\t10\t0\t00000000\t")) << lines[0].data();
  EXPECT_TRUE(lines[1].startsWith("nested.txt\t570\t0\t00000000\t")) << lines[1].data();

  r = runCli({"archive", "list", "--json", medium + "/demo.deb"}, home);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QJsonObject listing = QJsonDocument::fromJson(r.out).object();
  EXPECT_EQ(listing["type_name"].toString(), "DEB");
  EXPECT_EQ(listing["members"].toArray().size(), 7);

  const QString out = dir.filePath("out");
  // Members are named from the archive's root with backslashes, as ls prints them, and arrive
  // below `out` in real subfolders.
  r = runCli({"extract", catalog, "Medium", "\\demo.tar.xz", "sub\\nested.txt", "hard.txt", out},
             home);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(testsupport::readFile(out + "/sub/nested.txt"),
            testsupport::readFile(tree + "/sub/nested.txt"));
  // hard.txt has to come out with the content of readme.txt, so it is compared with that file.
  EXPECT_EQ(testsupport::readFile(out + "/hard.txt"), testsupport::readFile(tree + "/readme.txt"));

  // Works on the archive file itself with no catalog involved, and keeps the package's inner path
  // usr/share/demo below the target.
  r = runCli({"archive", "extract", medium + "/demo.deb", out + "/deb"}, home);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(testsupport::readFile(out + "/deb/usr/share/demo/data.bin"),
            testsupport::readFile(tree + "/data.bin"));
}

}  // namespace
