// The logical line stream: sections and their headings, sorting by source, summaries.
#include <gtest/gtest.h>

#include <algorithm>

#include "ReportFixture.h"

using namespace reports;
using reporttest::ReportFixture;

namespace {

// The three lists run in parallel: index i in each belongs to the same section.
struct Collected {
  std::vector<std::vector<TLineKind>> kinds;  // per section
  std::vector<QStringList> texts;             // first text of every line, per section
  std::vector<TSectionTotals> totals;
};

// Copies what it needs out of `s` at once, because the next NextSection call fills the same
// object. A section delivered in parts would give one entry per part, so it suits short lists
// only.
Collected Collect(TLineStream& stream) {
  Collected c;
  TReportSection s;
  while (stream.NextSection(s)) {
    c.kinds.emplace_back();
    c.texts.emplace_back();
    for (const TReportLine& l : s.lines) {
      c.kinds.back().push_back(l.kind);
      c.texts.back() << s.Text(l, 0);
    }
    c.totals.push_back(s.totals);
  }
  return c;
}

// Turning `sort` on here does not sort anything; the test still calls SortBySource on the stream
// before reading it.
TStreamOptions Sorted(bool catalogs, bool disks, bool folders) {
  TStreamOptions o;
  o.title = "T";
  o.columns = {{0, "Name", caLeft}};
  o.sort = true;
  o.catalogHeadings = catalogs;
  o.diskHeadings = disks;
  o.folderHeadings = folders;
  return o;
}

}  // namespace

TEST_F(ReportFixture, SortedStreamOpensASectionAtEveryHeading) {
  const TReportList list = List(AllItems());
  TLineStream stream(list, Sorted(true, true, true));
  // True means that the sort ran to its end; a halted one returns false.
  ASSERT_TRUE(stream.SortBySource());
  const Collected c = Collect(stream);
  using K = std::vector<TLineKind>;
  // One section each for Shelf, CD 1, \docs, the cellar and Backup. Spare and old hold no rows, so
  // they open no section and appear only as rows of their holders.
  ASSERT_EQ(c.kinds.size(), 5u);
  // Shelf: its two disks first, then CD 1's root items, then docs, then the cellar.
  EXPECT_EQ(c.kinds[0], (K{lkTitle, lkCatalogHeading, lkColumnHeadings, lkDetail, lkDetail, lkSummary}));
  // The title stands in the first section only. The summary line has no cell text, hence the empty
  // last entry.
  EXPECT_EQ(c.texts[0], (QStringList{"T", "Shelf", "Name", "CD 1", "Spare", ""}));
  EXPECT_EQ(c.kinds[1], (K{lkDiskHeading, lkDiskDetails, lkColumnHeadings, lkDetail, lkDetail, lkDetail, lkSummary}));
  EXPECT_EQ(c.texts[1].mid(0, 2), (QStringList{"CD 1", "Type: CD-ROM, total 3.81 GB (free 976 MB)"}));
  // Skips the disk's heading, details and column captions. The folder comes first, then the file
  // and the archive in list order.
  EXPECT_EQ(c.texts[1].mid(3, 3), (QStringList{"docs", "readme.txt", "pack.zip"}));
  EXPECT_EQ(c.kinds[2], (K{lkFolderHeading, lkColumnHeadings, lkDetail, lkDetail, lkDetail, lkSummary}));
  EXPECT_EQ(c.texts[2], (QStringList{"\\docs", "Name", "old", "a\tb.txt", "notes.txt", ""}));
  EXPECT_EQ(c.kinds[3], (K{lkCatalogHeading, lkColumnHeadings, lkDetail, lkSummary}));
  EXPECT_EQ(c.texts[3][2], "Backup");
  EXPECT_EQ(c.kinds[4], (K{lkDiskHeading, lkDiskDetails, lkColumnHeadings, lkDetail, lkSummary}));

  EXPECT_EQ(c.totals[0].disks, 2);
  // The first three numbers count disks, folders and files; the last three are their bytes times
  // 10000. The folder's 2058 bytes are 10 + 2048 from the two files in docs, and the archive
  // counts as a file with its 900.
  EXPECT_EQ(c.totals[1], (TSectionTotals{0, 1, 2, 0, 2058 * 10000, (1234 + 900) * 10000}));
  // 2058 / 1024 is 2.0098 and is expected as 2.00, cut and not rounded to 2.01. 2134 / 1024 gives
  // 2.08.
  EXPECT_EQ(SummaryText(c.totals[1]), "Total of 1 folder (2.00 kB), 2 files (2.08 kB)");
  EXPECT_EQ(c.totals[2], (TSectionTotals{0, 1, 2, 0, 0, 2058 * 10000}));
}

