// ondrak-cli duplicates: groups separated by blank lines, JSON Lines with the group, the
// criteria list and its usage errors.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "catalogfile/CatalogWriter.h"
#include "support/CatalogBuilder.h"
#include "support/TestSupport.h"

using testsupport::runCli;

namespace {

// Searches one catalog for duplicate files and checks how groups are formed, separated and
// numbered. SetUp() stores two disks whose files agree in name, in size or in both, plus an
// archive with a member of its own. Run() puts the command and the catalog path before the options
// of each test. Results go to stdout, while usage errors and the notice of an empty result go to
// stderr.
class DuplicateCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DBTree tree;
    testsupport::CatalogBuilder b(tree, "Shelf");
    DBNode* one = b.disk("One");
    DBNode* two = b.disk("Two");
    AsDisk(two->Data)->SerialNumber = 2;
    // The two names differ only in case, so grouping them shows that case is ignored.
    b.file(one, "readme.txt", 100);
    b.file(b.folder(two, "docs"), "README.TXT", 100);
    b.file(one, "a.txt", 7);
    b.file(two, "a.txt", 8);
    DBNode* zip = b.archive(one, "pack.zip", 900);
    // Equals the a.txt of disk One in name and size, but counts only when archives are searched.
    b.file(zip, "a.txt", 7);
    TWriteStream out(path());
    WriteCatalog(b.catalog(), out);
    out.close();
  }
  QString path() const { return dir.filePath("shelf.ctf"); }
  testsupport::CliResult Run(const QStringList& args) {
    return runCli(QStringList{"duplicates", path()} + args, home.path());
  }
  QTemporaryDir dir, home;
};

}  // namespace

TEST_F(DuplicateCliTest, GroupsSeparatedByBlankLines) {
  // Without options the a.txt files of 7 and 8 bytes do not match, so the name alone is not
  // enough, and the archive member is not considered.
  auto r = Run({});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  const QString p = path();
  EXPECT_EQ(r.out, (p + "\tOne\t\\\treadme.txt\t100\t2025-01-01 12:26:30\n" + p +
                    "\tTwo\t\\docs\tREADME.TXT\t100\t2025-01-01 12:26:30\n")
                       .toUtf8());
  // Members of archives with --archives; names only groups the two a.txt of one size
  // with the one of another.
  r = Run({"--by", "name", "--archives", "--files"});
  ASSERT_EQ(r.exitCode, 0);
  // Two groups need one separator: three a.txt and two readme.txt. No blank line follows the last
  // group.
  EXPECT_EQ(r.out.count("\n\n"), 1) << r.out.constData();
  EXPECT_EQ(r.out.count("a.txt"), 3);
  EXPECT_TRUE(r.out.startsWith((p + "\tOne\t\\\ta.txt\t7\t").toUtf8())) << r.out.constData();
}

TEST_F(DuplicateCliTest, JsonLinesCarryTheGroup) {
  auto r = Run({"--by", "size", "--json", "--archives", "--files"});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  QList<QByteArray> lines = r.out.split('\n');
  // Drops the empty piece after the final newline, which is no JSON object.
  lines.removeAll(QByteArray());
  // Sizes 7 and 100 occur twice each; 8 and 900 occur once and form no group.
  ASSERT_EQ(lines.size(), 4);
  QList<int> groups;
  for (const QByteArray& line : lines) {
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    groups << o.value("group").toInt();
    EXPECT_EQ(o.value("kind").toString(), "file");
  }
  // Group numbers start at 1, and the smaller size comes first.
  EXPECT_EQ(groups, QList<int>({1, 1, 2, 2}));
  EXPECT_EQ(QJsonDocument::fromJson(lines[0]).object().value("size").toInt(), 7);
}

TEST_F(DuplicateCliTest, CriteriaAndUsage) {
  // The first three are wrong calls, code 2. Finding nothing is a valid result, so the last
  // returns 0 and only prints a notice.
  struct {
    QStringList args;
    int exitCode;
    const char* err;
  } cases[] = {
      {{"--by", ""}, 2, "Please select at least one criterion for duplicate files."},
      {{"--by", "name,colour"}, 2, "name, size, date and attr expected"},
      {{"--name", "a", "--mask", "*.txt"}, 2, "exclude each other"},
      {{"--mask", "zzz*", "--files"}, 0, "Sorry, no items were found to match your criteria."},
  };
  for (const auto& c : cases) {
    const auto r = Run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(c.err)) << r.err.constData();
    EXPECT_TRUE(r.out.isEmpty());
  }
  EXPECT_EQ(runCli({"duplicates"}).exitCode, 2);
}
