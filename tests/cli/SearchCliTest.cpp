// ondrak-cli search: options, output lines, JSON Lines, no hits and usage errors.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "catalogfile/CatalogWriter.h"
#include "support/CatalogBuilder.h"
#include "support/TestSupport.h"
#include "util/DateTime.h"

using testsupport::runCli;

namespace {

// Fixture whose catalog has one item for each kind of criterion: a description, a time,
// attributes, a category, a flag, a size beyond 32 bits, an archive and an empty disk. The order
// in which items are added matters too, since the tests compare hits in order.
class SearchCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DBTree tree;
    testsupport::CatalogBuilder b(tree, "Shelf");
    b.rec()->Categories = {{"Music", 1}};
    b.rec()->FlagNames[0] = "Lent";
    DBNode* d = b.disk("CD 1");
    TFileEntryRec* readme = b.file(d, "readme.txt", 1234, "Read me");
    // DOS times have steps of two seconds, so the even second 30 comes back unchanged; an odd one
    // could not.
    readme->WriteTime = util::PackDosDateTime(QDateTime(QDate(2021, 3, 31), QTime(10, 20, 30)));
    // Read-only (0x01) and archive (0x20) together, which --attr +r and +a find.
    readme->Attributes = 0x21;
    DBNode* docs = b.folder(d, "docs");
    DBNode* old = b.folder(docs, "old");
    // 5 * 2^30 is 5368709120 bytes; the LL suffix keeps the shift from overflowing an int.
    b.file(old, "letter.TXT", 5LL << 30)->Category = 1;
    // The same field carries flags beside the category number: 0x20 is what --flag 1 finds, while
    // the 1 of letter.TXT is the number of Music.
    b.file(old, "photo.jpg", 2048)->Category = 0x20;
    DBNode* zip = b.archive(d, "pack.zip", 900);
    b.file(zip, "inner.txt", 10);
    b.disk("Spare");
    TWriteStream out(path());
    WriteCatalog(b.catalog(), out);
    out.close();
  }
  QString path() const { return dir.filePath("shelf.ctf"); }
  // Runs a search on the fixture's catalog, checks the exit code and keeps stderr in err until the
  // next call. Empty lines are dropped, among them the piece that split() leaves after the final
  // line break. A wrong exit code is recorded but does not stop the test.
  QList<QByteArray> Lines(const QStringList& args, int exitCode = 0) {
    auto r = runCli(QStringList{"search", path()} + args);
    EXPECT_EQ(r.exitCode, exitCode) << r.err.constData();
    err = r.err;
    QList<QByteArray> lines = r.out.split('\n');
    lines.removeAll(QByteArray());
    return lines;
  }
  QTemporaryDir dir;
  QByteArray err;
};

}  // namespace

TEST_F(SearchCliTest, OneTabSeparatedLinePerHit) {
  const auto lines = Lines({"--ext", "txt"});
  ASSERT_EQ(lines.size(), 3);
  // The fields are catalog, disk, folder, name, size and time; the root folder is shown as a
  // single backslash.
  EXPECT_EQ(lines[0], (path() + "\tCD 1\t\\\treadme.txt\t1234\t2021-03-31 10:20:30").toUtf8());
  EXPECT_TRUE(lines[1].startsWith((path() + "\tCD 1\t\\docs\\old\tletter.TXT\t5368709120\t").toUtf8()));
  // An archive stands in the folder field like a folder. --no-archives drops this hit and leaves
  // the other two.
  EXPECT_TRUE(lines[2].contains("\t\\pack.zip\tinner.txt\t10\t"));
  EXPECT_TRUE(Lines({"--ext", "txt", "--no-archives"}).size() == 2);
}

