#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "catalogfile/CatalogWriter.h"
#include "support/CatalogBuilder.h"
#include "support/TestSupport.h"

using testsupport::runCli;

namespace {

class CatalogCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DBTree tree;
    testsupport::CatalogBuilder b(tree, "Archive shelf");
    b.rec()->Categories = {{"Music", 1}};
    b.rec()->FlagNames[1] = "Lent";
    DBNode* d = b.disk("CD 1", 10);
    b.file(d, "readme.txt", 1234, "Read me\r\nsecond line");
    DBNode* music = b.folder(d, "Music");
    b.file(music, "big.iso", 5LL << 30);
    b.file(b.folder(music, "Jazz"), "take5.mp3", 4000);
    DBNode* zip = b.archive(d, "pack.zip", 900);
    b.file(zip, "inner.txt", 10);
    TWriteStream out(path());
    WriteCatalog(b.catalog(), out);
    out.close();
  }
  QString path() const { return dir.filePath("shelf.ctf"); }
  QTemporaryDir dir;
};

TEST_F(CatalogCliTest, InfoAndLs) {
  auto info = runCli({"info", path()});
  ASSERT_EQ(info.exitCode, 0) << info.err.constData();
  EXPECT_TRUE(info.out.contains("Name: Archive shelf\n"));
  EXPECT_TRUE(info.out.contains("Version: 1.02\n"));
  EXPECT_TRUE(info.out.contains("Categories: 1 Music\n"));
  EXPECT_TRUE(info.out.contains("Flags: -, Lent, -\n"));
  EXPECT_TRUE(info.out.contains("CD 1\t10\t4\t3\t4096000000\t1024000000\n"));

  auto root = runCli({"ls", path(), "CD 1"});
  ASSERT_EQ(root.exitCode, 0) << root.err.constData();
  EXPECT_EQ(root.out.toStdString(),
            "Music\\\t5368713120\t2025-01-01 00:00:00\t---D-\t\n"
            "pack.zip\\\t900\t2025-01-01 00:00:00\t----A\t\n"
            "readme.txt\t1234\t2025-01-01 12:26:30\t----A\tRead me\n");
  auto jazz = runCli({"ls", path(), "CD 1", "\\Music\\Jazz"});
  EXPECT_EQ(jazz.out.toStdString(), "take5.mp3\t4000\t2025-01-01 12:26:30\t----A\t\n");
  EXPECT_EQ(runCli({"ls", path(), "CD 9"}).exitCode, 1);
  EXPECT_EQ(runCli({"ls", path(), "CD 1", "\\Nope"}).exitCode, 1);
}

TEST_F(CatalogCliTest, DumpIsTheWholeCatalogAsJson) {
  auto r = runCli({"dump", "--json", path()});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  QJsonParseError err;
  QJsonObject doc = QJsonDocument::fromJson(r.out, &err).object();
  ASSERT_EQ(err.error, QJsonParseError::NoError);
  EXPECT_EQ(doc["version"].toString(), "1.02");
  EXPECT_EQ(doc["flags"].toArray(), QJsonArray({QJsonValue(), "Lent", QJsonValue()}));
  QJsonObject disk = doc["disks"].toArray()[0].toObject();
  EXPECT_EQ(disk["media_kind"].toInt(), 10);
  EXPECT_EQ(disk["files"].toArray()[0].toObject()["description"].toString(),
            "Read me\r\nsecond line");
  QJsonObject music = disk["folders"].toArray()[0].toObject();
  EXPECT_EQ(music["files"].toArray()[0].toObject()["size"].toDouble(), double(5LL << 30));
  EXPECT_EQ(music["folders"].toArray()[0].toObject()["name"].toString(), "Jazz");
  QJsonObject member = disk["folders"].toArray()[1].toObject()["files"].toArray()[0].toObject();
  EXPECT_TRUE(member.contains("crc"));
  EXPECT_TRUE(member.contains("packed_size"));
  EXPECT_FALSE(member.contains("creation_time"));
}

TEST_F(CatalogCliTest, ResaveCopiesOrRewritesByteForByte) {
  QString copy = dir.filePath("copy.ctf"), full = dir.filePath("full.ctf");
  ASSERT_EQ(runCli({"resave", path(), copy}).exitCode, 0);
  ASSERT_EQ(runCli({"resave", "--full", path(), full}).exitCode, 0);
  QByteArray original = testsupport::readFile(path());
  EXPECT_EQ(testsupport::readFile(copy), original);
  EXPECT_EQ(testsupport::readFile(full), original);
  // Onto itself: the catalog is read from the old file while the new one is written.
  ASSERT_EQ(runCli({"resave", "--full", path(), path()}).exitCode, 0);
  EXPECT_EQ(testsupport::readFile(path()), original);
}

TEST_F(CatalogCliTest, ErrorsAndUsage) {
  testsupport::writeFile(dir.filePath("bad.ctf"), "not a catalog at all");
  auto bad = runCli({"info", dir.filePath("bad.ctf")});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_TRUE(bad.err.contains("This is not a valid catalog file!"));
  EXPECT_EQ(runCli({"info", dir.filePath("missing.ctf")}).exitCode, 1);
  EXPECT_EQ(runCli({"info"}).exitCode, 2);
  EXPECT_EQ(runCli({"dump", path()}).exitCode, 2);
  EXPECT_EQ(runCli({"resave", "--bogus", path(), path()}).exitCode, 2);
}

}  // namespace
