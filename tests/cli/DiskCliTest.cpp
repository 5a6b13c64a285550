// ondrak-cli move-disk, copy-disk, rename-disk and delete-disk on catalog files.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "catalogfile/CatalogWriter.h"
#include "support/CatalogBuilder.h"
#include "support/TestSupport.h"

using testsupport::readFile;
using testsupport::runCli;

namespace {

// Moves, copies, renames and deletes disks in catalog files and checks the result by dumping the
// saved files as JSON. SetUp() writes shelf.ctf with "CD (2)" and "Other", and box.ctf with "CD",
// so that name clashes can be provoked. Disks() reads a catalog back through the command line,
// Named() picks one disk from it and Unnamed() drops the name, so that content can be compared
// across a renaming. The commands print the name the disk finally got.
class DiskCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DBTree tree;
    testsupport::CatalogBuilder src(tree, "Shelf");
    DBNode* d = src.disk("CD (2)", 10);
    b(src, d);
    src.disk("Other");
    Write(src.catalog(), path("shelf.ctf"));
    testsupport::CatalogBuilder dst(tree, "Box");
    dst.disk("CD");
    Write(dst.catalog(), path("box.ctf"));
  }
  // Gives the disk content on three levels with descriptions, so a copy that lost subfolders or
  // texts would differ from its source.
  static void b(testsupport::CatalogBuilder& c, DBNode* d) {
    c.file(d, "root.txt", 100, "Root");
    DBNode* music = c.folder(d, "Music", "Tunes");
    c.file(c.folder(music, "Jazz"), "take5.mp3", 4000, "Brubeck");
  }
  static void Write(DBNode* cat, const QString& file) {
    TWriteStream out(file);
    WriteCatalog(cat, out);
    // Closing completes the file before another process reads it.
    out.close();
  }
  QString path(const QString& name) const { return dir.filePath(name); }
  // Output that is not valid JSON yields an empty array, so callers check the size or look for a
  // disk by name.
  QJsonArray Disks(const QString& file) const {
    auto r = runCli({"dump", "--json", file}, home.path());
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    return QJsonDocument::fromJson(r.out).object()["disks"].toArray();
  }
  // An empty object means that no disk has this name.
  static QJsonObject Named(const QJsonArray& disks, const QString& name) {
    for (const QJsonValue& d : disks)
      if (d["name"] == name) return d.toObject();
    return {};
  }
  // Takes the object by value, so the caller's disk keeps its name.
  static QJsonObject Unnamed(QJsonObject disk) {
    disk.remove("name");
    return disk;
  }

  QTemporaryDir dir, home;
};

TEST_F(DiskCliTest, MoveAndCopyNameTheDiskAndSaveBothCatalogs) {
  const QJsonObject source = Named(Disks(path("shelf.ctf")), "CD (2)");
  // Without this check two failed lookups would give two empty objects, which compare equal below.
  ASSERT_FALSE(source.isEmpty());

  // Into a catalog that has "CD": the number is dropped and a free one taken.
  auto copy = runCli({"copy-disk", path("shelf.ctf"), "CD (2)", path("box.ctf")}, home.path());
  ASSERT_EQ(copy.exitCode, 0) << copy.err.constData();
  // "CD (2)" is first reduced to "CD"; box.ctf already has that, so the first free number makes it
  // "CD (2)" again.
  EXPECT_EQ(copy.out, "CD (2)\n");
  EXPECT_EQ(Unnamed(Named(Disks(path("box.ctf")), "CD (2)")), Unnamed(source));
  EXPECT_EQ(Disks(path("shelf.ctf")).size(), 2);

  // Into a new catalog: created, and the disk loses its number.
  auto move = runCli({"move-disk", path("shelf.ctf"), "CD (2)", path("new.ctf")}, home.path());
  ASSERT_EQ(move.exitCode, 0) << move.err.constData();
  // Nothing in the new catalog is called "CD", so the bare name is free.
  EXPECT_EQ(move.out, "CD\n");
  EXPECT_EQ(Unnamed(Named(Disks(path("new.ctf")), "CD")), Unnamed(source));
  const QJsonArray left = Disks(path("shelf.ctf"));
  ASSERT_EQ(left.size(), 1);
  EXPECT_EQ(left[0]["name"], "Other");
}

TEST_F(DiskCliTest, RefusalsLeaveBothFilesAsTheyWere) {
  const QByteArray shelf = readFile(path("shelf.ctf"));
  testsupport::writeFile(path("notes.ctf"), "just some text");
  // Code 1 covers a target that is no catalog, a target that is the source, also when spelled with
  // "/./", and an unknown disk. A missing argument or an empty new name is a wrong call, code 2.
  const struct {
    QStringList args;
    int exit;
  } kCases[] = {
      {{"move-disk", path("shelf.ctf"), "CD (2)", path("notes.ctf")}, 1},
      {{"move-disk", path("shelf.ctf"), "CD (2)", path("shelf.ctf")}, 1},
      {{"move-disk", path("shelf.ctf"), "CD (2)", dir.path() + "/./shelf.ctf"}, 1},
      {{"copy-disk", path("shelf.ctf"), "Missing", path("box.ctf")}, 1},
      {{"copy-disk", path("shelf.ctf"), "CD (2)"}, 2},
      {{"rename-disk", path("shelf.ctf"), "CD (2)", ""}, 2},
      {{"delete-disk", path("shelf.ctf"), "Missing"}, 1},
  };
  for (const auto& c : kCases) {
    auto r = runCli(c.args, home.path());
    EXPECT_EQ(r.exitCode, c.exit) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_FALSE(r.err.isEmpty());
  }
  // Comparing bytes also catches a file that was saved again with equivalent content.
  EXPECT_EQ(readFile(path("shelf.ctf")), shelf);
  EXPECT_EQ(readFile(path("notes.ctf")), "just some text");
  EXPECT_FALSE(QFile::exists(path("new.ctf")));
}

TEST_F(DiskCliTest, RenameKeepsAFreeNameAndDeleteRemovesTheDisk) {
  // A free name is taken literally: the number stays although no plain "Spare" exists.
  auto free = runCli({"rename-disk", path("shelf.ctf"), "Other", "Spare (2)"}, home.path());
  ASSERT_EQ(free.exitCode, 0) << free.err.constData();
  EXPECT_EQ(free.out, "Spare (2)\n");
  // Here the name belongs to the other disk, so the number is dropped and the free "CD" is used.
  auto taken = runCli({"rename-disk", path("shelf.ctf"), "Spare (2)", "CD (2)"}, home.path());
  ASSERT_EQ(taken.exitCode, 0) << taken.err.constData();
  EXPECT_EQ(taken.out, "CD\n");
  // Removes the disk created by SetUp(); the one left is the former "Other", now "CD".
  auto del = runCli({"delete-disk", path("shelf.ctf"), "CD (2)"}, home.path());
  ASSERT_EQ(del.exitCode, 0) << del.err.constData();
  const QJsonArray disks = Disks(path("shelf.ctf"));
  ASSERT_EQ(disks.size(), 1);
  EXPECT_EQ(disks[0]["name"], "CD");
}

}  // namespace
