// The text export: layouts against golden files, cancelling, write failures, CSV.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include "ReportFixture.h"
#include "catalogfile/CatalogReader.h"
#include "reports/CustomTree.h"
#include "reports/ReportRun.h"
#include "reports/TextExport.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"
#include "util/StreamErrors.h"

using namespace reports;
using reporttest::ReportFixture;

namespace {

// Set ONDRAK_WRITE_GOLDEN=1 to write the golden files anew from the current output.
void ExpectGolden(const QByteArray& actual, const QString& name) {
  const QString path = testsupport::dataDir() + "/reports/" + name;
  if (qEnvironmentVariableIsSet("ONDRAK_WRITE_GOLDEN")) testsupport::writeFile(path, actual);
  // When the variable is set, the file was written just before, so the comparison passes whatever
  // the output is; only a run without it checks anything.
  EXPECT_EQ(actual, testsupport::readFile(path)) << name.toStdString();
}

// The fixed date keeps the header the same on every run, which the golden files depend on.
// Settings not named here keep their defaults.
TExportOptions Options(TAsciiSep sep) {
  TExportOptions o;
  o.sep = sep;
  o.dateTime = "2024-01-02, 10:00";
  return o;
}

// A device that refuses every write after `room` bytes.
class TFullDevice : public QIODevice {
 public:
  // Opens itself, so it can be handed to the export at once.
  explicit TFullDevice(qint64 room) : room_(room) { open(WriteOnly); }
  // QIODevice demands this override; the device is for writing, so reading reports an error.
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char*, qint64 n) override {
    // A write that does not fit is refused as a whole and leaves the room unchanged. With 500
    // bytes, 300 pass and leave 200; then 250 fail, but a later 200 would still fit.
    if (n > room_) return -1;
    room_ -= n;
    return n;
  }

 private:
  qint64 room_;
};

}  // namespace

class TextExportTest : public ReportFixture {
 protected:
  // Exports all the fixture's items into memory and checks the outcome against `expected`, so a
  // test that cancels must say so. The default part size is taken from the stream's own options.
  QByteArray Export(const TExportOptions& o, bool sort = true, const QString& title = "Everything on the shelf",
                    const TExportFeedback& feedback = {}, TExportResult expected = TExportResult::Done,
                    int partRows = TStreamOptions().partRows) {
    const TReportList list = List(AllItems());
    TStreamOptions so;
    so.partRows = partRows;
    so.title = title;
    so.columns = Columns();
    so.sort = sort;
    so.folderHeadings = true;
    TLineStream stream(list, so);
    // Asking for sorted sections in the options is not enough; the rows must be sorted before the
    // first one is read.
    if (sort) stream.SortBySource();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_EQ(WriteReport(stream, o, out, feedback), expected);
    return out.data();
  }
};

TEST_F(TextExportTest, SectionsInPartsGiveTheLayoutOfWholeOnes) {
  // One row per part: a row's width, line breaks or wide characters still set its column
  // for the whole section.
  for (const bool sort : {true, false}) {
    for (TExportOptions o : {Options(asSpaces), Options(asTab), Options(asComma)}) {
      for (const bool csv : {false, true}) {
        o.csv = csv;
        // Twelve comparisons in all: two orders, three delimiters, plain text and CSV. The column
        // widths must come from the measuring pass, since with one row per part no part sees its
        // neighbours.
        EXPECT_EQ(Export(o, sort, "T", {}, TExportResult::Done, 1), Export(o, sort, "T"))
            << sort << " " << o.sep << " " << csv;
      }
    }
  }
}

TEST_F(TextExportTest, LayoutsForEachDelimiter) {
  ExpectGolden(Export(Options(asSpaces)), "spaces.txt");
  ExpectGolden(Export(Options(asTab)), "tab.txt");
  TExportOptions noReplace = Options(asTab);
  // The TAB inside a\tb.txt now reaches the output as it is.
  noReplace.replaceDelimiter = false;
  ExpectGolden(Export(noReplace), "tab-kept.txt");
  TExportOptions comma = Options(asComma);
  // Takes the place of the default "_" where a cell holds a comma.
  comma.replacement = ";";
  ExpectGolden(Export(comma), "comma.txt");
}

