#pragma once
// The look of a printed report: each section's band (font, colours, height, where its
// labels sit) and the page (paper, orientation, margins), from the report settings.
// Geometry is in report pixels (1/96 inch); a renderer scales them to its device.
#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <array>

#include "reports/ReportGenValues.h"

namespace reports {

constexpr double kReportDpi = 96.0;

struct TBandStyle {
  QFont font;
  QColor color;       // the font's colour
  QColor background;  // the section colour
  int height = 0;
  int labelTop = 0;
};

struct TReportStyle {
  std::array<TBandStyle, rsSectionCount> bands;
  QFont diskDetailsFont;  // the disk heading's font, plain, at 5/9 of its size
  int summaryLineTop = 0;
};

// A stored colour (0x00BBGGRR) as a QColor.
QColor ReportColor(int32_t bgr);
// The character height in report pixels of a font of `points`.
int FontPixelHeight(int points);
// The disk details line's size for a disk heading of `points`: 5/9 rounded (halves to
// even), at least 6.
int DiskDetailsPointSize(int points);
TReportStyle MakeReportStyle(const TReportSettings& settings);

// The report paper-size code (1-67) of a paper; 0 when reports offer no such paper.
uint8_t ReportPaperCode(const QPageSize& paper);

// The page of a report: the settings' paper (for code 0 `fallback`'s paper and, when
// `keepOrientation`, its orientation) and margins in the settings' units.
QPageLayout ReportPageLayout(const TReportSettings& settings, const QPageLayout& fallback,
                             bool keepOrientation = false);

}  // namespace reports
