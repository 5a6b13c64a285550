// ondrak-cli report: selections, columns, formats, layout files and usage errors.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "catalogfile/CatalogWriter.h"
#include "reports/forms/PdfProbe.h"
#include "support/CatalogBuilder.h"
#include "support/TestSupport.h"

using testsupport::runCli;

namespace {

// Fixture with a small catalog in a temporary folder. CD 1 holds readme.txt at its root, docs with
// letter.txt, and docs\old with photo.jpg; Spare is an empty disk. The tests tell from these names
// which folders a selection reached, so a file added or moved here changes what they expect.
class ReportCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pins the date and the locale of the report; a test below compares two runs byte for byte.
    qputenv("SOURCE_DATE_EPOCH", "1700000000");
    qputenv("LC_ALL", "C");
    DBTree tree;
    testsupport::CatalogBuilder b(tree, "Shelf");
    DBNode* d = b.disk("CD 1");
    b.file(d, "readme.txt", 1234, "Read me");
    DBNode* docs = b.folder(d, "docs");
    b.file(docs, "letter.txt", 2048);
    DBNode* old = b.folder(docs, "old");
    b.file(old, "photo.jpg", 4096);
    b.disk("Spare");
    // The tree lives no longer than SetUp, so what the tests read is the file. It is closed before
    // any command opens it.
    TWriteStream out(path());
    WriteCatalog(b.catalog(), out);
    out.close();
  }
  // Removes the variables instead of restoring earlier values: later tests in this process run
  // without them.
  void TearDown() override {
    qunsetenv("SOURCE_DATE_EPOCH");
    qunsetenv("LC_ALL");
  }
  QString path() const { return dir.filePath("shelf.ctf"); }
  // Puts the command and the catalog ahead of args, which then hold an optional disk and folder,
  // the options and the output, where "-" is stdout.
  testsupport::CliResult Report(const QStringList& args) {
    return runCli(QStringList{"report", path()} + args, dir.path());
  }
  QTemporaryDir dir;
};

}  // namespace

TEST_F(ReportCliTest, FolderReportToStdoutWithChosenColumns) {
  const auto r = Report({"CD 1", "docs", "--columns", "name,size", "--sort", "--title", "Docs", "-"});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  const QList<QByteArray> lines = r.out.split('\n');
  // The page header is the second line and fills exactly 80 columns.
  EXPECT_TRUE(lines[1].startsWith("Ondrak 1.02 ")) << lines[1].constData();
  EXPECT_EQ(lines[1].size(), 80);
  EXPECT_FALSE(r.out.contains('\r'));
  // The rule is as long as the heading: "Folder: " has 8 characters and "\docs" 5, which makes 13
  // dashes.
  EXPECT_TRUE(r.out.contains("Folder: \\docs\n-------------\n"));
  EXPECT_TRUE(r.out.contains("letter.txt                2 kB \n")) << r.out.constData();
  EXPECT_TRUE(r.out.contains("Folder: \\docs\\old\n"));
  EXPECT_TRUE(r.out.contains("photo.jpg                 4 kB \n"));
  // readme.txt lies at the root of the disk, outside the chosen docs.
  EXPECT_FALSE(r.out.contains("readme.txt"));
  // The same date gives the same bytes.
  EXPECT_EQ(Report({"CD 1", "docs", "--columns", "name,size", "--sort", "--title", "Docs", "-"}).out, r.out);
}

TEST_F(ReportCliTest, NoSubfoldersHeadersAndCsv) {
  const QString out = dir.filePath("r.csv");
  // No --format here: the name r.csv picks it. The disk comes first as a row of its own with an
  // empty folder, and docs is listed although its contents are not. The first heading is quoted
  // because it contains a comma.
  auto r = Report({"CD 1", "--no-subfolders", "--columns", "name,folder,description", out});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  EXPECT_EQ(testsupport::readFile(out),
            "\"File, Folder or Disk\",Folder,Description\r\n"
            "CD 1,,\r\n"
            "readme.txt,\\,Read me\r\n"
            "docs,\\,\r\n");
  // With no disk named, the whole catalog is reported, so the empty Spare counts in the total of
  // 2. Leaving out the catalog and disk headers keeps those of the folders.
  r = Report({"--sort", "--no-headers", "catalog,disk", "--format", "tab", "--columns", "name", "-"});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  EXPECT_FALSE(r.out.contains("****"));
  EXPECT_TRUE(r.out.contains("Folder: \\docs\\old\n"));
  EXPECT_TRUE(r.out.contains("Total of 2 disks"));
}