TEST_F(TextExportTest, SectionsEndWithAnEmptyLineWithoutSummariesAndTitleLines) {
  TExportOptions o = Options(asSpaces);
  o.summary = false;
  o.title = false;
  o.columnHeadings = false;
  // With title, captions and summaries all off, the empty line is what still separates the
  // sections.
  ExpectGolden(Export(o, true, QString()), "bare.txt");
}

TEST_F(TextExportTest, TitleOnceInTheHeaderAndLinesEndWithLineFeeds) {
  for (TExportOptions o : {Options(asSpaces), Options(asTab), Options(asComma)}) {
    for (const bool title : {true, false}) {
      o.title = title;
      const QByteArray out = Export(o, true, "Everything on the shelf");
      // With the title switched off it must not show up anywhere in the report, neither in the
      // header nor above the first section.
      EXPECT_EQ(out.count("Everything on the shelf"), title ? 1 : 0) << o.sep;
      // Descriptions hold CR LF in the catalog; the file has none.
      EXPECT_FALSE(out.contains('\r')) << o.sep;
      // The header with the program's name does not depend on the title option.
      EXPECT_TRUE(out.startsWith(QByteArray(80, '=') + "\nOndrak 1.02 ")) << out.left(100).constData();
      if (title) {
        // The title is centred in 80 columns: 23 characters leave 57 blanks, 28 before and 29
        // after, with the odd one on the right.
        EXPECT_TRUE(out.contains("\n\n                            Everything on the shelf                             \n\n" +
                                 QByteArray(80, '=') + "\n\n"));
      }
    }
  }
  // An empty title still heads the file, as the printed report's does.
  EXPECT_EQ(Export(Options(asSpaces), true, QString()).count("Ondrak report"), 1);
}

TEST(ReportFileName, TheTitleAsAFileName) {
  // Quotes are dropped, other characters unfit for a file name become "_", and runs of blanks
  // shrink to one with none at the ends. An empty title falls back to a fixed name.
  const std::pair<const char*, const char*> cases[] = {
      {"Search Results", "Search Results.txt"},
      {"Contents of folder \"docs\"", "Contents of folder docs.txt"},
      {"Catalog \"a/b: c?\"", "Catalog a_b_ c_.txt"},
      {"  spaced   out  ", "spaced out.txt"},
      {"", "Ondrak report.txt"},
  };
  for (const auto& [title, name] : cases) EXPECT_EQ(ReportFileNameProposal(title), name) << title;
}

TEST_F(TextExportTest, ReplacementOfTheDelimiterInCellsAndCaptions) {
  // An empty replacement text stands for "_"; without replacement the TAB stays.
  const QByteArray replaced = Export(Options(asTab));
  // The row ends with a TAB because the empty description is still a cell.
  EXPECT_TRUE(replaced.contains("a_b.txt\ttxt\t10 B\t\n"));
  TExportOptions kept = Options(asTab);
  kept.replaceDelimiter = false;
  EXPECT_TRUE(Export(kept).contains("a\tb.txt\ttxt\t10 B\t\n"));
  TExportOptions comma = Options(asComma);
  // Captions need the same care as cells: with its comma kept, the first caption would look like
  // two columns and shift the rest.
  EXPECT_TRUE(Export(comma).contains("File_ Folder or Disk,Ext,Item Size,Description\n"));
}

TEST_F(TextExportTest, CancelEndsWithTheCancelTrailer) {
  int rows = 0;
  TExportFeedback feedback;
  // The export asks once per row, so the third question stops it: CD 1 and readme.txt are written
  // and pack.zip is not.
  feedback.cancelled = [&] { return ++rows > 2; };
  // Unsorted, so that the list order decides which rows come before the stop.
  const QByteArray out = Export(Options(asSpaces), false, "T", feedback, TExportResult::Cancelled);
  EXPECT_TRUE(out.endsWith("================================================================================\n"
                           "                        R E P O R T   C A N C E L E D !                         \n"
                           "================================================================================\n"));
  EXPECT_TRUE(out.contains("readme.txt"));
  EXPECT_FALSE(out.contains("pack.zip"));
  // A cancelled report has no summary, as its totals would cover only some of the rows.
  EXPECT_FALSE(out.contains("Total of"));
}

