// Band geometry, the disk details size, colours and the page from the report settings.
#include "reports/forms/PrintFixture.h"

using namespace reports;

namespace {

// Checks the arithmetic between the report settings and the printed page: font sizes, band
// heights, colours, margins and paper. Nothing is rendered; each test compares computed values
// with numbers worked out by hand. ReportPageLayout combines the settings with a given page
// layout, and the later tests show which of the two decides.
TEST(ReportStyle, DiskDetailsSizeIsFiveNinthsHalvesToEvenAtLeastSix) {
  // 16 x 5 / 9 = 8.89 gives 9 and 14 gives 7.78, so 8; 9 would give 5 and is raised to the minimum
  // of 6.
  const std::pair<int, int> cases[] = {{16, 9}, {9, 6}, {14, 8}, {18, 10}, {27, 15}, {36, 20}, {8, 6}};
  for (const auto& [heading, details] : cases) EXPECT_EQ(DiskDetailsPointSize(heading), details) << heading;
}

TEST(ReportStyle, FreshLayoutBandsAndColours) {
  // These tests have no fixture, and the style creates fonts, which need the application object.
  printtest::EnsureApplication();
  const TReportStyle style = MakeReportStyle(TReportSettings{});
  // h: 8 pt = 11 px, 22 pt = 29 px, 16 pt = 21 px, 9 pt = 12 px.
  EXPECT_EQ(style.bands[rsPageHeader].height, 14);       // 11 x 1.3
  EXPECT_EQ(style.bands[rsReportTitle].height, 58);      // 29 x 2
  EXPECT_EQ(style.bands[rsReportTitle].labelTop, 18);    // 29 x 0.65
  EXPECT_EQ(style.bands[rsCatalogHeading].height, 31);   // 21 x 1.5
  EXPECT_EQ(style.bands[rsReportDetails].height, 16);    // 12 x 1.35
  EXPECT_EQ(style.bands[rsReportDetails].labelTop, 2);   // 12 x 0.17
  EXPECT_EQ(style.bands[rsSectionSummary].height, 27);   // 12 x 2.3
  EXPECT_EQ(style.summaryLineTop, 4);                    // 12 x 0.35
  EXPECT_EQ(style.bands[rsCatalogHeading].background, QColor(Qt::yellow));
  EXPECT_EQ(style.bands[rsReportDetails].background, QColor(Qt::white));
  EXPECT_TRUE(style.bands[rsReportTitle].font.bold());
  EXPECT_FALSE(style.diskDetailsFont.bold());
  // A heading of 14 points gives details of 8 points, which are 11 px.
  EXPECT_EQ(style.diskDetailsFont.pixelSize(), FontPixelHeight(DiskDetailsPointSize(14)));
  EXPECT_EQ(ReportColor(0x0000FF), QColor(255, 0, 0));  // stored as 0x00BBGGRR
}

TEST(ReportStyle, MarginsInTheStoredUnits) {
  struct Case {
    TReportUnits units;
    // 10 mm are 10 / 25.4 x 72 = 28.35 points; pixels count 96 to the inch.
    double margin, points;
  } cases[] = {{ruMillimetres, 10, 28.35}, {ruInches, 1, 72}, {ruPixels, 96, 72}};
  const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
  for (const Case& c : cases) {
    TReportSettings s;
    s.units = c.units;
    s.leftMargin = s.topMargin = s.rightMargin = s.bottomMargin = c.margin;
    const QMarginsF m = ReportPageLayout(s, a4).margins(QPageLayout::Point);
    EXPECT_NEAR(m.left(), c.points, 0.5) << int(c.units);
    EXPECT_NEAR(m.bottom(), c.points, 0.5) << int(c.units);
  }
  // Margins that leave no paper are dropped rather than give an empty page.
  TReportSettings s;
  // Together 400 mm, more than even the long side of A4 (297 mm).
  s.leftMargin = s.rightMargin = 200;
  EXPECT_GT(ReportPageLayout(s, a4).paintRect(QPageLayout::Point).width(), 500);
}

TEST(ReportStyle, PrinterPaperKeepsItsOrientationOnlyForTheDefaultPaper) {
  const QPageLayout letterLandscape(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF());
  TReportSettings s;
  // The settings ask for portrait, but with the default paper the printer's landscape wins;
  // choosing A4 below makes the setting count again.
  s.portrait = true;
  EXPECT_EQ(ReportPageLayout(s, letterLandscape, true).orientation(), QPageLayout::Landscape);
  EXPECT_EQ(ReportPageLayout(s, letterLandscape, true).pageSize().id(), QPageSize::Letter);
  s.paperSize = 9;
  EXPECT_EQ(ReportPageLayout(s, letterLandscape, true).orientation(), QPageLayout::Portrait);
  EXPECT_EQ(ReportPageLayout(s, letterLandscape, true).pageSize().id(), QPageSize::A4);
}


TEST(ReportStyle, PrinterPapersThatReportsOffer) {
  // Papers without a code give 0, the value that also selects the printer's own paper.
  const std::pair<QPageSize, int> cases[] = {
      {QPageSize(QPageSize::Letter), 1},
      {QPageSize(QPageSize::A4), 9},
      {QPageSize(QPageSize::A3), 8},
      {QPageSize(QPageSize::Envelope10), 20},
      {QPageSize(QSizeF(123, 45), QPageSize::Millimeter), 0},  // a paper of the printer's own
      {QPageSize(), 0},
  };
  for (const auto& [paper, code] : cases) EXPECT_EQ(ReportPaperCode(paper), code) << paper.name().toStdString();
}

}  // namespace