// The rows before the first active heading form a section too. Disk headings alone therefore give
// three: the opening one, CD 1 and Backup. Folder headings alone give two, since \docs is the only
// folder with rows.
TEST_F(ReportFixture, HeadingsFollowTheirChecks) {
  const TReportList list = List(AllItems());
  struct Case {
    bool catalogs, disks, folders;
    int sections;
  } cases[] = {{false, false, false, 1}, {true, false, false, 2}, {false, true, false, 3},
               {false, false, true, 2}};
  for (const Case& k : cases) {
    TLineStream stream(list, Sorted(k.catalogs, k.disks, k.folders));
    stream.SortBySource();
    EXPECT_EQ(Collect(stream).kinds.size(), size_t(k.sections)) << k.catalogs << k.disks << k.folders;
  }
  // Without sorting there are no headings at all: one section in list order.
  TStreamOptions o = Sorted(true, true, true);
  o.sort = false;
  TLineStream unsorted(list, o);
  const Collected c = Collect(unsorted);
  ASSERT_EQ(c.kinds.size(), 1u);
  // In list order the file precedes the archive and docs; entries 0 and 1 are the title and the
  // caption.
  EXPECT_EQ(c.texts[0].mid(2, 3), (QStringList{"CD 1", "readme.txt", "pack.zip"}));
}

TEST_F(ReportFixture, SortKeepsListOrderInAFolderWithFoldersFirstAndArchivesAmongFiles) {
  testsupport::CatalogBuilder b(tree, "Shelf");  // a second catalog of the same name
  DBNode* d = b.disk("D");
  TFileEntryRec* z = b.file(d, "z", 1);
  DBNode* arc = b.archive(d, "m.zip", 1);
  TFileEntryRec* a = b.file(d, "a", 1);
  DBNode* sub = b.folder(d, "sub");
  // The rows are given out of order on purpose: the disk comes last and the folder after the
  // files.
  const TReportList list = List({z, arc->Data, a, sub->Data, d->Data});
  TLineStream stream(list, Sorted(false, false, false));
  stream.SortBySource();
  const Collected c = Collect(stream);
  // z stays before a, because within a folder only the kind of row is sorted, never the name. The
  // archive keeps its place between the two files.
  EXPECT_EQ(c.texts[0].mid(2, 5), (QStringList{"D", "sub", "z", "m.zip", "a"}));
}

TEST_F(ReportFixture, DisksSortByCatalogThenDiskNameWithoutRegardToCase) {
  testsupport::CatalogBuilder b(tree, "alpha");
  DBNode* beta = b.disk("beta");
  DBNode* alpha = b.disk("Alpha");
  const TReportList list = List({backupFile, spare->Data, beta->Data, readme, alpha->Data});
  TLineStream stream(list, Sorted(false, false, false));
  stream.SortBySource();
  const Collected c = Collect(stream);
  // The catalogs follow as alpha, Shelf and The catalog...; comparing bytes would put the small
  // "alpha" last. Inside a catalog the disk rows come before the files, so Spare precedes
  // readme.txt.
  EXPECT_EQ(c.texts[0].mid(2, 5), (QStringList{"Alpha", "beta", "Spare", "readme.txt", "x.dat"}));
}

TEST_F(ReportFixture, AHaltedSortKeepsEveryRow) {
  std::vector<TItemHeader*> many;
  // Neighbouring rows come from different catalogs, so the sort has real work left when it is
  // stopped.
  for (int i = 0; i < 10000; ++i) many.push_back(i % 2 ? static_cast<TItemHeader*>(readme) : backupFile);
  const TReportList list = List(many);
  TLineStream stream(list, Sorted(false, false, false));
  // The callback asks for a stop at its first call. The order of the rows is then open, but none
  // may be lost or doubled.
  EXPECT_FALSE(stream.SortBySource([] { return true; }));
  TReportSection s;
  int64_t files = 0;  // the one section comes in parts; its last one counts them all
  while (stream.NextSection(s)) files += s.totals.files;
  EXPECT_EQ(files, 10000);
}

TEST_F(ReportFixture, ALongSectionComesInPartsMeasuredThenDrawn) {
  std::vector<TItemHeader*> many;
  for (int i = 0; i < 10; ++i) many.push_back(readme);
  const TReportList list = List(many);
  TStreamOptions o = Sorted(false, false, false);
  o.sort = false;
  o.partRows = 3;
  TLineStream stream(list, o);
  // The defaulted comparison also supplies ==, which comparing the two vectors needs.
  struct Part {
    TSectionPass pass;
    bool opens;
    int rows;
    bool summary;
    auto operator<=>(const Part&) const = default;
  };
  std::vector<Part> parts;
  std::vector<int> done;
  TReportSection s;
  while (stream.NextSection(s)) {
    int rows = 0;
    for (const TReportLine& l : s.lines) rows += l.kind == lkDetail;
    // The test for empty lines must come first, as back() on an empty list is undefined.
    parts.push_back({s.pass, s.opens, rows, !s.lines.empty() && s.lines.back().kind == lkSummary});
    done.push_back(stream.Done());
    // Totals are complete only in the part that carries the summary, so they are checked there
    // alone.
    if (parts.back().summary) {
      EXPECT_EQ(s.totals.files, 10);
    }
  }
  const std::vector<Part> expected{
      {spMeasure, true, 3, false}, {spMeasure, false, 3, false}, {spMeasure, false, 3, false},
      {spMeasure, false, 1, false}, {spWrite, true, 3, false},   {spWrite, false, 3, false},
      {spWrite, false, 3, false},   {spWrite, false, 1, true}};
  // Ten rows at three per part make 3, 3, 3 and 1, and they pass twice: first to be measured, then
  // to be written. Each pass opens once, and the summary comes only at the end of the second.
  EXPECT_EQ(parts, expected);
  // Progress counts rows handed out to be drawn: it never goes back.
  EXPECT_EQ(done, (std::vector<int>{0, 0, 0, 0, 3, 6, 9, 10}));

  // Sorted: a section within the limit comes whole between long ones.
  const TReportList mixed = List({readme, readme, readme, readme, backupFile});
  TStreamOptions sorted = Sorted(false, true, true);
  sorted.partRows = 3;
  TLineStream byFolder(mixed, sorted);
  byFolder.SortBySource();
  std::vector<TSectionPass> passes;
  while (byFolder.NextSection(s)) passes.push_back(s.pass);
  EXPECT_EQ(passes.back(), spWhole);
  // The four rows of CD 1 exceed the limit of three and are measured as 3 + 1. Backup's single row
  // needs no measuring pass.
  EXPECT_EQ(std::count(passes.begin(), passes.end(), spMeasure), 2);
}