TEST_F(TextExportTest, ProgressEveryTwentiethRow) {
  // The same entry 45 times will do, as progress depends only on the number of rows.
  std::vector<TItemHeader*> items(45, readme);
  const TReportList list = List(items);
  TStreamOptions so;
  so.columns = Columns();
  TLineStream stream(list, so);
  std::vector<int> percents;
  TExportFeedback feedback;
  feedback.progress = [&](int p) { percents.push_back(p); };
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  WriteReport(stream, Options(asSpaces), out, feedback);
  // After 20 rows 20 * 100 / 45 is 44, after 40 it is 88, both cut to whole numbers. The last five
  // rows do not complete another twenty, so there is no call at the end.
  EXPECT_EQ(percents, (std::vector<int>{44, 88}));
}

TEST_F(TextExportTest, CsvIsAPlainTable) {
  TExportOptions o = Options(asSpaces);
  // CSV overrides the delimiter: although the options ask for spaces, the table is written with
  // commas.
  o.csv = true;
  ExpectGolden(Export(o), "table.csv");
}

TEST_F(TextExportTest, FailedWritesLeaveNoFileUnderTheChosenName) {
  const TReportList list = List(AllItems());
  TStreamOptions so;
  so.columns = Columns();
  {
    TLineStream stream(list, so);
    // Too small for the whole report, so some write is bound to be refused and must turn into
    // Failed.
    TFullDevice full(500);
    EXPECT_EQ(WriteReport(stream, Options(asSpaces), full), TExportResult::Failed);
  }
  QTemporaryDir dir;
  QString error;
  // Each export gets a new stream, because writing a report reads its stream forward to the end.
  TLineStream stream(list, so);
  const QString missing = dir.filePath("no such folder/report.txt");
  // The folder does not exist, so opening fails before any row is written; the reason comes back
  // in `error`.
  EXPECT_EQ(ExportReportFile(stream, Options(asSpaces), missing, {}, &error), TExportResult::Failed);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(missing));

  // A cancelled CSV table is dropped; an older file of that name stays as it was.
  const QString csv = dir.filePath("old.csv");
  testsupport::writeFile(csv, "kept");
  TExportOptions o = Options(asSpaces);
  o.csv = true;
  TLineStream again(list, so);
  TExportFeedback cancel;
  // Stops at the first question, before the table has any rows.
  cancel.cancelled = [] { return true; };
  EXPECT_EQ(ExportReportFile(again, o, csv, cancel, &error), TExportResult::Cancelled);
  EXPECT_EQ(testsupport::readFile(csv), "kept");
  // Nothing else may be left in the folder, such as a half-written file under a temporary name.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.csv"});

  // A complete export replaces it.
  TLineStream done(list, so);
  EXPECT_EQ(ExportReportFile(done, o, csv, {}, &error), TExportResult::Done);
  // CSV quotes a caption that holds a comma instead of replacing the comma, and its lines end with
  // CR LF, unlike the text layouts.
  EXPECT_TRUE(testsupport::readFile(csv).startsWith("\"File, Folder or Disk\",Ext,Item Size,Description\r\n"));
}

// Only the last extension counts, and a name without a dot has none, even if it reads "csv".
TEST(CsvFileName, ByExtensionWithoutRegardToCase) {
  EXPECT_TRUE(IsCsvFileName("a.csv"));
  EXPECT_TRUE(IsCsvFileName("/x/REPORT.CSV"));
  EXPECT_FALSE(IsCsvFileName("a.csv.txt"));
  EXPECT_FALSE(IsCsvFileName("csv"));
}

