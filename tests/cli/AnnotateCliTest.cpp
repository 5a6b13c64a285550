// ondrak-cli describe, categories, set-category and properties: edits read back with
// dump --json after the catalog was saved and reopened; refused edits leave the file as
// it was.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "catalogfile/CatalogWriter.h"
#include "categories/CategoryBits.h"
#include "support/CatalogBuilder.h"
#include "support/TestSupport.h"

using testsupport::readFile;
using testsupport::runCli;

namespace {

// Each test gets a freshly written catalog in a temporary folder and a home of its own, so edits
// and settings do not carry over between tests.
class AnnotateCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DBTree tree;
    testsupport::CatalogBuilder b(tree, "Shelf");
    // Numbers 1 and 5 leave a gap, which shows later that a new category takes the lowest free
    // number, 2.
    b.rec()->Categories = {{"Music", 1}, {"Docs", 5}};
    b.rec()->FlagNames[0] = "Done";
    DBNode* d = b.disk("CD", 10);
    // The category number and the flag bits share one field: root.txt is in Docs and has the flag
    // Done.
    b.file(d, "root.txt", 100)->Category = 5 | categories::FlagBit(1);
    DBNode* music = b.folder(d, "Music");
    AsFolder(music->Data)->Category = 1;
    b.file(music, "a.mp3", 10)->Category = 5;
    // A file inside an archive, so that paths leading through pack.zip can be tested as well.
    b.file(b.archive(d, "pack.zip", 50), "in.txt", 10);
    TWriteStream out(file());
    WriteCatalog(b.catalog(), out);
    // The stream is closed before a test starts the program, which opens the file in another
    // process.
    out.close();
  }
  QString file() const { return dir.filePath("shelf.ctf"); }
  testsupport::CliResult Run(const QStringList& args) { return runCli(args, home.path()); }
  // Reads the catalog through a new process, so the checks see what was stored in the file and not
  // what the editing command held in memory.
  QJsonObject Dump() {
    const auto r = Run({"dump", "--json", file()});
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    return QJsonDocument::fromJson(r.out).object();
  }
  // The disk "CD" of the dump.
  QJsonObject Disk() { return Dump()["disks"].toArray()[0].toObject(); }
  // Returns the first element with this name, or an empty object if there is none, so that calls
  // can be nested without a check at each level.
  static QJsonObject Named(const QJsonValue& list, const QString& name) {
    for (const QJsonValue& v : list.toArray())
      if (v["name"] == name) return v.toObject();
    return {};
  }

  QTemporaryDir dir, home;
};