TEST_F(ReportFixture, UpItemIsLeftOutAndForeignRowsCountAsFiles) {
  const TReportList list = List({UpItem(), readme});
  TLineStream stream(list, Sorted(false, false, false));
  // The row that leads up is no content, so it does not count among the stream's rows either.
  EXPECT_EQ(stream.Count(), 1);

  TReportList foreign;
  // These rows have no catalog item behind them: `item` gives null for each, while text and size
  // come from the row number.
  foreign.count = 2;
  foreign.item = [](int) { return nullptr; };
  foreign.text = [](int row, TItemHeader*, int, QByteArray& utf8) { utf8 += QString("row %1 \t\r\n\x1a").arg(row).toUtf8(); };
  foreign.bytes = [](int row) { return int64_t(100 * (row + 1)); };
  foreign.columns = {{"Name"}};
  TLineStream rows(foreign, Sorted(true, true, true));
  // With no source to compare, sorting must cope with null items, and no headings appear although
  // all three are switched on.
  rows.SortBySource();
  TReportSection s;
  ASSERT_TRUE(rows.NextSection(s));
  // Title, captions, two rows and the summary; index 2 is thus the first row.
  EXPECT_EQ(s.lines.size(), 5u);
  EXPECT_EQ(s.Texts(s.lines[2]), QStringList{"row 0 "});  // trailing breaks cut, blanks kept
  // The sizes are 100 and 200, giving 300 bytes at the scale of 10000.
  EXPECT_EQ(s.totals, (TSectionTotals{0, 0, 2, 0, 0, 300 * 10000}));
}

// A kind with a count of zero is left out, but when all are zero the files part stays, so the line
// is never without a count.
TEST(SummaryText, PartsCountsAndPlurals) {
  struct Case {
    TSectionTotals t;
    const char* text;
  } cases[] = {
      {{2, 0, 0, 20480LL * 10000, 0, 0}, "Total of 2 disks (20 kB)"},
      {{}, "Total of 0 files (0 B)"},
      {{0, 1, 1, 0, 512LL * 10000, 1LL * 10000}, "Total of 1 folder (512 B), 1 file (1 B)"},
      {{1, 3, 0, 0, 0, 0}, "Total of 1 disk (0 B), 3 folders (0 B)"},
  };
  for (const Case& c : cases) EXPECT_EQ(SummaryText(c.t), c.text);
  // A default-constructed QLocale takes the current default. It is put back at the end because
  // these tests run without the fixture's TearDown.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(SummaryText({0, 0, 2, 0, 0, 2048LL * 10000}, false), "Total of 2 files (2,048)");
  QLocale::setDefault(before);
}

TEST(SummaryText, WholeBytesAsTheLocaleWritesThem) {
  // Locales that group by threes, that leave four digits whole, that group in twos after
  // the first three, that write other digits, and that do not group at all.
  const QLocale kLocales[] = {QLocale(QLocale::English, QLocale::UnitedStates),
                              QLocale(QLocale::German, QLocale::Germany),
                              QLocale(QLocale::Spanish, QLocale::Spain),
                              QLocale(QLocale::Hindi, QLocale::India),
                              QLocale(QLocale::Arabic, QLocale::Egypt),
                              QLocale::c()};
  // The last value is the largest that can be multiplied by 10000 below without overflowing 64
  // bits.
  const int64_t kBytes[] = {0, 7, 999, 1000, 2048, 65536, 1234567, 9876543210LL, INT64_MAX / 10000};
  const QLocale before;
  for (const QLocale& locale : kLocales) {
    QLocale::setDefault(locale);
    // Qt's own text for the number is the measure. The cast picks one toString overload whatever
    // type int64_t is on the platform.
    for (int64_t n : kBytes)
      EXPECT_EQ(SummaryText({0, 0, 2, 0, 0, n * 10000}, false),
                "Total of 2 files (" + locale.toString(static_cast<qlonglong>(n)) + ")")
          << locale.name().toStdString() << " " << n;
  }
  QLocale::setDefault(before);
}
