#include "reports/print/ReportStyle.h"

#include <QRectF>
#include <cmath>

#include "settings/FontData.h"

namespace reports {
namespace {

// Band height and label top as multiples of the section font's character height.
struct TBandGeometry {
  double height, labelTop;
};
// Indexed by section number, so the rows must keep the order of the section constants.
constexpr std::array<TBandGeometry, rsSectionCount> kGeometry = {{
    {1.3, 0},      // page header
    {2, 0.65},     // report title
    {1.5, 0.2},    // catalog heading
    {2.5, 0.2},    // disk heading
    {1.5, 0.25},   // folder heading
    {1.7, 0.3},    // column headings
    {1.35, 0.17},  // detail rows
    {2.3, 0.8},    // section summary (its line at 0.35)
    {1.3, 0.2},    // page footer
}};

QFont MakeFont(const QString& name, int points, uint8_t style) {
  QFont font(name);
  // No ligatures or other shaping that puts one glyph for several letters: a reader
  // searching the PDF for "file028" must find it, not "\uFB01le028" (DejaVu, the font a
  // fresh machine has, sets "fi" as one glyph). Scripts that need shaping still get it.
  font.setStyleStrategy(QFont::PreferNoShaping);
  font.setPixelSize(FontPixelHeight(points));
  font.setBold(style & settings::fsBold);
  font.setItalic(style & settings::fsItalic);
  font.setUnderline(style & settings::fsUnderline);
  font.setStrikeOut(style & settings::fsStrikeOut);
  return font;
}

}  // namespace

// Red is in the lowest byte: 0xFF8040 gives red 64, green 128 and blue 255. Bits above the lower
// 24 are ignored.
QColor ReportColor(int32_t bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int FontPixelHeight(int points) {
  return std::max(1, static_cast<int>(std::lround(points * kReportDpi / 72.0)));
}

int DiskDetailsPointSize(int points) {
  // Five ninths of the heading's size, but at least 6: 18 gives 10, while 9 would give 5 and is
  // raised to 6.
  return std::max(6, static_cast<int>(std::nearbyint(points * 5.0 / 9.0)));
}

TReportStyle MakeReportStyle(const TReportSettings& settings) {
  TReportStyle style;
  for (int s = 0; s < rsSectionCount; ++s) {
    const TReportFont& f = settings.fonts[s];
    TBandStyle& band = style.bands[s];
    band.font = MakeFont(f.name, f.size, f.style);
    band.color = ReportColor(f.color);
    band.background = ReportColor(settings.colors[s]);
    const int h = FontPixelHeight(f.size);
    // Fractions are dropped: a detail font 16 pixels high gives a band of 21 (21.6) and a label
    // top of 2 (2.72).
    band.height = static_cast<int>(h * kGeometry[s].height);
    band.labelTop = static_cast<int>(h * kGeometry[s].labelTop);
  }
  const TReportFont& disk = settings.fonts[rsDiskHeading];
  style.diskDetailsFont = MakeFont(disk.name, DiskDetailsPointSize(disk.size), 0);
  style.summaryLineTop =
      static_cast<int>(FontPixelHeight(settings.fonts[rsSectionSummary].size) * 0.35);
  return style;
}

// Reverse lookup: tries each code in turn and returns the first that maps to the same Qt paper, or
// 0 when none does.
uint8_t ReportPaperCode(const QPageSize& paper) {
  if (!paper.isValid() || paper.id() == QPageSize::Custom) return 0;
  for (int code = 1; code <= kLastPaperCode; ++code)
    if (QPageSize::id(ReportPaperNumber(static_cast<uint8_t>(code))) == paper.id()) return static_cast<uint8_t>(code);
  return 0;
}

QPageLayout ReportPageLayout(const TReportSettings& settings, const QPageLayout& fallback,
                             bool keepOrientation) {
  QPageSize size = fallback.pageSize();
  // A code without a paper number, or with one Qt does not know, keeps the fallback's paper.
  if (const int number = ReportPaperNumber(settings.paperSize)) {
    const QPageSize::PageSizeId id = QPageSize::id(number);
    if (id != QPageSize::Custom) size = QPageSize(id);
  }
  const bool printerOrientation = keepOrientation && settings.paperSize == 0;
  const QPageLayout::Orientation orientation =
      printerOrientation ? fallback.orientation()
                         : settings.portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
  QPageLayout::Unit unit = QPageLayout::Millimeter;
  double scale = 1;
  if (settings.units == ruInches) {
    unit = QPageLayout::Inch;
  } else if (settings.units == ruPixels) {
    unit = QPageLayout::Point;
    // Qt layouts have no pixel unit, so pixel margins become points: kReportDpi pixels make 72
    // points.
    scale = 72.0 / kReportDpi;
  }
  const QMarginsF margins(std::max(0.0, settings.leftMargin * scale),
                          std::max(0.0, settings.topMargin * scale),
                          std::max(0.0, settings.rightMargin * scale),
                          std::max(0.0, settings.bottomMargin * scale));
  QPageLayout layout(size, orientation, margins, unit);
  // Margins larger than the paper are cut back rather than refused.
  if (!layout.isValid() || layout.paintRect(unit).width() <= 0 ||
      layout.paintRect(unit).height() <= 0)
    layout.setMargins(QMarginsF());
  return layout;
}

}  // namespace reports