TEST_F(AnnotateCliTest, DescribeItemsAndTheDisk) {
  // Blanks at the end of each line are dropped and the line feed is stored as CR LF: "first
  // \nsecond  " becomes "first\r\nsecond".
  auto r = Run({"describe", file(), "CD", "\\root.txt", "first  \nsecond  "});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  // A path may start with a backslash or leave it out. A lone backslash, as in the next command,
  // means the disk itself.
  r = Run({"describe", file(), "CD", "Music", "Tunes"});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  r = Run({"describe", file(), "CD", "\\", "The disk"});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  r = Run({"describe", file(), "CD", "\\pack.zip\\in.txt", "Member"});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  const QJsonObject disk = Disk();
  EXPECT_EQ(Named(disk["files"], "root.txt")["description"], "first\r\nsecond");
  // Describing root.txt also sets this bit in the kind of the disk, so the edit has to update the
  // parent along with the item.
  EXPECT_EQ(disk["kind"].toInt() & ifDescribedFiles, ifDescribedFiles);
  EXPECT_EQ(Named(disk["folders"], "Music")["description"], "Tunes");
  EXPECT_EQ(disk["description"], "The disk");
  EXPECT_EQ(Named(Named(disk["folders"], "pack.zip")["files"], "in.txt")["description"], "Member");

  // From stdin; an empty text removes the description again.
  QProcess p;
  // The text "-" makes the command read standard input. QProcess is used directly because the test
  // has to write to the running program.
  p.start(testsupport::cliPath(), {"describe", file(), "CD", "Music", "-"});
  // The CR LF inside the text is kept as it is, while the empty lines at the end are dropped.
  p.write("From\r\nstdin\n\n");
  // Closing the channel gives the program its end of input. Without it the program would keep
  // waiting and the 20 second limit would run out.
  p.closeWriteChannel();
  ASSERT_TRUE(p.waitForFinished(20000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
  EXPECT_EQ(Named(Disk()["folders"], "Music")["description"], "From\r\nstdin");
  ASSERT_EQ(Run({"describe", file(), "CD", "root.txt", ""}).exitCode, 0);
  const QJsonObject after = Disk();
  EXPECT_TRUE(Named(after["files"], "root.txt")["description"].isNull());
  // in.txt in the archive still has its description here, so the bit on the disk depends on the
  // files directly in it and not on those deeper down.
  EXPECT_EQ(after["kind"].toInt() & ifDescribedFiles, 0);
}

TEST_F(AnnotateCliTest, CategoriesListedAddedRenamedAndRemoved) {
  auto r = Run({"categories", file()});
  ASSERT_EQ(r.exitCode, 0);
  // All three flags are listed, those without a name with an empty last field, whereas only
  // defined categories appear.
  EXPECT_EQ(r.out, "category\t1\tMusic\ncategory\t5\tDocs\nflag\t1\tDone\nflag\t2\t\nflag\t3\t\n");

  r = Run({"categories", file(), "add", "Video"});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  // The command prints the number it gave to the category, which the rename below then uses.
  EXPECT_EQ(r.out, "2\n");
  ASSERT_EQ(Run({"categories", file(), "rename", "2", "Films"}).exitCode, 0);
  ASSERT_EQ(Run({"categories", file(), "remove", "5"}).exitCode, 0);
  ASSERT_EQ(Run({"categories", file(), "flag", "2", "Lent"}).exitCode, 0);
  QJsonObject dump = Dump();
  QStringList names;
  for (const QJsonValue& c : dump["categories"].toArray())
    names << QString("%1=%2").arg(c["number"].toInt()).arg(c["name"].toString());
  EXPECT_EQ(names, QStringList({"2=Films", "1=Music"}));  // sorted by name
  // The array counts from 0, so flag 2 is at index 1.
  EXPECT_EQ(dump["flags"].toArray()[1], "Lent");
  const QJsonObject disk = dump["disks"].toArray()[0].toObject();
  // Category 5 is gone from every item; flags and other categories stay.
  EXPECT_EQ(Named(disk["files"], "root.txt")["category"].toInt(), categories::FlagBit(1));
  EXPECT_EQ(Named(Named(disk["folders"], "Music")["files"], "a.mp3")["category"].toInt(), 0);
  EXPECT_EQ(Named(disk["folders"], "Music")["category"].toInt(), 1);

  // Clearing a flag takes its bit off every item and leaves it undefined.
  ASSERT_EQ(Run({"categories", file(), "flag", "1", ""}).exitCode, 0);
  dump = Dump();
  EXPECT_TRUE(dump["flags"].toArray()[0].isNull());
  EXPECT_EQ(Named(dump["disks"].toArray()[0].toObject()["files"], "root.txt")["category"].toInt(), 0);
}

TEST_F(AnnotateCliTest, SetCategoryAndFlags) {
  // --category accepts a name, a number or "none"; the three commands use one form each. Here
  // a.mp3 moves from 5 to 1 and gains flag 1.
  auto r = Run({"set-category", file(), "CD", "Music\\a.mp3", "--category", "Music", "--flag",
                "1", "on"});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  // "none" clears the 5 and "off" clears the flag bit, which brings root.txt to 0.
  r = Run({"set-category", file(), "CD", "root.txt", "--category", "none", "--flag", "1", "off"});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  ASSERT_EQ(Run({"set-category", file(), "CD", "Music", "--category", "5"}).exitCode, 0);
  const QJsonObject disk = Disk();
  EXPECT_EQ(Named(Named(disk["folders"], "Music")["files"], "a.mp3")["category"].toInt(),
            1 | categories::FlagBit(1));
  EXPECT_EQ(Named(disk["files"], "root.txt")["category"].toInt(), 0);
  EXPECT_EQ(Named(disk["folders"], "Music")["category"].toInt(), 5);
}

TEST_F(AnnotateCliTest, RefusedEditsLeaveTheFileAlone) {
  // The bytes are compared after each refused command, so even a rewrite with other bytes would be
  // noticed.
  const QByteArray before = readFile(file());
  // Each message is a part of the expected error text. All of these cases exit with 1, and they
  // cover unknown disks, items and categories, numbers out of range and a disk as target.
  const struct {
    QStringList args;
    const char* message;
  } cases[] = {
      {{"describe", file(), "DVD", "\\", "x"}, "Disk \"DVD\" is not in catalog"},
      {{"describe", file(), "CD", "\\nothing.txt", "x"}, "is not on disk"},
      {{"set-category", file(), "CD", "root.txt", "--flag", "4", "on"}, "flags are numbered 1 to 3"},
      {{"set-category", file(), "CD", "root.txt", "--flag", "2", "on"}, "Flag 2 is not defined"},
      {{"set-category", file(), "CD", "root.txt", "--category", "Nope"}, "no category \"Nope\""},
      {{"set-category", file(), "CD", "\\", "--category", "1"}, "Only folders and files"},
      {{"categories", file(), "flag", "0", "x"}, "numbered 1 to 3"},
      {{"categories", file(), "remove", "7"}, "no category 7"},
  };
  for (const auto& c : cases) {
    const auto r = Run(c.args);
    EXPECT_EQ(r.exitCode, 1) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(c.message)) << r.err.constData();
    EXPECT_EQ(readFile(file()), before) << c.args.join(' ').toStdString();
  }
  // Two categories exist already, and 29 more make 31, the highest count allowed.
  for (int i = 0; i < 29; ++i)
    ASSERT_EQ(Run({"categories", file(), "add", QString("C%1").arg(i)}).exitCode, 0);
  // The successful additions changed the file, so the comparison needs a new starting point.
  const QByteArray full = readFile(file());
  const auto r = Run({"categories", file(), "add", "32nd"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("already has 31 categories")) << r.err.constData();
  EXPECT_EQ(readFile(file()), full);
}

TEST_F(AnnotateCliTest, PropertiesOfDisksAndItems) {
  auto r = Run({"properties", file(), "CD", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  const QJsonObject disk = QJsonDocument::fromJson(r.out).object();
  const QJsonArray pages = disk["pages"].toArray();
  // A disk has two pages, while an item has three.
  ASSERT_EQ(pages.size(), 2);
  EXPECT_EQ(pages[0]["page"], "disk");
  EXPECT_EQ(pages[0]["serial_number"], "1234-ABCD");
  EXPECT_EQ(pages[0]["media_type"], "CD-ROM");
  EXPECT_EQ(pages[1]["page"], "advanced");
  const QJsonObject figures = disk["figures"].toObject();
  // The sizes are read as double because 4096000000 does not fit in a 32-bit int. Used space is
  // 4096000000 - 1024000000 = 3072000000, which is 75 percent.
  EXPECT_EQ(figures["total_bytes"].toDouble(), 4096000000.0);
  EXPECT_EQ(figures["free_bytes"].toDouble(), 1024000000.0);
  EXPECT_EQ(figures["used_percent"].toInt(), 75);
  // Used minus the root file and the two top-level folders (the archive counts as one).
  EXPECT_EQ(figures["lost_bytes"].toDouble(), 3072000000.0 - 100 - 10 - 50);
  EXPECT_EQ(figures["cluster_size"].toInt(), 4096);

  r = Run({"properties", file(), "CD", "Music\\a.mp3", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  const QJsonArray item = QJsonDocument::fromJson(r.out).object()["pages"].toArray();
  ASSERT_EQ(item.size(), 3);
  EXPECT_EQ(item[0]["page"], "file");
  EXPECT_EQ(item[0]["file_size"], "10 B  (10 Bytes)");
  EXPECT_EQ(item[0]["category"], "Docs");
  // The second page is about the folder that holds the file: Music, whose own category is 1, while
  // a.mp3 has 5, shown as Docs.
  EXPECT_EQ(item[1]["page"], "folder");
  EXPECT_EQ(item[1]["category"], "Music");
  // The figures belong to disks, so the output for an item has no such key.
  EXPECT_FALSE(QJsonDocument::fromJson(r.out).object().contains("figures"));

  // Without --json the same data comes as text, with page titles in brackets and one "Name: value"
  // line per field.
  r = Run({"properties", file(), "CD", "root.txt"});
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.out.contains("[Properties]\nName: root.txt\n")) << r.out.constData();
  EXPECT_TRUE(r.out.contains("Flags: Done\n")) << r.out.constData();
  EXPECT_EQ(Run({"properties", file(), "CD", "none"}).exitCode, 1);
}

}  // namespace