TEST_F(TextExportTest, AChainThatCannotBeReadFailsTheExportAndKeepsTheOldFile) {
  testsupport::FakeUi ui;
  TReportList list = List(AllItems());
  // Rows whose entries are read as the report reaches them fail as reading fails.
  list.text = [text = list.text](int row, TItemHeader* rec, int column, QByteArray& utf8) {
    // Rows 0 to 4 go through first, so the failure strikes in the middle of the report.
    if (row == 5) throw EOSReadError("The medium could not be read.");
    // The former function was copied into the capture before list.text was replaced, so this
    // reaches the real text and not itself.
    text(row, rec, column, utf8);
  };
  TStreamOptions so;
  so.columns = Columns();
  QTemporaryDir dir;
  const QString file = dir.filePath("report.txt");
  testsupport::writeFile(file, "kept");
  TLineStream stream(list, so);
  // The exception does not leave the call: it ends as Failed and as a message to the user.
  EXPECT_EQ(ExportWithWait(stream, Options(asSpaces), file), TExportResult::Failed);
  EXPECT_EQ(testsupport::readFile(file), "kept");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"report.txt"});
  // One failure, one message: the layers below the export must not report it as well.
  ASSERT_EQ(ui.messages().size(), 1u);
  const QString message = ui.messages()[0].text;
  EXPECT_TRUE(message.endsWith("The medium could not be read.")) << message.toStdString();
}

// The window reads a damaged files section up to the damage and goes on; a report written
// from it must not pass for a whole one: it fails naming the folder, writes nothing under
// its name, and the damage is not told a second time. Both ways the report reads chains:
// gathered at once, and left on file to be read as the report reaches them.
TEST(DamagedCatalogReport, FailsAndKeepsTheOldFile) {
  for (const bool leaveOnFile : {false, true}) {
    testsupport::FakeUi ui;
    QTemporaryDir dir;
    const QString catalog = dir.filePath("Damaged.ctf");
    testsupport::WriteDamagedSection(catalog);
    DBTree tree;
    DBNode* cat = ReadCatalogFile(tree, catalog);
    ASSERT_NE(cat, nullptr);
    const QString file = dir.filePath("report.txt");
    testsupport::writeFile(file, "kept");
    // Declared outside the try block so that it can be released on both ways out. If Gather
    // throws, nothing is assigned and it stays empty.
    TGathered gathered;
    try {
      TCustomTree copy(tree);
      TCustomNode* whole = copy.NodeFor(cat);
      copy.SetFilesIncluded(whole, 0, true);
      // With `leaveOnFile` false the chains are read here and the damage is thrown at once. With
      // true this succeeds, and the damage shows only while the report is written.
      gathered = copy.Gather({}, whole, leaveOnFile);
      TStreamOptions so;
      so.columns = {{0, "File, Folder or Disk", caLeft}, {2, "Item Size", caRight}};
      // The items move into the list, while `onFile` tells it which chains it has to read when
      // their rows come up.
      const TReportList list = UserListReportList(std::move(gathered.items), true, gathered.onFile);
      TLineStream stream(list, so);
      EXPECT_EQ(ExportWithWait(stream, TExportOptions(), file), TExportResult::Failed) << leaveOnFile;
      ASSERT_EQ(ui.messages().size(), 1u) << leaveOnFile;
      EXPECT_TRUE(ui.messages()[0].text.contains("\"\\docs\" could not be read")) << ui.messages()[0].text.toStdString();
    } catch (const EStreamError& e) {
      // An exception is right only when the chains were gathered at once; left on file, the damage
      // must come as the export's Failed result.
      EXPECT_FALSE(leaveOnFile) << e.message().toStdString();
      EXPECT_TRUE(e.message().contains("\"\\docs\" could not be read")) << e.message().toStdString();
    }
    ReleaseGathered(gathered);
    EXPECT_EQ(testsupport::readFile(file), "kept");
    // The list is sorted by name and complete, so a leftover temporary file would show here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"Damaged.ctf", "report.txt"}));
    // The report's own reading must not leave a problem noted in the tree, or it would be told
    // again later.
    EXPECT_FALSE(HasReadProblems(tree));
  }
}
