/*
 * Writes catalogs built in memory to a temporary directory, runs ondrak-cli on them and checks its
 * exit code, its output and the files it leaves. One fixture starts each test with a finished
 * shelf.ctf for the commands that read; the other starts with an empty directory and a home of its
 * own, because saving depends on stored settings. Exit code 1 stands for a command that failed or
 * was refused, 2 for wrong usage. Saves are judged by comparing whole files byte for byte, so a
 * test reads the original bytes before it lets a command touch the file.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <random>

#include "catalogfile/CatalogWriter.h"
#include "settings/TSettings.h"
#include "support/CatalogBuilder.h"
#include "support/TestSupport.h"

using testsupport::runCli;

namespace {

class CatalogCliTest : public ::testing::Test {
 protected:
  // Builds the catalog whose values the tests below expect literally, so a change here has to be
  // carried into them. The two-line description shows the difference between ls, which prints the
  // first line, and dump, which keeps both.
  void SetUp() override {
    DBTree tree;
    testsupport::CatalogBuilder b(tree, "Archive shelf");
    b.rec()->Categories = {{"Music", 1}};
    b.rec()->FlagNames[1] = "Lent";
    DBNode* d = b.disk("CD 1", 10);
    b.file(d, "readme.txt", 1234, "Read me\r\nsecond line");
    DBNode* music = b.folder(d, "Music");
    // 5368709120 bytes, more than 32 bits can hold. With take5.mp3 in Jazz the folder Music adds
    // up to 5368709120 + 4000 = 5368713120, the size ls shows for it.
    b.file(music, "big.iso", 5LL << 30);
    b.file(b.folder(music, "Jazz"), "take5.mp3", 4000);
    DBNode* zip = b.archive(d, "pack.zip", 900);
    b.file(zip, "inner.txt", 10);
    TWriteStream out(path());
    WriteCatalog(b.catalog(), out);
    // The stream is closed before any command opens the file, so that the program finds all of it
    // on disk.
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
  // There are three flag slots, and one without a name keeps its place as a dash; dump gives null
  // for it.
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
  // An unknown disk and an unknown folder are both errors, not empty listings.
  EXPECT_EQ(runCli({"ls", path(), "CD 9"}).exitCode, 1);
  EXPECT_EQ(runCli({"ls", path(), "CD 1", "\\Nope"}).exitCode, 1);
}

TEST_F(CatalogCliTest, EveryOutputTellsOddNamesApartAndKeepsThemOnOneLine) {
  DBTree tree;
  testsupport::CatalogBuilder b(tree, "Odd");
  DBNode* d = b.disk("D");
  // The sizes 1 to 6 tell the entries apart where their names look alike: this name and the next
  // are both shown as "café".
  b.file(d, "caf\xe9", 1);  // not UTF-8: read as Windows-1252
  b.file(d, "caf\xc3\xa9", 2);
  b.file(d, "two\nlines", 3);
  b.file(d, "tab\there", 4);
  b.file(d, "bell\x07", 5);
  b.file(d, " blanks ", 6);
  const QString file = dir.filePath("odd.ctf");
  TWriteStream out(file);
  WriteCatalog(b.catalog(), out);
  out.close();

  // dump --json: the bytes of a name that is not UTF-8 come along.
  const auto dump = runCli({"dump", "--json", file});
  ASSERT_EQ(dump.exitCode, 0) << dump.err.constData();
  QMap<QString, QJsonObject> byName;
  const QJsonObject disk = QJsonDocument::fromJson(dump.out).object()["disks"].toArray()[0].toObject();
  // The key is name plus size, "café1" and "café2". With the name alone the second entry would
  // overwrite the first.
  for (const QJsonValue& f : disk["files"].toArray()) byName.insert(f["name"].toString() + QString::number(f["size"].toInt()), f.toObject());
  // 63 61 66 are the letters c, a, f and e9 is the byte that is no valid UTF-8. The properly
  // encoded twin gets no name_bytes, since its text already says everything.
  EXPECT_EQ(byName.value(QString::fromUtf8("caf\xc3\xa9") + "1")["name_bytes"].toString(), "636166e9");
  EXPECT_FALSE(byName.value(QString::fromUtf8("caf\xc3\xa9") + "2").contains("name_bytes"));

  // ls and search: one line per item, control characters blank as in every cell.
  const auto ls = runCli({"ls", file, "D"});
  const auto search = runCli({"search", file, "--files", "--mask", "*"});
  for (const auto* r : {&ls, &search}) {
    QList<QByteArray> lines = r->out.split('\n');
    // The newline at the end of the output leaves an empty part behind, which is no item.
    lines.removeAll(QByteArray());
    EXPECT_EQ(lines.size(), 6) << r->out.constData();
    for (const char* shown : {"two lines", "tab here", "bell "})
      EXPECT_TRUE(r->out.contains(shown)) << shown;
    // Four tabs separate the five columns of ls, and search has one column more. A tab let through
    // from the name "tab\there" would raise the count on its line.
    for (const QByteArray& line : lines)
      EXPECT_EQ(line.count('\t'), r == &ls ? 4 : 5) << line.constData();
  }

  // CSV: a name's own blanks are kept by quoting.
  const QString csv = dir.filePath("odd.csv");
  const auto report = runCli({"report", file, "D", "--format", "csv", csv});
  ASSERT_EQ(report.exitCode, 0) << report.err.constData();
  // The blanks at both ends have to survive inside the quotes; the newline before and the comma
  // after show that the name is a whole first cell.
  EXPECT_TRUE(testsupport::readFile(csv).contains("\n\" blanks \",")) << testsupport::readFile(csv).toHex().constData();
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
  // Read as a double because the size does not fit an int, for which toInt would return its
  // default of 0. A double holds this value exactly.
  EXPECT_EQ(music["files"].toArray()[0].toObject()["size"].toDouble(), double(5LL << 30));
  EXPECT_EQ(music["folders"].toArray()[0].toObject()["name"].toString(), "Jazz");
  // The archive stands among the folders, second after Music, and its contents are in its own
  // "files". Members carry crc and packed_size in place of a creation time.
  QJsonObject member = disk["folders"].toArray()[1].toObject()["files"].toArray()[0].toObject();
  EXPECT_TRUE(member.contains("crc"));
  EXPECT_TRUE(member.contains("packed_size"));
  EXPECT_FALSE(member.contains("creation_time"));
}

TEST_F(CatalogCliTest, ResaveCopiesOrRewritesByteForByte) {
  QString copy = dir.filePath("copy.ctf"), full = dir.filePath("full.ctf");
  ASSERT_EQ(runCli({"resave", path(), copy}).exitCode, 0);
  ASSERT_EQ(runCli({"resave", "--full", path(), full}).exitCode, 0);
  // Read before the last resave, which writes over this very file.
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
  // dump without --json is wrong usage, as are a missing file argument and an unknown option.
  EXPECT_EQ(runCli({"dump", path()}).exitCode, 2);
  EXPECT_EQ(runCli({"resave", "--bogus", path(), path()}).exitCode, 2);
}

}  // namespace

namespace {

// Catalog commands that save: a private home holds the settings store.
class CatalogSaveCliTest : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return dir.filePath(name); }
  // Every call gets the same home, so a setting stored by setCreateBak holds for the commands
  // after it.
  testsupport::CliResult run(const QStringList& args) { return runCli(args, dir.filePath("home")); }
  // Stores the setting in the file below the home that run() passes on, so the program reads it at
  // its next start. The store is local to this function and gone before a command runs.
  void setCreateBak(bool on) {
    settings::SettingsStore store(dir.filePath("home/.config/ondrak/settings.store"));
    settings::TSettings s(store);
    s.CreateBakCheck = on;
    ASSERT_TRUE(s.SaveSettings());
  }
  QTemporaryDir dir;
};

TEST_F(CatalogSaveCliTest, NewCreatesAnEmptyCatalogAndReplacesOnlyWithYes) {
  auto r = run({"new", "Shelf a/b", path("shelf")});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  auto info = run({"info", path("shelf.ctf")});  // the dialog's default extension
  EXPECT_TRUE(info.out.contains("Name: Shelf a/b\n"));
  EXPECT_TRUE(info.out.contains("Disks: 0\n"));

  // These bytes serve twice: a refused replacement must leave them in shelf.ctf, and an accepted
  // one must move them to shelf.BAK.
  const QByteArray first = testsupport::readFile(path("shelf.ctf"));
  r = run({"new", "Other", path("shelf.ctf")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("already exists.\nDo you want to replace it?"));
  EXPECT_EQ(testsupport::readFile(path("shelf.ctf")), first);

  ASSERT_EQ(run({"new", "--yes", "Other", path("shelf.ctf")}).exitCode, 0);
  EXPECT_TRUE(run({"info", path("shelf.ctf")}).out.contains("Name: Other\n"));
  EXPECT_EQ(testsupport::readFile(path("shelf.BAK")), first);  // CreateBakCheck is on by default
  EXPECT_EQ(run({"new", "X"}).exitCode, 2);
}

TEST_F(CatalogSaveCliTest, ResaveKeepsABackupAsTheSettingsSay) {
  ASSERT_EQ(run({"new", "Shelf", path("shelf.ctf")}).exitCode, 0);
  const QByteArray saved = testsupport::readFile(path("shelf.ctf"));
  ASSERT_EQ(run({"resave", path("shelf.ctf"), path("shelf.ctf")}).exitCode, 0);
  EXPECT_EQ(testsupport::readFile(path("shelf.BAK")), saved);

  setCreateBak(false);
  // The first resave left a backup; without removing it the check below would find that old file
  // and fail even though no new one was made.
  QFile::remove(path("shelf.BAK"));
  ASSERT_EQ(run({"resave", "--full", path("shelf.ctf"), path("shelf.ctf")}).exitCode, 0);
  EXPECT_FALSE(QFile::exists(path("shelf.BAK")));
  EXPECT_EQ(testsupport::readFile(path("shelf.ctf")), saved);

  // Another existing file is replaced only with --yes.
  testsupport::writeFile(path("other.ctf"), "keep me");
  // Saving a catalog onto itself needed no --yes above; only a different existing file does.
  EXPECT_EQ(run({"resave", path("shelf.ctf"), path("other.ctf")}).exitCode, 1);
  EXPECT_EQ(testsupport::readFile(path("other.ctf")), "keep me");
  EXPECT_EQ(run({"resave", "--yes", path("shelf.ctf"), path("other.ctf")}).exitCode, 0);
  EXPECT_EQ(testsupport::readFile(path("other.ctf")), saved);

  auto missing = run({"resave", path("none.ctf"), path("x.ctf")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.err.contains("Can't open catalog file " + path("none.ctf").toUtf8()));
}

// ondrak-cli killed at random moments while it saves a catalog over itself: the file is
// always complete.
TEST_F(CatalogSaveCliTest, KilledResaveLeavesTheCatalogComplete) {
  {
    // 4 disks with 50 folders of 400 files make 80,000 files, enough for a save to last a while so
    // that a kill can land in the middle. Every seventh file has a description.
    DBTree tree;
    testsupport::CatalogBuilder b(tree, "Big");
    for (int d = 0; d < 4; ++d) {
      DBNode* disk = b.disk("Disk " + QByteArray::number(d));
      for (int f = 0; f < 50; ++f) {
        DBNode* folder = b.folder(disk, "Folder " + QByteArray::number(f));
        for (int i = 0; i < 400; ++i)
          b.file(folder, "a file with a longer name " + QByteArray::number(i), i,
                 i % 7 ? "" : "note");
      }
    }
    TWriteStream out(path("big.ctf"));
    WriteCatalog(b.catalog(), out);
    out.close();
  }
  setCreateBak(false);
  const QByteArray original = testsupport::readFile(path("big.ctf"));
  QElapsedTimer clock;
  clock.start();
  // An undisturbed run comes first for two reasons: it gives the time a save takes, and it proves
  // that the rewritten file equals the original. That is why the rounds below can expect
  // `original` whether the kill came before or after the new file took the old one's place.
  ASSERT_EQ(run({"resave", "--full", path("big.ctf"), path("big.ctf")}).exitCode, 0);
  // The lower bound of 20 ms keeps the range of delays from shrinking to nothing, and the
  // remainder below from dividing by zero.
  const qint64 fullRun = std::max<qint64>(clock.elapsed(), 20);
  ASSERT_EQ(testsupport::readFile(path("big.ctf")), original);

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The process is started directly because it has to be killed while running, so the private home
  // must be set by hand; otherwise the setting stored above would not apply.
  env.insert("HOME", path("home"));
  env.insert("XDG_CONFIG_HOME", path("home/.config"));
  // The fixed seed repeats the same random numbers on every run; the delays still vary with the
  // measured time.
  std::mt19937 random(77);
  for (int round = 0; round < 12; ++round) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(testsupport::cliPath(), {"resave", "--full", path("big.ctf"), path("big.ctf")});
    ASSERT_TRUE(p.waitForStarted());
    // Waits from 0 to fullRun - 1 ms, so the kills spread over the whole length of a save.
    QThread::msleep(random() % fullRun);
    p.kill();
    // The process has to be gone before the file is read and before the next round starts on it.
    p.waitForFinished();
    EXPECT_EQ(testsupport::readFile(path("big.ctf")), original) << "round " << round;
  }
}

}  // namespace
