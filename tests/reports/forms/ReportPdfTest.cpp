// The printed layout rendered to PDF: what ends up on which page, page sizes, capped
// columns, split groups and cancelling.
#include <QFile>
#include <map>
#include <QRegularExpression>

#include "reports/forms/PrintFixture.h"
#include "util/StreamErrors.h"

using namespace reports;
using printtest::PageOf;

namespace {

// Renders small catalogs to PDF and reads the pages back as words with positions in points, so
// layout is judged by where words land. Shelf fills the fixture's tree and returns the items, and
// Render turns them into a sorted report, expects success and returns the pages. Tests that expect
// a cancelled or failed report therefore call WriteReportPdf themselves. Names and descriptions
// carry running numbers, so a lost, repeated or misplaced word shows up as a gap in a count.
class ReportPdfTest : public printtest::PrintFixture {
 protected:
  // A disk with a described file at its root and `count` files in \docs.
  // `lastName`: a file added after them.
  std::vector<TItemHeader*> Shelf(int count, const QByteArray& description, const QByteArray& lastName = {}) {
    // The returned pointers refer to data in the fixture's tree and are not owned by the vector.
    testsupport::CatalogBuilder shelf(tree, "Shelf");
    DBNode* cd = shelf.disk("CD 1", 10);
    std::vector<TItemHeader*> items{cd->Data, shelf.file(cd, "readme", 1234, description)};
    DBNode* docs = shelf.folder(cd, "docs");
    items.push_back(docs->Data);
    // Three digits keep the order by name equal to the order by number: file007 comes before
    // file010. This holds up to 1000 files.
    for (int i = 0; i < count; ++i)
      items.push_back(shelf.file(docs, QByteArray("file") + QByteArray::number(i).rightJustified(3, '0'), 100 + i));
    if (!lastName.isEmpty()) items.push_back(shelf.file(docs, lastName, 1));
    return items;
  }
};

// Accepts whole words only, so "readme" or a name with an extension does not count as a row.
bool IsRow(const QString& word) {
  static const QRegularExpression row("^file\\d+$");
  return row.match(word).hasMatch();
}

// Words(3) gives "word0 word1 word2"; the trailing space is trimmed.
QByteArray Words(int count) {
  QByteArray text;
  for (int i = 0; i < count; ++i) text += "word" + QByteArray::number(i) + ' ';
  return text.trimmed();
}

TEST_F(ReportPdfTest, FewHundredLinesInOrderWithHeadingsAndPageNumbers) {
  ONDRAK_REQUIRE_PDFTOTEXT();
  const auto pages = Render(Shelf(300, Words(40)), ComposeOptions(), StreamOptions());
  // Several page breaks are needed for the checks on repeated headings to mean anything.
  ASSERT_GT(pages.size(), 3u);
  EXPECT_TRUE(pages[0].Text().contains("Shelf inventory"));
  EXPECT_TRUE(pages[0].Text().contains("Catalog: Shelf"));
  EXPECT_TRUE(pages[0].Text().contains("Folder: \\docs"));
  int next = 0;     // the next file number expected
  int described = 0;  // the next description word expected
  for (size_t p = 0; p < pages.size(); ++p) {
    const QString text = pages[p].Text();
    EXPECT_TRUE(text.startsWith("Ondrak 1.02")) << text.left(80).toStdString();
    EXPECT_TRUE(text.contains("15.12.2026, 10:00")) << p;
    EXPECT_TRUE(text.endsWith(QString("Page %1").arg(p + 1))) << text.right(40).toStdString();
    double firstRow = -1, headings = -1;
    for (const pdfprobe::Word& w : pages[p].words) {
      // Moves on only at the exact next word, so the count reaches 40 only if word0 to word39
      // appear in this order, also across a page break.
      if (w.text == QString("word%1").arg(described)) ++described;
      if (w.text == "Description" && headings < 0) headings = w.yMin;
      if (!IsRow(w.text)) continue;
      // With 7 expected next, the row must read file007. A repeated or skipped row fails here, and
      // the final count catches rows missing at the end.
      EXPECT_EQ(w.text, QString("file%1").arg(next, 3, 10, QChar('0')));
      if (firstRow < 0) firstRow = w.yMin;
      ++next;
    }
    // A page the rows run onto starts with the column headings.
    if (firstRow >= 0) {
      EXPECT_TRUE(headings >= 0 && headings < firstRow) << "page " << p + 1;
    }
  }
  EXPECT_EQ(next, 300);
  EXPECT_EQ(described, 40);  // the long description, every word in order
  EXPECT_TRUE(pages.back().Text().contains("Total of"));
}

TEST_F(ReportPdfTest, LettersThatFontsJoinAsLigaturesKeepTheirCharacters) {
  ONDRAK_REQUIRE_PDFTOTEXT();
  testsupport::CatalogBuilder shelf(tree, "Official flights");
  DBNode* cd = shelf.disk("fluffy", 10);
  const QByteArray names[] = {"file028", "office.ffl", "affix_fjord"};
  std::vector<TItemHeader*> items{cd->Data};
  for (const QByteArray& name : names) items.push_back(shelf.file(cd, name, 1, "fine fifty"));
  const auto pages = Render(items, ComposeOptions(), StreamOptions("Final figures"));
  ASSERT_EQ(pages.size(), 1u);
  // Every band's font: title, catalog and disk headings, column headings, rows, summary.
  const QString text = pages[0].Text();
  for (const char* word : {"Final figures", "Catalog: Official flights", "fluffy", "File, Folder",
                           "file028", "office.ffl", "affix_fjord", "fine fifty", "3 files"})
    EXPECT_TRUE(text.contains(word)) << word << " in " << text.toStdString();
  for (const QChar ligature : {QChar(0xFB00), QChar(0xFB01), QChar(0xFB02), QChar(0xFB03), QChar(0xFB04)})
    EXPECT_FALSE(text.contains(ligature)) << text.toStdString();
}

TEST_F(ReportPdfTest, ASectionInPartsPrintsAsOneSection) {
  ONDRAK_REQUIRE_PDFTOTEXT();
  // The widest name comes last: the first page's columns are already as wide as it needs.
  const std::vector<TItemHeader*> items = Shelf(150, Words(40), "the widest name of them all.txt");
  // Render takes the vector by value, so the same items can be rendered again below.
  const auto whole = Render(items, ComposeOptions(), StreamOptions());
  reports::TStreamOptions parts = StreamOptions();
  // Seven rows to a part puts many part boundaries inside the docs section, most of them in the
  // middle of a page.
  parts.partRows = 7;
  const auto inParts = Render(items, ComposeOptions(), parts);
  ASSERT_EQ(inParts.size(), whole.size());
  ASSERT_GT(whole.size(), 2u);
  for (size_t p = 0; p < whole.size(); ++p) {
    // Equal counts keep the index below within both pages.
    ASSERT_EQ(inParts[p].words.size(), whole[p].words.size()) << p;
    for (size_t w = 0; w < whole[p].words.size(); ++w) {
      EXPECT_EQ(inParts[p].words[w].text, whole[p].words[w].text);
      // Columns measured anew for a part would shift words sideways, and a gap or heading between
      // parts would shift them down.
      EXPECT_DOUBLE_EQ(inParts[p].words[w].xMin, whole[p].words[w].xMin);
      EXPECT_DOUBLE_EQ(inParts[p].words[w].yMin, whole[p].words[w].yMin);
    }
  }
}

TEST_F(ReportPdfTest, PaperAndOrientationGiveThePageSize) {
  ONDRAK_REQUIRE_PDFTOTEXT();
  struct Case {
    bool portrait;
    uint8_t paper;
    double width, height;  // points
  } cases[] = {
      {true, 9, 595, 842},   // A4
      {false, 9, 842, 595},
      {true, 1, 612, 792},   // Letter
      {false, 0, 842, 595},  // the printer's paper: A4 for a file
      {true, 11, 420, 595},  // A5
  };
  // Built once, outside the loop, because Shelf adds to the fixture's tree at each call.
  const std::vector<TItemHeader*> items = Shelf(3, "short");
  for (const Case& c : cases) {
    TReportSettings s;
    s.portrait = c.portrait;
    s.paperSize = c.paper;
    const auto pages = Render(items, ComposeOptions(s), StreamOptions());
    ASSERT_EQ(pages.size(), 1u);
    // The table holds whole points while A4 is about 595.28 by 841.89, hence the tolerance of one
    // point.
    EXPECT_NEAR(pages[0].width, c.width, 1) << int(c.paper) << c.portrait;
    EXPECT_NEAR(pages[0].height, c.height, 1) << int(c.paper) << c.portrait;
  }
}

TEST_F(ReportPdfTest, ColumnWiderThanThePageIsCappedAndWraps) {
  ONDRAK_REQUIRE_PDFTOTEXT();
  TReportSettings s;
  s.portrait = true;
  const auto options = ComposeOptions(s);
  // The right edge of the printable area in points, the unit in which the words' positions are
  // read.
  const double right = options.page.fullRect(QPageLayout::Point).width() -
                       options.page.margins(QPageLayout::Point).right();
  // Size is printed after the description, so it is on the page only when the
  // description gave up width.
  TStreamOptions stream = StreamOptions();
  // Name, description, size: indexes 0, 3 and 2 of the fixture's list.
  stream.columns = {Columns()[0], Columns()[3], Columns()[2]};
  const auto pages = Render(Shelf(2, Words(400)), options, stream);
  ASSERT_FALSE(pages.empty());
  int described = 0;
  bool sizeSeen = false;
  for (const auto& page : pages)
    for (const pdfprobe::Word& w : page.words) {
      // No word may run into the right margin; one point is left for rounding.
      EXPECT_LE(w.xMax, right + 1) << w.text.toStdString();
      if (w.text == QString("word%1").arg(described)) ++described;
      sizeSeen |= w.text == "Size";
    }
  // Capping the column must wrap the text, not cut it: word0 to word399 are all found in order.
  EXPECT_EQ(described, 400);
  EXPECT_TRUE(sizeSeen);
}

// The detail rows' text of each column, read back by position: the words below the
// column headings that start between a heading's left and the next one's, in reading
// order and joined without a space (a wrapped name is one name), down to the summary.
struct ColumnsRead {
  std::map<QString, QString> text;  // by caption
  std::map<QString, double> left, right;  // a column's left and its words' furthest right
  QString above;  // the words above the headings, joined with spaces
};
ColumnsRead ReadColumns(const pdfprobe::Page& page, const QStringList& captions) {
  ColumnsRead read;
  double headingsY = -1, totalY = 1e9;
  for (const pdfprobe::Word& w : page.words) {
    if (w.text == captions[0] && headingsY < 0) headingsY = w.yMin;
    if (w.text == "Total") totalY = w.yMin;
  }
  std::vector<std::pair<double, QString>> lefts;
  for (const pdfprobe::Word& w : page.words) {
    if (std::abs(w.yMin - headingsY) < 1 && captions.contains(w.text)) lefts.push_back({w.xMin, w.text});
    else if (w.yMin < headingsY) read.above += w.text + ' ';
  }
  std::sort(lefts.begin(), lefts.end());
  std::vector<pdfprobe::Word> rows;
  for (const pdfprobe::Word& w : page.words)
    if (w.yMin > headingsY + 1 && w.yMin < totalY) rows.push_back(w);
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return std::abs(a.yMin - b.yMin) > 1 ? a.yMin < b.yMin : a.xMin < b.xMin;
  });
  for (size_t c = 0; c < lefts.size(); ++c) {
    const double end = c + 1 < lefts.size() ? lefts[c + 1].first : 1e9;
    const QString& caption = lefts[c].second;
    read.left[caption] = lefts[c].first;
    read.right[caption] = lefts[c].first;
    read.text[caption];
    for (const pdfprobe::Word& w : rows)
      if (w.xMin >= lefts[c].first - 0.5 && w.xMin < end - 0.5) {
        read.text[caption] += w.text;
        read.right[caption] = std::max(read.right[caption], w.xMax);
      }
  }
  return read;
}