TEST_F(ReportCliTest, LayoutFileSelection) {
  const QString crp = dir.filePath("sel.crp");
  // The last row names a disk Gone that the catalog does not have. That costs a warning on stderr,
  // while the rest is still reported with exit code 0.
  testsupport::writeFile(crp, "0,-1,Shelf,shelf.ctf\r\n1,1,305441741,4096,1000000,CD 1\r\n"
                              "2,2,docs\r\n1,2,1,1,1,Gone\r\n");
  const auto r = Report({"--crp", crp, "--columns", "name", "--format", "comma", "-"});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  EXPECT_TRUE(r.err.contains("Warning: Some disks or folders"));
  EXPECT_TRUE(r.out.contains("\nletter.txt\n"));
  EXPECT_FALSE(r.out.contains("readme.txt"));
  EXPECT_FALSE(r.out.contains("photo.jpg"));  // old was never expanded: not in the selection
}

TEST_F(ReportCliTest, UsageAndFailures) {
  // Exit code 2 stands for a command line that is refused, 1 for one that is understood but fails
  // on a disk, folder or file. A disk together with --crp gives 2 although no x.crp was written,
  // so the clash counts before the file does.
  struct Case {
    QStringList args;
    int exitCode;
  } cases[] = {
      {{"-", "--columns", "name,colour"}, 2},
      {{"-", "--format", "xml"}, 2},
      {{"-", "--no-headers", "page"}, 2},
      {{"CD 1", "-", "--crp", "x.crp"}, 2},
      {{}, 2},
      {{"Nowhere", "-"}, 1},
      {{"CD 1", "nothing", "-"}, 1},
      {{"--crp", "/no/such.crp", "-"}, 1},
      {{"/no/such/folder/out.txt"}, 1},
      {{"--format", "pdf", "-"}, 2},
      {{"/no/such/folder/out.pdf"}, 1},
  };
  for (const Case& c : cases) {
    const auto r = Report(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString() << r.err.constData();
    EXPECT_FALSE(r.err.isEmpty());
  }
}

// The printed layout by script: the file name or --format asks for a PDF, rendered without
// a display.
TEST_F(ReportCliTest, PdfOfTheLayout) {
#ifndef ONDRAK_REPORT_PDF
  GTEST_SKIP() << "this build's cli writes no PDF";
#endif
  qunsetenv("DISPLAY");
  qunsetenv("WAYLAND_DISPLAY");
  const QString pdf = dir.filePath("shelf.pdf");
  // The ending .out says nothing of PDF, so this output depends on --format alone, as shelf.pdf
  // depends on its name.
  const QString other = dir.filePath("shelf.out");
  auto r = Report({"--sort", "--title", "Shelf on paper", pdf});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  r = Report({"--sort", "--title", "Shelf on paper", "--format", "pdf", other});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  for (const QString& file : {pdf, other}) {
    EXPECT_TRUE(testsupport::readFile(file).startsWith("%PDF-")) << file.toStdString();
    // Without the probe the signature check above still counts; just the look at the page text is
    // left out.
    if (!pdfprobe::Available()) continue;
    const auto pages = pdfprobe::ReadPdf(file);
    ASSERT_EQ(pages.size(), 1u);
    const QString text = pages[0].Text();
    for (const char* expected : {"Ondrak 1.02", "Shelf on paper", "Catalog: Shelf", "Folder: \\docs\\old",
                                 "photo.jpg", "Page 1"})
      EXPECT_TRUE(text.contains(expected)) << expected << " in " << text.toStdString();
  }
}

namespace {

// A catalog damaged in a files section that the report reaches only as it runs: the
// report fails and leaves no file, as does the dump, instead of passing off part of it.
TEST(ReportCliDamage, APartialResultIsAFailureAndWritesNoFile) {
  QTemporaryDir dir, home;
  DBTree tree;
  testsupport::CatalogBuilder b(tree, "Shelf");
  // 4 disks with 3 folders of 200 files make 2400 entries, enough for the files sections to take
  // up the part of the file damaged below.
  for (int d = 0; d < 4; ++d) {
    DBNode* disk = b.disk("Disk " + QByteArray::number(d));
    for (int f = 0; f < 3; ++f) {
      DBNode* folder = b.folder(disk, "Folder" + QByteArray::number(f));
      for (int i = 0; i < 200; ++i) b.file(folder, "a_long_file_name_" + QByteArray::number(i), i);
    }
  }
  const QString file = dir.filePath("shelf.ctf");
  {
    TWriteStream out(file);
    WriteCatalog(b.catalog(), out);
    out.close();
  }
  QByteArray bytes = testsupport::readFile(file);
  // Overwrites a band and keeps the length: in a file of 100000 bytes, those from 30000 to 32999.
  // Multiplying before dividing keeps the integer percentage from becoming 0.
  for (qsizetype i = bytes.size() * 30 / 100; i < bytes.size() * 33 / 100; ++i) bytes[i] = '\xFF';
  testsupport::writeFile(file, bytes);

  const QString report = dir.filePath("report.txt");
  auto r = runCli({"report", file, report}, home.path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("could not be read")) << r.err.constData();
  EXPECT_FALSE(QFileInfo::exists(report));
  EXPECT_EQ(runCli({"dump", "--json", file}, home.path()).exitCode, 1);
}

}  // namespace
