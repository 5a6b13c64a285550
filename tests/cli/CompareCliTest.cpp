// ondrak-cli compare and check: a scanned folder compared again, and files looked up.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "support/TestSupport.h"

using testsupport::runCli;

namespace {

// Builds a small folder tree in a temporary directory, catalogues it through the command line and
// then checks what the compare and check commands print and return. Each test calls scan() first,
// because the constructor only writes the files and makes no catalog. Later edits to the tree or
// to a second folder therefore count as differences from that recorded state. Results go to stdout
// as tab-separated or JSON lines, notices go to stderr, and the exit code tells a match from a
// difference or an error.
class CompareCliTest : public ::testing::Test {
 protected:
  CompareCliTest() {
    QDir().mkpath(medium() + "/Docs");
    testsupport::writeFile(medium() + "/a.txt", "hello");
    testsupport::writeFile(medium() + "/Docs/b.txt", "world!");
    testsupport::writeFile(medium() + "/Docs/c.txt", "gone soon");
  }
  QString medium() const { return dir.filePath("medium"); }
  QString catalog() const { return dir.filePath("shelf.ctf"); }
  testsupport::CliResult cli(const QStringList& args) const {
    return runCli(args, dir.filePath("home"));
  }
  // Returns void because ASSERT_EQ needs a void function; a failure leaves this helper only, not
  // the calling test.
  void scan() const {
    const auto r = cli({"scan", catalog(), medium(), "--name", "Medium"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  }

  QTemporaryDir dir;
};

TEST_F(CompareCliTest, ComparesADiskWithItsFolder) {
  scan();
  // With nothing changed, stdout stays empty and the notice goes to stderr, so output on stdout
  // always means differences here.
  auto r = cli({"compare", catalog(), "Medium", "--medium", medium()});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(r.err.contains("No changes have been detected")) << r.err.toStdString();

  // One change of each kind, all visible without looking at dates: b.txt grows from 6 to 12 bytes,
  // new.txt has 1 byte, and c.txt, catalogued with 9, disappears.
  testsupport::writeFile(medium() + "/Docs/b.txt", "world, again");
  testsupport::writeFile(medium() + "/Docs/new.txt", "n");
  QFile::remove(medium() + "/Docs/c.txt");
  r = cli({"compare", catalog(), "Medium", "--medium", medium()});
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  const QList<QByteArray> lines = r.out.split('\n');
  // Three result lines give four pieces, since the final newline leaves an empty one.
  ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
  // The columns are status, path, catalog size, medium size, catalog time and medium time. A dash
  // marks the side on which the file does not exist, so a new file has dashes for both catalog
  // values.
  EXPECT_TRUE(lines[0].startsWith("new\t\\Docs\\new.txt\t-\t1\t-\t")) << lines[0].constData();
  EXPECT_TRUE(lines[1].startsWith("changed\t\\Docs\\b.txt\t6\t12\t")) << lines[1].constData();
  EXPECT_TRUE(lines[2].startsWith("deleted\t\\Docs\\c.txt\t9\t-\t")) << lines[2].constData();
  EXPECT_TRUE(lines[2].endsWith("\t-")) << lines[2].constData();

  // A folder of the disk alone, with the same files as JSON Lines.
  r = cli({"compare", catalog(), "Medium", "\\Docs", "--medium", medium(), "--all", "--json"});
  EXPECT_EQ(r.exitCode, 1);
  const QList<QByteArray> json = r.out.trimmed().split('\n');
  ASSERT_EQ(json.size(), 3) << r.out.toStdString();  // no same file: a.txt lies outside
  // The order is the same as in the table: new, changed, deleted.
  const QJsonObject changed = QJsonDocument::fromJson(json[1]).object();
  EXPECT_EQ(changed.value("status").toString(), "changed");
  EXPECT_EQ(changed.value("path").toString(), "\\Docs\\b.txt");
  EXPECT_EQ(changed.value("catalog_size").toInt(), 6);
  EXPECT_EQ(changed.value("medium_size").toInt(), 12);
  EXPECT_FALSE(changed.value("catalog_time").toString().isEmpty());
  // isNull() is false for an absent key, so the field must be present with an explicit null where
  // the table prints a dash.
  EXPECT_TRUE(QJsonDocument::fromJson(json[0]).object().value("catalog_size").isNull());
}

TEST_F(CompareCliTest, CompareExitCodes) {
  scan();
  // Code 2 covers a missing disk argument, an unknown disk and a file given where a folder is
  // expected; 3 stands for a medium that is not there, 4 for a catalog that is not there.
  EXPECT_EQ(cli({"compare", catalog()}).exitCode, 2);
  EXPECT_EQ(cli({"compare", catalog(), "Nothing", "--medium", medium()}).exitCode, 2);
  EXPECT_EQ(cli({"compare", catalog(), "Medium", "\\a.txt", "--medium", medium()}).exitCode, 2);
  EXPECT_EQ(cli({"compare", catalog(), "Medium", "--medium", dir.filePath("nowhere")}).exitCode, 3);
  EXPECT_EQ(cli({"compare", dir.filePath("none.ctf"), "Medium"}).exitCode, 4);
}

TEST_F(CompareCliTest, ChecksAFolderAgainstCatalogs) {
  scan();
  const QString other = dir.filePath("other");
  QDir().mkpath(other + "/Sub");
  testsupport::writeFile(other + "/Sub/b.txt", "world!");  // same size, another date
  {
    // Qt sets the time only on an open file, and the inner scope closes it before the check runs.
    // The hour's difference makes the date criterion fail later while the size still matches.
    QFile f(other + "/Sub/b.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
  }
  testsupport::writeFile(other + "/x.txt", "unknown");
  auto r = cli({"check", catalog(), other, "--same", "size"});
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  // The checked folder's own path is relative with forward slashes, while the catalogued match is
  // given by catalog, disk and backslash path. The single new file is enough for exit code 1.
  EXPECT_EQ(r.out, "new\tx.txt\t-\t-\t-\nsame\tSub/b.txt\t" + catalog().toUtf8() +
                       "\tMedium\t\\Docs\\b.txt\n");
  // Leaving out Sub leaves x.txt alone, so the whole output parses as one JSON object.
  r = cli({"check", catalog(), other, "--no-subfolders", "--json"});
  const QJsonObject line = QJsonDocument::fromJson(r.out.trimmed()).object();
  EXPECT_EQ(line.value("status").toString(), "new");
  EXPECT_TRUE(line.value("disk").isNull());
  // Only b.txt remains: it matches by size, giving 0, but not once the date must agree too, giving
  // 1.
  QFile::remove(other + "/x.txt");
  EXPECT_EQ(cli({"check", catalog(), other, "--same", "size"}).exitCode, 0);
  EXPECT_EQ(cli({"check", catalog(), other, "--same", "size,attr,date"}).exitCode, 1);
  EXPECT_EQ(cli({"check", catalog(), other, "--same", "colour"}).exitCode, 2);
  EXPECT_EQ(cli({"check", catalog(), other, "--disk", "Nothing"}).exitCode, 2);

  const QString empty = dir.filePath("empty");
  QDir().mkpath(empty);
  r = cli({"check", catalog(), empty});
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(r.err.contains("No files were found at specified location")) << r.err.toStdString();

  r = cli({"check", catalog(), dir.filePath("missing")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err.trimmed(), "Folder \"" + dir.filePath("missing").toUtf8() + "/\" does not exist!");
}

}  // namespace