TEST_F(ReportPdfTest, ColumnsTakeTheirContentsWidthAndNamesPrintWhole) {
  ONDRAK_REQUIRE_PDFTOTEXT();
  // Captions of one word each, so that the headings' words tell where each column starts.
  const QStringList captions = {"Name", "Ext", "Size", "Date", "Location", "Media", "Path", "Category", "Notes"};
  const QByteArray longName = "a_catalogued_name_far_longer_than_any_column_may_be-with-hyphens-1234567.tar.gz";
  struct Case {
    uint8_t paper;  // portrait
    int columns;
    std::vector<QByteArray> names;
    QStringList leftOut;  // columns that find no room
  } cases[] = {
      // Room for all: the names print on one line each, nothing wraps.
      {9, 4, {"file_12345_50.c", "file_12345_59.iso", "adwaita-icon-theme"}, {}},
      // Nine columns on A4 and on A5: the longest name wraps within its column, the
      // others do not; the last columns are left out rather than squeezed to a few
      // letters a line.
      {9, 9, {"file_12345_50.c", "adwaita-icon-theme", longName}, {"Notes"}},
      {11, 9, {"file_12345_50.c", "adwaita-icon-theme", longName}, {"Path", "Category", "Notes"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.paper) << " " << c.columns);
    testsupport::CatalogBuilder shelf(tree, "Shelf");
    DBNode* disk = shelf.disk("Backup disk of the year 2026", 10);
    DBNode* folder = shelf.folder(shelf.folder(disk, "usr-share-doc"), "adwaita-icon-theme-data");
    std::vector<TItemHeader*> items;
    QString names;
    for (const QByteArray& name : c.names) {
      items.push_back(shelf.file(folder, name, 123456789, Words(6)));
      names += QString::fromUtf8(name);
    }
    TStreamOptions stream = StreamOptions();
    stream.sort = false;
    stream.columns.clear();
    for (int k = 0; k < c.columns; ++k)
      stream.columns.push_back({k, captions[k], k == 2 ? caRight : caLeft});
    TReportSettings s;
    s.portrait = true;
    s.paperSize = c.paper;
    const auto options = ComposeOptions(s);
    const double right = options.page.fullRect(QPageLayout::Point).width() -
                         options.page.margins(QPageLayout::Point).right();
    const auto pages = Render(items, options, stream);
    ASSERT_EQ(pages.size(), 1u);
    const ColumnsRead read = ReadColumns(pages[0], captions);
    // Every name whole, in order, in its own column; no column runs into the next.
    EXPECT_EQ(read.text.at("Name"), names);
    EXPECT_LE(read.right.at("Name"), read.left.at("Ext"));
    for (const pdfprobe::Word& w : pages[0].words) EXPECT_LE(w.xMax, right + 1) << w.text.toStdString();
    for (int k = 0; k < c.columns; ++k) {
      const QString& caption = captions[k];
      EXPECT_EQ(read.text.count(caption), c.leftOut.contains(caption) ? 0u : 1u) << caption.toStdString();
      if (k + 1 < c.columns && read.left.count(captions[k + 1])) {
        EXPECT_LE(read.right.at(caption), read.left.at(captions[k + 1])) << caption.toStdString();
      }
    }
    // The shorter names fit their column's width: one word each, nothing wrapped.
    for (const QByteArray& name : c.names)
      if (name != longName) {
        EXPECT_EQ(PageOf(pages, [&](const QString& t) { return t == name; }), 0) << name.constData();
      }
    if (read.text.count("Path")) {
      EXPECT_EQ(read.text.at("Path"), QString("\\usr-share-doc\\adwaita-icon-theme-data").repeated(3));
    }
    EXPECT_EQ(read.above.contains("left out"), !c.leftOut.isEmpty()) << read.above.toStdString();
    for (const QString& caption : c.leftOut)
      EXPECT_TRUE(read.above.contains(caption)) << read.above.toStdString();
  }
}

