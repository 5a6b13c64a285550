// ondrak-cli scan with archives listed as folders, and ls going into an archive.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "support/TestSupport.h"
#include "support/ZipMaker.h"

using testsupport::runCli;

namespace {

// Each test scans a small folder tree with one ZIP in Docs. Catalog, scanned folder and home all
// lie in the same temporary folder and go away with it.
class ArchiveScanCliTest : public ::testing::Test {
 protected:
  // The ZIP has members at two folder depths and one at its root, so that paths into it can be
  // tested at each level.
  ArchiveScanCliTest() {
    QDir().mkpath(medium() + "/Docs");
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
  // Docs is the one folder and backup.zip the one file; its three members are not counted.
  EXPECT_EQ(r.out, "Medium\t1 files\t1 folders\n");

  r = cli({"ls", catalog(), "Medium", "\\Docs"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // The backslash after the name marks an entry that can be entered like a folder.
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
  // Names are relative to the folder asked for: main.c is "Src\main.c" from the archive and
  // "main.c" from Src. Asking for a single member prints its full path within the archive.
  for (const auto& c : cases) {
    r = cli({"ls", catalog(), "Medium", c.path});
    ASSERT_EQ(r.exitCode, 0) << c.path << ": " << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), c.out) << c.path;
  }
  // "Sr" is the beginning of "Src" but no folder, so a path has to match whole names and not just
  // leading characters.
  for (const char* missing : {"\\Docs\\backup.zip\\Nothing", "\\Docs\\backup.zip\\Sr"}) {
    r = cli({"ls", catalog(), "Medium", missing});
    EXPECT_EQ(r.exitCode, 1) << missing;
  }

  // dump --json keeps its schema: the archive bit in the kind, crc and packed_size.
  r = cli({"dump", "--json", catalog()});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("\"packed_size\"")) << r.out.toStdString();
  // JSON has no hexadecimal numbers, so the CRC of main.c appears in decimal. Both spacings after
  // the colon are accepted.
  EXPECT_TRUE(r.out.contains(QByteArray("\"crc\": ") + QByteArray::number(0x78257017)) ||
              r.out.contains(QByteArray("\"crc\":") + QByteArray::number(0x78257017)))
      << r.out.toStdString();
}

TEST_F(ArchiveScanCliTest, NoArchivesKeepsThemPlainFiles) {
  auto r = cli({"scan", catalog(), medium(), "--name", "Medium", "--no-archives"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  r = cli({"ls", catalog(), "Medium", "\\Docs"});
  // Without the backslash the archive is an ordinary file.
  EXPECT_TRUE(r.out.startsWith("backup.zip\t")) << r.out.toStdString();
  // The two options exclude each other, which counts as a usage error.
  EXPECT_EQ(cli({"scan", catalog(), medium(), "--archives", "--no-archives"}).exitCode, 2);
}

}  // namespace
