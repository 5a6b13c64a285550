// ondrak-cli scan: a folder catalogued into a catalog file, updates, and Ctrl+C.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "support/TestSupport.h"

using testsupport::runCli;

namespace {

class ScanCliTest : public ::testing::Test {
 protected:
  ScanCliTest() {
    QDir().mkpath(medium() + "/Docs");
    testsupport::writeFile(medium() + "/a.txt", "hello");
    testsupport::writeFile(medium() + "/Docs/b.txt", "world!");
    testsupport::writeFile(medium() + "/Docs/DESCRIPT.ION", "b.txt The second file\r\n");
  }
  QString medium() const { return dir.filePath("medium"); }
  QString catalog() const { return dir.filePath("shelf.ctf"); }
  QString home() const { return dir.filePath("home"); }
  testsupport::CliResult cli(const QStringList& args) const { return runCli(args, home()); }

  QTemporaryDir dir;
};

TEST_F(ScanCliTest, ScansIntoANewCatalogAndUpdates) {
  auto r = cli(
      {"scan", catalog(), medium(), "--name", "Medium", "--description-sources", "DESCRIPT.ION"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "Medium\t3 files\t1 folders\n");  // DESCRIPT.ION too
  r = cli({"ls", catalog(), "Medium", "\\Docs"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("b.txt")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("The second file")) << r.out.toStdString();

  testsupport::writeFile(medium() + "/c.txt", "new");
  r = cli({"scan", catalog(), medium(), "--name", "Medium", "--update", "Medium"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "Medium\t4 files\t1 folders\n");
  r = cli({"info", catalog()});
  EXPECT_TRUE(r.out.contains("Disks: 1\n")) << r.out.toStdString();

  r = cli({"scan", catalog(), medium(), "--update", "Nothing"});
  EXPECT_EQ(r.exitCode, 1);
  r = cli({"scan", catalog(), medium(), "--description-sources", "SOMETHING"});
  EXPECT_EQ(r.exitCode, 2);
  r = cli({"scan", catalog(), dir.filePath("missing")});
  EXPECT_EQ(r.exitCode, 1);
}

TEST_F(ScanCliTest, WhatTheIgnoreRulesLeftOutIsToldAndCounted) {
  testsupport::writeFile(medium() + "/.profile", "p");
  auto r = cli({"scan", catalog(), medium(), "--name", "Medium"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.err, "1 item left out by the ignore rules (Settings > Disk Scan).\n");
  QDir().mkpath(medium() + "/.cache");
  testsupport::writeFile(medium() + "/.cache/x", "x");
  r = cli({"scan", catalog(), medium(), "--name", "Again", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("2 items left out")) << r.err.constData();
  const QJsonObject o = QJsonDocument::fromJson(r.out).object();
  EXPECT_EQ(o["disk"].toString(), "Again");
  EXPECT_EQ(o["files"].toInt(), 3);
  EXPECT_EQ(o["folders"].toInt(), 1);
  EXPECT_EQ(o["ignored_items"].toInt(), 2);
  EXPECT_EQ(o["unreadable_folders"].toInt(), 0);
}

TEST_F(ScanCliTest, UpdatesCarryDescriptionsOverAndRecogniseTheMedium) {
  ASSERT_EQ(cli({"scan", catalog(), medium(), "--name", "Medium", "--description-sources",
                 "DESCRIPT.ION"})
                .exitCode,
            0);
  QFile::remove(medium() + "/Docs/DESCRIPT.ION");
  auto described = [&] {
    return cli({"ls", catalog(), "Medium", "\\Docs"}).out.contains("The second file");
  };
  // The settings carry descriptions over into an update; --carry none drops them.
  auto r =
      cli({"scan", catalog(), medium(), "--update", "Medium", "--description-sources", "none"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(described());

  // The same folder scanned again is recognised: added as new by default, or updated.
  // (Updating a recognised medium always carries its descriptions over.)
  r = cli({"scan", catalog(), medium(), "--if-catalogued", "update", "--carry", "none"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "Medium\t2 files\t1 folders\n");
  EXPECT_TRUE(described());
  r = cli({"scan", catalog(), medium()});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.startsWith("Medium (2)\t")) << r.out.toStdString();  // a unique name
  EXPECT_TRUE(cli({"info", catalog()}).out.contains("Disks: 2\n"));

  r = cli({"scan", catalog(), medium(), "--update", "Medium", "--carry", "none"});
  ASSERT_EQ(r.exitCode, 1);  // descriptions would be lost: asked, and No without a terminal
  EXPECT_TRUE(r.err.contains("All existing descriptions will be lost!")) << r.err.toStdString();
  r = cli({"scan", catalog(), medium(), "--update", "Medium", "--carry", "none", "--yes"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_FALSE(described());
  EXPECT_EQ(cli({"scan", catalog(), medium(), "--carry", "disk"}).exitCode, 2);
}

// Descriptions typed in the program and written to the medium come back from it in an
// update with the defaults, for changed files and for folders whose time the writing
// changed; one that is still lost is counted on stderr.
TEST_F(ScanCliTest, DescriptionsExportedToTheMediumSurviveAnUpdate) {
  QFile::remove(medium() + "/Docs/DESCRIPT.ION");
  ASSERT_EQ(cli({"scan", catalog(), medium(), "--name", "Medium"}).exitCode, 0);
  for (const auto& [path, text] : {std::pair{"a.txt", "First"}, std::pair{"Docs", "Documents"},
                                   std::pair{"Docs\\b.txt", "Second"}})
    ASSERT_EQ(cli({"describe", catalog(), "Medium", path, text}).exitCode, 0);
  auto r = cli({"export-descriptions", catalog(), "Medium", "--format", "descript.ion",
                "--medium", medium()});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // Described after the export: only the catalog knows it.
  testsupport::writeFile(medium() + "/Docs/c.txt", "third");
  ASSERT_EQ(cli({"scan", catalog(), medium(), "--update", "Medium"}).exitCode, 0);
  ASSERT_EQ(cli({"describe", catalog(), "Medium", "Docs\\c.txt", "Third"}).exitCode, 0);

  testsupport::writeFile(medium() + "/a.txt", "hello, changed");
  testsupport::writeFile(medium() + "/Docs/b.txt", "world, changed");
  testsupport::writeFile(medium() + "/Docs/c.txt", "third, changed");
  testsupport::writeFile(medium() + "/Docs/new.txt", "changes the folder's time");
  r = cli({"scan", catalog(), medium(), "--update", "Medium"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QByteArray root = cli({"ls", catalog(), "Medium"}).out;
  const QByteArray docs = cli({"ls", catalog(), "Medium", "Docs"}).out;
  EXPECT_TRUE(root.contains("First")) << root.toStdString();
  EXPECT_TRUE(root.contains("Documents")) << root.toStdString();
  EXPECT_TRUE(docs.contains("Second")) << docs.toStdString();
  EXPECT_FALSE(docs.contains("Third")) << docs.toStdString();
  EXPECT_TRUE(r.err.contains("1 item that is still on the medium lost its description"))
      << r.err.toStdString();
}

TEST_F(ScanCliTest, AnotherFolderOfTheSameDriveIsANewDiskEvenWhenUpdatesAreAsked) {
  // medium/ and medium/Docs are two folders of one volume: only the same folder is the
  // catalogued disk, whatever the volume's serial number is.
  auto scan = [&](const QString& folder) {
    return cli({"scan", catalog(), folder, "--if-catalogued", "update", "--carry", "none"});
  };
  auto r = scan(medium());
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QString first = QString::fromUtf8(r.out).section('\t', 0, 0);
  EXPECT_EQ(first, "medium");  // a folder taken as a disk is named after the folder
  r = scan(medium() + "/Docs");
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(QString::fromUtf8(r.out).section('\t', 0, 0), "Docs");
  EXPECT_EQ(QString::fromUtf8(r.out).section('\t', 1), "2 files\t0 folders\n");
  EXPECT_TRUE(cli({"info", catalog()}).out.contains("Disks: 2\n"));
  // The first disk still holds the whole folder.
  EXPECT_TRUE(cli({"ls", catalog(), first, "\\Docs"}).out.contains("b.txt"));

  // The same folder again is recognised and updated in place.
  testsupport::writeFile(medium() + "/Docs/c.txt", "new");
  r = scan(medium() + "/Docs");
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(QString::fromUtf8(r.out).section('\t', 1), "3 files\t0 folders\n");
  EXPECT_TRUE(cli({"info", catalog()}).out.contains("Disks: 2\n"));
}

TEST_F(ScanCliTest, InterruptCancelsAndLeavesTheCatalogFile) {
  ASSERT_EQ(cli({"scan", catalog(), medium(), "--name", "First"}).exitCode, 0);
  const QByteArray before = testsupport::readFile(catalog());
  // The child starts with SIGINT blocked, so the signal sent at once waits until the
  // command is ready for it: it then cancels the scan as Ctrl+C does.
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", home() + "/.config");
  p.setProcessEnvironment(env);
  p.setChildProcessModifier([] {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigprocmask(SIG_BLOCK, &set, nullptr);
  });
  p.start(testsupport::cliPath(), {"scan", catalog(), medium(), "--name", "Second"});
  ASSERT_TRUE(p.waitForStarted());
  ::kill(static_cast<pid_t>(p.processId()), SIGINT);
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 1);
  EXPECT_TRUE(p.readAllStandardError().contains("Scan cancelled"));
  EXPECT_EQ(testsupport::readFile(catalog()), before);
}

}  // namespace