TEST_F(ReportPdfTest, GroupAndRowTallerThanAPageAreSplit) {
  ONDRAK_REQUIRE_PDFTOTEXT();
  TReportSettings s;
  s.topMargin = s.bottomMargin = 88;  // 34 mm of the landscape A4's 210 mm left
  const auto options = ComposeOptions(s);
  QByteArray lines;
  // Thirty lines in a 9 point font need at least 270 points, while 34 mm are about 96, so this one
  // row has to run over several pages.
  for (int i = 0; i < 30; ++i) lines += "line" + QByteArray::number(i) + "\r\n";
  const auto pages = Render(Shelf(2, lines), options, StreamOptions());
  ASSERT_GT(pages.size(), 2u);
  // The upper bound catches a split that gets hardly any further with each page.
  ASSERT_LT(pages.size(), 40u);
  const double bottom = options.page.fullRect(QPageLayout::Point).height() -
                        options.page.margins(QPageLayout::Point).bottom();
  for (const auto& page : pages)
    for (const pdfprobe::Word& w : page.words) EXPECT_LE(w.yMax, bottom + 3) << w.text.toStdString();
  // Compares the whole word, so "line0" is not found in "line01" or "line10".
  const auto has = [](const char* word) { return [word](const QString& t) { return t == word; }; };
  // Heading, title and rows all printed, in order, though they never fit on one page.
  const int title = PageOf(pages, has("inventory"));
  const int catalog = PageOf(pages, has("Catalog:"));
  const int row = PageOf(pages, has("readme"));
  const int last = PageOf(pages, has("file001"));
  EXPECT_EQ(title, 0);
  // The catalog heading may share the title's page, but the tall row has to start on a later page
  // than the heading.
  EXPECT_LE(title, catalog);
  EXPECT_LT(catalog, row);
  EXPECT_LT(row, last);
  EXPECT_EQ(PageOf(pages, has("line0")), row);  // the tall row's top is printed with it
}