TEST_F(SearchCliTest, CriteriaOptions) {
  // Each row gives the options and the names expected, in order. Criteria must all hold unless
  // --any is given: then readme.txt matches by name and letter.TXT by size. For ">4G" docs and old
  // match as well, because a folder's size includes what lies below it, here 5 GB and 2 KB. A date
  // tolerance of 1 reaches back from April 1 to March 31.
  struct Case {
    QStringList args;
    QStringList names;
  } cases[] = {
      {{"--name", "LETTER"}, {"letter.TXT"}},
      {{"--name", "LETTER", "--case"}, {}},
      {{"--mask", "*.t?t"}, {"readme.txt", "letter.TXT", "inner.txt"}},
      {{"--exact", "docs"}, {"docs"}},
      {{"--attr", "+r", "--files"}, {"readme.txt"}},
      {{"--attr", "-a", "--files"}, {}},
      // Disks have no attributes; repeated --attr add up.
      {{"--attr", "+r"}, {"readme.txt"}},
      {{"--attr", "-r", "--disks"}, {}},
      {{"--attr", "+r", "--attr", "+a"}, {"readme.txt"}},
      {{"--attr", "+r", "--attr", "-a"}, {}},
      {{"--desc", "read, ME."}, {"readme.txt"}},
      {{"--any-desc"}, {"readme.txt"}},
      {{"--category", "Music"}, {"letter.TXT"}},
      {{"--flag", "1"}, {"photo.jpg"}},
      {{"--size", ">4G"}, {"docs", "old", "letter.TXT"}},
      {{"--size", "=2K", "--files"}, {"photo.jpg"}},
      {{"--size", "1200..1300", "--size-tolerance", "40"}, {"readme.txt"}},
      {{"--date", "on:2021-03-31"}, {"readme.txt"}},
      {{"--date", "on:2021-04-01", "--date-tolerance", "1"}, {"readme.txt"}},
      {{"--time", "at:10:20", "--time-tolerance", "1"}, {"readme.txt"}},
      // A minute named is the whole minute; a second named is that stamp.
      {{"--name", "readme", "--time", "at:10:20"}, {"readme.txt"}},
      {{"--name", "readme", "--time", "10:19..10:20"}, {"readme.txt"}},
      {{"--name", "readme", "--time", "!10:20..10:21"}, {}},
      {{"--name", "readme", "--time", "at:10:20:30"}, {"readme.txt"}},
      {{"--name", "readme", "--time", "at:10:20:32"}, {}},
      {{"--name", "readme", "--time", "before:10:21"}, {"readme.txt"}},
      {{"--name", "readme", "--time", "before:10:20"}, {}},
      {{"--name", "readme", "--time", "after:10:20"}, {"readme.txt"}},
      {{"--name", "readme", "--size", ">1G", "--any", "--files"}, {"readme.txt", "letter.TXT"}},
      {{"--name", "s", "--disks"}, {"Spare"}},
      {{"--name", "e", "--disk", "Spare"}, {"Spare"}},
      {{"--ext", "txt", "--limit", "1"}, {"readme.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    QStringList names;
    // Field 3, counted from 0, is the name. On a line with too few fields value() gives an empty
    // name, so the comparison fails instead of reading out of range.
    for (const QByteArray& line : Lines(c.args)) names << QString::fromUtf8(line.split('\t').value(3));
    EXPECT_EQ(names, c.names);
  }
}

TEST_F(SearchCliTest, JsonLines) {
  const auto lines = Lines({"--name", "e", "--json"});
  ASSERT_FALSE(lines.isEmpty());
  QJsonObject letter, disk;
  for (const QByteArray& line : lines) {
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    // Text that does not parse gives an empty object, so this checks that each line is JSON by
    // itself.
    ASSERT_FALSE(o.isEmpty()) << line.constData();
    if (o["name"] == "letter.TXT") letter = o;
  }
  EXPECT_EQ(letter["catalog"].toString(), path());
  EXPECT_EQ(letter["disk"].toString(), "CD 1");
  EXPECT_EQ(letter["path"].toString(), "\\docs\\old");
  EXPECT_EQ(letter["kind"].toString(), "file");
  // The size is too large for toInt(); a double holds it exactly, as it does integers up to 2^53.
  EXPECT_EQ(letter["size"].toDouble(), double(5LL << 30));
  EXPECT_EQ(letter["category"].toString(), "Music");
  // isNull() is false for a key that is absent, so the description must be present with the value
  // null.
  EXPECT_TRUE(letter["description"].isNull());
  const auto disks = Lines({"--name", "spare", "--disks", "--json"});
  ASSERT_EQ(disks.size(), 1);
  const QJsonObject d = QJsonDocument::fromJson(disks[0]).object();
  EXPECT_EQ(d["kind"].toString(), "disk");
  EXPECT_EQ(d["path"].toString(), "");
  EXPECT_TRUE(d["attributes"].isNull());
  const auto archives = Lines({"--exact", "pack.zip", "--json"});
  ASSERT_EQ(archives.size(), 1);
  EXPECT_EQ(QJsonDocument::fromJson(archives[0]).object()["kind"].toString(), "archive");
}

TEST_F(SearchCliTest, NoHitsAndErrors) {
  EXPECT_TRUE(Lines({"--name", "nothing-like-this"}).isEmpty());
  // No hits is not a failure: the exit code is 0, stdout stays empty and the message goes to
  // stderr.
  EXPECT_EQ(err, "Sorry, no items were found to match your criteria.\n");
  struct Case {
    QStringList args;
    const char* named;  // what the message names
  } usage[] = {
      {{"--size", "big"}, "--size"},
      {{"--size", ">5X"}, "--size"},
      {{"--date", "2021-13-01..2021-12-01"}, "--date"},
      {{"--date", "during:2021-01-01"}, "--date"},
      {{"--time", "at:25:00"}, "--time"},
      {{"--flag", "4"}, "--flag"},
      {{"--attr", "r"}, "--attr"},
      {{"--name", "a", "--mask", "b"}, "--mask"},
      {{"--limit", "0", "--name", "a"}, "--limit"},
      {{"--type", "no such type at all", "--files"}, "--type"},
      {{"--bogus"}, "--bogus"},
      {{}, "no criteria"},
      {{"--disk", "Nope", "--name", "a"}, "--disk"},
      {{"--mask", ","}, "The DOS File Mask is not valid."},
      {{"--name", ""}, "You did not enter what name are you searching for."},
  };
  for (const Case& c : usage) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    // The call is made for its check of exit code 2 and for err; the lines are not needed. An
    // unknown disk is a usage error here, whereas the report command answers it with 1.
    Lines(c.args, 2);
    EXPECT_TRUE(err.contains(c.named)) << err.constData();
  }
  auto missing = runCli({"search", dir.filePath("missing.ctf"), "--name", "a"});
  EXPECT_EQ(missing.exitCode, 1);
}

// Names as the file system gave them: a tab or line break in a cell would split the line,
// a byte that is not UTF-8 is shown as the old code page has it, an impossible date as none.
TEST(SearchCliOutput, CellsAreCleanedAndConvertedToUtf8) {
  QTemporaryDir dir;
  const QString file = dir.filePath("odd.ctf");
  {
    DBTree tree;
    testsupport::CatalogBuilder b(tree, "Odd");
    DBNode* d = b.disk("USB\tstick");
    DBNode* folder = b.folder(d, "two\nlines");
    // The space after \xE9 ends the hex escape. That byte alone is not valid UTF-8 and comes out
    // as é. The date is the upper half, 0x01AC or 428: 428 / 32 gives month 13 with 12 left as the
    // day, so the time is printed as "-".
    b.file(folder, "caf\xE9 menu.txt", 7)->WriteTime = 0x01AC0000;  // month 13
    b.file(folder, "tab\there.txt", 8)->WriteTime =
        util::PackDosDateTime(QDateTime(QDate(2099, 12, 31), QTime(23, 59, 58)));
    TWriteStream out(file);
    WriteCatalog(b.catalog(), out);
    out.close();
  }
  const auto r = runCli({"search", file, "--ext", "txt"});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  EXPECT_EQ(r.out, (file + "\tUSB stick\t\\two lines\tcafé menu.txt\t7\t-\n" + file +
                    "\tUSB stick\t\\two lines\ttab here.txt\t8\t2099-12-31 23:59:58\n")
                       .toUtf8());
}

// A files section damaged in the file: the search says which folder it could not read and
// fails, rather than passing the hits of the rest for all of them.
TEST(SearchCliDamage, AnUnreadableFolderIsNamedAndTheSearchFails) {
  QTemporaryDir dir;
  const QString file = dir.filePath("shelf.ctf");
  testsupport::WriteDamagedSection(file);
  // Both commands must name the folder. The message for no hits must not appear, since the unread
  // folder might hold some.
  for (const char* command : {"search", "duplicates"}) {
    SCOPED_TRACE(command);
    auto r = runCli(QStringList{command, file, "--name", "report"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("\"\\docs\" could not be read")) << r.err.constData();
    EXPECT_FALSE(r.err.contains("Sorry, no items")) << r.err.constData();
  }
}
