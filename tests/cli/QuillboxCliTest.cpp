/*
 * Builds a small Quillbox database on disk, imports it through the command-line program and checks
 * what is printed, saved or refused. The fixture's constructor fills the writer in memory;
 * db.write then puts the files into src and returns the path given to import-quillbox. A test can
 * alter the records before writing or a file afterwards to provoke a failure. The catalog goes to
 * a separate folder, home, so its presence shows whether the import saved anything.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "descriptions/QuillboxWriter.h"
#include "support/TestSupport.h"

using namespace quillboxtest;
using testsupport::runCli;

namespace {

// The first match wins. A missing name gives an empty object, so chained lookups go on to default
// values and the expectation fails instead of the program.
QJsonObject Named(const QJsonArray& items, const QString& name) {
  for (const auto& v : items)
    if (v.toObject().value("name").toString() == name) return v.toObject();
  return {};
}

class QuillboxCliTest : public ::testing::Test {
 protected:
  QuillboxCliTest() {
    db.header = "Floppies";
    db.disk(3, "GAMES");
    db.disk(4, "", (1 << 5) | 4, 650000000);
    db.dir(3, "DOOM");
    const int exe = db.file(3, "DOOM.EXE", 700000);
    db.archive(3, "WADS.ZIP", 1000);
    db.file(3, "E1.WAD", 5000);
    // One step up leaves WADS.ZIP and the next leaves DOOM.
    db.up(3);
    db.up(3);
    db.file(4, "README.1ST", 10);
    // The length is given because the text holds a NUL, at which a plain C string would end: 9 + 1
    // + 9 = 19 bytes.
    db.describe(3, exe, QByteArray("Shareware\0episode 1", 19));
    db.comment(3, "Games disk");
  }
  QString out() const { return home.filePath("floppies.ctf"); }
  QTemporaryDir home, src;
  QuillboxWriter db;
};

// Imports, saves, then reopens the saved file and dumps it.
TEST_F(QuillboxCliTest, ImportsSavesAndReopens) {
  auto r = runCli({"import-quillbox", db.write(src.path()), out()}, home.path());
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  EXPECT_EQ(r.out.toStdString(),
            "Catalog: Floppies\n"
            "GAMES\t2 files\t1 archived files\t1 folders\n"
            "(unknown)\t1 files\t0 archived files\t0 folders\n"
            "Total: 2 disks\t3 files\t1 archived files\t1 folders\n");

  auto dump = runCli({"dump", "--json", out()}, home.path());
  ASSERT_EQ(dump.exitCode, 0) << dump.err.constData();
  const QJsonObject cat = QJsonDocument::fromJson(dump.out).object();
  EXPECT_EQ(cat.value("name").toString(), "Floppies");
  const QJsonArray disks = cat.value("disks").toArray();
  ASSERT_EQ(disks.size(), 2);
  const QJsonObject games = Named(disks, "GAMES");
  EXPECT_EQ(games.value("description").toString(), "Games disk");
  EXPECT_EQ(games.value("media_kind").toInt(), 7);
  EXPECT_EQ(games.value("file_count").toInt(), 2);
  EXPECT_EQ(games.value("archived_file_count").toInt(), 1);
  EXPECT_EQ(Named(disks, "(unknown)").value("media_kind").toInt(), 10);
  EXPECT_EQ(Named(disks, "(unknown)").value("file_system").toString(), "CDFS");
  const QJsonObject doom = Named(games.value("folders").toArray(), "Doom");
  // DOOM.EXE and WADS.ZIP give 700000 + 1000; the 5000 bytes of E1.WAD inside the archive are not
  // added. The dump gives the total multiplied by 10000.
  EXPECT_EQ(doom.value("total_size").toDouble(), 701000.0 * 10000);
  const QJsonObject exeEntry = Named(doom.value("files").toArray(), "Doom.exe");
  EXPECT_EQ(exeEntry.value("description").toString(), "Shareware\r\nepisode 1");
  const QJsonObject wads = Named(doom.value("folders").toArray(), "Wads.zip");
  EXPECT_EQ(Named(wads.value("files").toArray(), "E1.wad").value("size").toInt(), 5000);
}

TEST_F(QuillboxCliTest, RefusesWhatIsNoDatabaseAndWritesNothingOnFailure) {
  const QString dsk = db.write(src.path());
  testsupport::writeFile(src.filePath("OLDBASE.CMT"), "no header here\r\n");
  auto r = runCli({"import-quillbox", dsk, out()}, home.path());
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.err.contains("(not Quillbox database)")) << r.err.constData();
  EXPECT_FALSE(QFile::exists(out()));

  // The message counts records from 1, so index 1 is its file record 2.
  db.records[1].size = -1;
  r = runCli({"import-quillbox", db.write(src.path()), out()}, home.path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("OLDBASE.FIL: file record 2 has a negative size")) << r.err.constData();
  EXPECT_FALSE(QFile::exists(out()));
  EXPECT_TRUE(r.out.isEmpty());
}

}  // namespace