TEST_F(ReportPdfTest, OneItemSectionsKeepHeadingRowAndSummaryOnOnePage) {
  ONDRAK_REQUIRE_PDFTOTEXT();
  testsupport::CatalogBuilder shelf(tree, "Shelf");
  DBNode* cd = shelf.disk("CD 1", 10);
  std::vector<TItemHeader*> items{cd->Data};
  for (int i = 0; i < 60; ++i) {
    const QByteArray n = QByteArray::number(i).rightJustified(2, '0');
    DBNode* folder = shelf.folder(cd, "dir" + n);
    items.push_back(folder->Data);
    // One file to a folder makes each folder's section a heading, a single row and a summary, the
    // smallest group that must stay together.
    items.push_back(shelf.file(folder, "file" + n, 10));
  }
  const auto pages = Render(items, ComposeOptions(), StreamOptions());
  ASSERT_GT(pages.size(), 2u);
  for (int i = 0; i < 60; ++i) {
    const QString n = QString::number(i).rightJustified(2, '0');
    // Only the heading has the backslash: "Folder: \dir07" is read as two words, while the
    // folder's row in the disk's section is plain "dir07".
    const int heading = PageOf(pages, [&](const QString& t) { return t == "\\dir" + n; });
    EXPECT_EQ(heading, PageOf(pages, [&](const QString& t) { return t == "file" + n; })) << i;
  }
  // A summary never starts a page: the last row goes with it (above it on the page).
  for (size_t p = 0; p < pages.size(); ++p) {
    // The large value stands for "not seen" and lies below every real position. A page with a
    // summary but no row then fails the comparison, as it should.
    double firstRow = 1e9, firstTotal = 1e9;
    for (const pdfprobe::Word& w : pages[p].words) {
      // Rows: files, and the folders listed in the disk's own section.
      if (IsRow(w.text) || QRegularExpression("^dir\\d+$").match(w.text).hasMatch())
        firstRow = std::min(firstRow, w.yMin);
      if (w.text == "Total") firstTotal = std::min(firstTotal, w.yMin);
    }
    // The first page is left out, since no page break comes before it.
    if (p > 0 && firstTotal < 1e9) {
      EXPECT_LT(firstRow, firstTotal) << "page " << p + 1;
    }
  }
}

TEST_F(ReportPdfTest, CancelledReportLeavesNoFileAndKeepsTheOldOne) {
  std::vector<TItemHeader*> items = Shelf(200, "short");
  const TReportList list = UserListReportList(items, true);
  // First without a file at the destination, then with an old one that has to survive.
  for (const bool existing : {false, true}) {
    if (existing) testsupport::writeFile(pdf(), "old bytes");
    TLineStream stream(list, StreamOptions());
    TComposeOptions options = ComposeOptions();
    int asked = 0;
    // The first 50 questions are answered with no and the next one with yes, so the report stops
    // after work has begun.
    options.cancelled = [&] { return ++asked > 50; };
    QString error;
    EXPECT_EQ(WriteReportPdf(stream, options, pdf(), &error), TExportResult::Cancelled);
    // Covers both passes: no file appears where there was none, and the old one is not removed.
    EXPECT_EQ(QFile::exists(pdf()), existing);
    if (existing) {
      EXPECT_EQ(testsupport::readFile(pdf()), "old bytes");
    }
  }
}

TEST_F(ReportPdfTest, AChainThatCannotBeReadFailsThePdfAndKeepsTheOldOne) {
  TReportList list = UserListReportList(Shelf(200, "short"), true);
  // The original reader is copied into the lambda before the assignment replaces it; calling
  // list.text from inside would make the lambda call itself.
  list.text = [text = list.text](int row, TItemHeader* rec, int column, QByteArray& utf8) {
    // Row 150 of about 200 fails in the middle of the report, after earlier rows have been read.
    if (row == 150) throw EOSReadError("The medium could not be read.");
    text(row, rec, column, utf8);
  };
  testsupport::writeFile(pdf(), "old bytes");
  TLineStream stream(list, StreamOptions());
  QString error;
  EXPECT_EQ(WriteReportPdf(stream, ComposeOptions(), pdf(), &error), TExportResult::Failed);
  // The exception does not leave WriteReportPdf; its text becomes the error message.
  EXPECT_EQ(error, "The medium could not be read.");
  EXPECT_EQ(testsupport::readFile(pdf()), "old bytes");
}

TEST_F(ReportPdfTest, UnwritableDestinationFails) {
  const TReportList list = UserListReportList(Shelf(1, ""), true);
  TLineStream stream(list, StreamOptions());
  QString error;
  // The folder "missing" does not exist, and writing the report does not create it.
  EXPECT_EQ(WriteReportPdf(stream, ComposeOptions(), dir.filePath("missing/report.pdf"), &error),
            TExportResult::Failed);
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
