/*
 * Turns the section stream into painted pages, one for each NextPage call. EnsureSection fetches a
 * part, keeps its texts beside its lines and has the columns measured and placed; NextPage then
 * takes lines from line_ onwards in groups, asks BandHeight for the room they need and paints
 * those that fit. The part in hand, line_ and the kept headings carry over between pages, so pages
 * come strictly in order. Heights are measured apart from the painting, so a change to one must be
 * matched in the other.
 */
#include "reports/print/PageComposer.h"

#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "util/StreamErrors.h"

namespace reports {
namespace {

constexpr double kColumnGap = 10;     // between one column and the next
constexpr double kMeasureSlack = 5;   // added to a column's widest text
constexpr double kMinColumnWidth = 20;
constexpr double kUnbounded = 1e7;
const QColor kWhite(Qt::white);

Qt::Alignment AlignmentOf(TColumnAlign align) {
  switch (align) {
    case caRight: return Qt::AlignRight;
    case caCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

// A cell's widest line: multi-line cells are measured line by line.
double TextWidth(const QString& text, const QFontMetricsF& metrics) {
  if (!text.contains(u'\n')) return metrics.horizontalAdvance(text);
  double widest = 0;
  for (const QString& part : text.split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(part));
  return widest;
}

// Texts keep their line breaks as LF only, so that Qt breaks each line once.
QStringList NormalisedTexts(const TReportSection& section, const TReportLine& line) {
  QStringList texts = section.Texts(line);
  // CRLF is replaced before a lone CR; in the other order each pair would become two LFs and one
  // break would count as two.
  for (QString& text : texts)
    if (text.contains(u'\r')) text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  return texts;
}

// The widest column width w at which the columns fit in `room` when every column wider
// than w is cut to w.
double FitCap(std::vector<double> widths, double room) {
  // Narrow columns pass on what they leave of an equal share. Widths 50, 100 and 400 in a room of
  // 300 get shares of 100, then 250 / 2 = 125, then 150; 400 is the first to reach its share, so
  // the cap is 150 and the columns take 50 + 100 + 150 = 300.
  std::sort(widths.begin(), widths.end());
  double used = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    const double remaining = static_cast<double>(widths.size() - i);
    const double cap = (room - used) / remaining;
    if (widths[i] >= cap) return std::max(kMinColumnWidth, cap);
    used += widths[i];
  }
  return widths.empty() ? room : widths.back();
}

// The lines of a text that end above `bottom`: a cell cut at the page's foot prints its
// top lines only, rather than lines that a clip would hide but text extraction still finds.
void PaintLinesAbove(QPainter& p, const QRectF& box, Qt::Alignment align, const QString& text,
                     const QFont& font, double bottom) {
  QTextOption option(align);
  option.setWrapMode(QTextOption::WordWrap);
  double top = box.top();
  for (const QString& paragraph : text.split(u'\n')) {
    QTextLayout layout(paragraph, font);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    int fit = 0;
    bool full = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(box.width());
      if (top + y + line.height() > bottom) {
        full = true;
        break;
      }
      line.setPosition(QPointF(0, y));
      y += line.height();
      ++fit;
    }
    layout.endLayout();
    for (int i = 0; i < fit; ++i) layout.lineAt(i).draw(&p, QPointF(box.left(), top));
    top += y;
    if (full) return;
  }
}

}  // namespace

TComposeOptions MakeComposeOptions(const TReportSettings& settings, const QString& dateText,
                                   const QPageLayout& fallback, bool keepOrientation) {
  TComposeOptions options;
  options.settings = settings;
  options.dateText = dateText;
  options.page = ReportPageLayout(settings, fallback, keepOrientation);
  return options;
}

// The initialisers rely on the order of the member declarations: options_, then style_, then the
// metrics. The paint area comes in points, so 72 of them become kReportDpi report pixels.
TPageComposer::TPageComposer(TLineStream& stream, TComposeOptions options)
    : stream_(stream),
      options_(std::move(options)),
      style_(MakeReportStyle(options_.settings)),
      detailMetrics_(style_.bands[rsReportDetails].font),
      headingMetrics_(style_.bands[rsColumnHeaders].font),
      size_(options_.page.paintRect(QPageLayout::Point).size() * (kReportDpi / 72.0)) {}

// The first page is due even for a report without sections. Later, ended_ is tested first because
// a run cancelled between rows still has lines in hand, for which EnsureSection would return true.
bool TPageComposer::HasMorePages() { return page_ == 0 || (!ended_ && EnsureSection()); }

// Returns true with line_ at a line still to be painted. It loops because a part may be empty or
// only for measuring; while lines remain in hand, calling it again changes nothing.
bool TPageComposer::EnsureSection() {
  while (line_ >= static_cast<int>(section_.lines.size())) {
    if (ended_) return false;
    if (options_.cancelled && options_.cancelled()) {
      cancelled_ = ended_ = true;
      return false;
    }
    try {
      if (!stream_.NextSection(section_)) {
        ended_ = true;
        return false;
      }
    } catch (const EStreamError& e) {
      // The pages made so far stay; the report ends as if cancelled, and says why.
      error_ = e.message();
      cancelled_ = ended_ = true;
      return false;
    }
    texts_.clear();
    for (const TReportLine& line : section_.lines)
      texts_.push_back(NormalisedTexts(section_, line));
    line_ = 0;
    // A long section's parts come twice: measured first, then painted.
    if (section_.pass != spWrite) MeasureColumns(section_.opens);
    if (section_.pass == spMeasure) {
      section_.Clear();
      texts_.clear();
      continue;
    }
    // Columns are placed once for each section, after its measuring, so all its pages line up.
    // Clearing headingsShown_ keeps the previous section's headings off pages that start in this
    // one.
    if (section_.opens) {
      headingsShown_ = false;
      PlaceColumns();
    }
  }
  return true;
}

// Later parts only widen what earlier ones measured, so a long section ends with one set of
// widths. Titles, other headings and summaries do not lie in columns and are left out.
void TPageComposer::MeasureColumns(bool fresh) {
  const size_t count = stream_.options().columns.size();
  if (fresh) widths_.assign(count, 0);
  for (size_t i = 0; i < section_.lines.size(); ++i) {
    const TReportLine& line = section_.lines[i];
    if (line.kind != lkDetail && line.kind != lkColumnHeadings) continue;
    const QFontMetricsF& metrics = line.kind == lkDetail ? detailMetrics_ : headingMetrics_;
    const QStringList& texts = texts_[i];
    for (size_t k = 0; k < count && k < static_cast<size_t>(texts.size()); ++k)
      widths_[k] = std::max(widths_[k], TextWidth(texts[k], metrics) + kMeasureSlack);
  }
}

void TPageComposer::PlaceColumns() {
  const size_t count = stream_.options().columns.size();
  std::vector<double> widths = widths_;
  widths.resize(count, 0);
  const bool icons = options_.settings.icons && options_.icon;
  // An icon size above 0 implies that the icon callback is set, which PaintBand relies on. A row
  // band 20 high gives an icon of 16 and a first column at 24.
  iconSize_ = icons ? std::nearbyint(style_.bands[rsReportDetails].height * 0.8) : 0;
  double left = icons ? iconSize_ + 8 : 0;
  // A column wider than the page would push the rest off it: the widest columns give up
  // width (their texts wrap) until every column fits.
  const double room = size_.width() - left - kColumnGap * std::max<double>(0, count - 1.0);
  double total = 0;
  for (double w : widths) total += w;
  if (total > room) {
    const double cap = FitCap(widths, room);
    for (double& w : widths) w = std::min(w, cap);
  }
  columns_.assign(count, {});
  for (size_t k = 0; k < count; ++k) {
    columns_[k] = {left, widths[k], AlignmentOf(stream_.options().columns[k].align)};
    left += widths[k] + kColumnGap;
  }
}

// The tallest cell decides, with one text line as the least, so a row of empty cells keeps its
// height.
double TPageComposer::CellsHeight(const QStringList& texts, const QFontMetricsF& metrics) const {
  double height = metrics.height();
  for (size_t k = 0; k < columns_.size() && k < static_cast<size_t>(texts.size()); ++k) {
    const QString& text = texts[k];
    if (text.isEmpty() || (!text.contains(u'\n') && metrics.horizontalAdvance(text) <= columns_[k].width))
      continue;
    const QRectF box = metrics.boundingRect(QRectF(0, 0, columns_[k].width, kUnbounded),
                                            Qt::TextWordWrap, text);
    height = std::max(height, box.height());
  }
  return height;
}

// The extra pixel leaves room for the rule that PaintCells draws under the heading text.
double TPageComposer::HeadingsHeight(const QStringList& texts) const {
  const TBandStyle& band = style_.bands[rsColumnHeaders];
  return std::max<double>(band.height, band.labelTop + CellsHeight(texts, headingMetrics_) + 1);
}

// A height of 0 means the line gets no band: NextPage steps past it. PaintBand compares with this
// value to tell whether its band was cut.
double TPageComposer::BandHeight(int index) const {
  const TReportLine& line = section_.lines[index];
  const TReportSettings& s = options_.settings;
  switch (line.kind) {
    case lkTitle: return s.reportTitle ? style_.bands[rsReportTitle].height : 0;
    case lkCatalogHeading: return style_.bands[rsCatalogHeading].height;
    case lkDiskHeading: return style_.bands[rsDiskHeading].height;
    case lkDiskDetails: return 0;  // printed in the disk heading's band
    case lkFolderHeading: return style_.bands[rsFolderHeading].height;
    case lkColumnHeadings: return s.columnHeadings ? HeadingsHeight(texts_[index]) : 0;
    case lkDetail: {
      const TBandStyle& band = style_.bands[rsReportDetails];
      return std::max<double>(band.height,
                              band.labelTop + CellsHeight(texts_[index], detailMetrics_));
    }
    case lkSummary: return s.sectionSummary ? style_.bands[rsSectionSummary].height : 0;
  }
  return 0;
}

// The lines that go on one page together: from a heading to the first row (with the
// summary when that row is the section's only one), or the last row with the summary.
int TPageComposer::GroupEnd(int from) const {
  // For title, column headings, row, row, summary: from 0 the scan stops at the row at index 2 and
  // takes it, giving 3; from 3 it takes the row and then the summary, giving 5. A section without
  // rows forms one group.
  const int count = static_cast<int>(section_.lines.size());
  int end = from;
  if (section_.lines[from].kind != lkSummary)
    while (end < count && section_.lines[end].kind != lkDetail) ++end;
  if (end < count && section_.lines[end].kind == lkDetail) ++end;
  if (end < count && section_.lines[end].kind == lkSummary) ++end;
  return std::max(end, from + 1);
}

bool TPageComposer::NextPage(QPainter& p) {
  if (!HasMorePages()) return false;
  ++page_;
  const TReportSettings& s = options_.settings;
  double y = 0;
  if (s.pageHeader) {
    PaintPageHeader(p);
    y = style_.bands[rsPageHeader].height;
  }
  const double bottom = size_.height() - (s.pageFooter ? style_.bands[rsPageFooter].height : 0);
  // A part of a long section holds no headings: the section's are kept.
  if (headingsShown_ && s.columnHeadings && EnsureSection() && section_.lines[line_].kind == lkDetail) {
    const double h = HeadingsHeight(headings_);
    p.save();
    PaintHeadings(p, headings_, y, h);
    p.restore();
    y += h;
  }
  // The page header and repeated headings do not set it, so a page's first group is started
  // however tall it is; otherwise a group that fits no page would be put off forever.
  bool placed = false;  // something of the stream is on this page
  while (EnsureSection()) {
    const auto& lines = section_.lines;
    if (lines[line_].kind == lkDetail && options_.cancelled && options_.cancelled()) {
      // Ending here stops further pages though lines remain in hand; this page still gets its
      // footer and counts as painted.
      cancelled_ = ended_ = true;
      break;
    }
    const int end = GroupEnd(line_);
    double need = 0;
    for (int i = line_; i < end; ++i) need += BandHeight(i);
    // With `bottom` at 1000 and y at 960, a heading of 30, column headings of 20 and a row of 15
    // would end at 1025, so the whole group waits for the next page.
    if (placed && y + need > bottom) break;
    // Band by band: a group that does not fit on an empty page is split.
    bool full = false;
    for (int i = line_; i < end; ++i) {
      const double h = BandHeight(i);
      if (placed && h > 0 && y + h > bottom) {
        full = true;
        break;
      }
      if (h > 0) {
        // Only the first band of a page can be cut, as a later one is moved on. y still grows by
        // the full height, so no other band follows a cut one, and its remainder is not continued
        // on the next page.
        PaintBand(p, i, y, std::min(h, bottom - y));
        y += h;
        placed = true;
      }
      if (lines[i].kind == lkColumnHeadings) {
        // Copied, because the next part replaces texts_ while its rows may still need the
        // headings.
        headings_ = texts_[i];
        headingsShown_ = true;
      }
      line_ = i + 1;
    }
    if (full) break;
  }
  if (s.pageFooter) PaintPageFooter(p);
  return true;
}

// Also sets the font and pen for the caller's drawing, so it comes first in a band; callers save
// and restore the painter around it.
void TPageComposer::FillBand(QPainter& p, const TBandStyle& band, double y, double height) {
  if (band.background != kWhite) p.fillRect(QRectF(0, y, size_.width(), height), band.background);
  p.setFont(band.font);
  p.setPen(band.color);
}

void TPageComposer::PaintCells(QPainter& p, const QStringList& texts, const TBandStyle& band,
                               double y, double bottom, bool headings) {
  const QFontMetricsF& metrics = headings ? headingMetrics_ : detailMetrics_;
  for (size_t k = 0; k < columns_.size(); ++k) {
    const TColumn& c = columns_[k];
    const QString text = texts.value(static_cast<int>(k));
    const QRectF box(c.left, y + band.labelTop, c.width, kUnbounded);
    const Qt::Alignment align = headings ? Qt::AlignLeft : c.align;
    if (y + band.labelTop + metrics.boundingRect(box, Qt::TextWordWrap, text).height() > bottom)
      PaintLinesAbove(p, box, align, text, band.font, bottom);
    else
      p.drawText(box, align | Qt::AlignTop | Qt::TextWordWrap, text);
    if (headings) {
      // Each rule follows its own column's text, so a wrapped heading has it lower; a blank
      // heading is measured as a space to put its rule one line down.
      const double under = y + band.labelTop +
                           metrics.boundingRect(box, Qt::TextWordWrap, text.isEmpty() ? " " : text).height();
      p.drawLine(QLineF(c.left, under, c.left + c.width, under));
    }
  }
}

void TPageComposer::PaintHeadings(QPainter& p, const QStringList& texts, double y, double height) {
  const TBandStyle& band = style_.bands[rsColumnHeaders];
  FillBand(p, band, y, height);
  PaintCells(p, texts, band, y, y + height, true);
}

void TPageComposer::PaintBand(QPainter& p, int index, double y, double height) {
  const TReportLine& line = section_.lines[index];
  const double width = size_.width();
  const QStringList& texts = texts_[index];
  const bool cut = height < BandHeight(index);
  p.save();
  if (cut) p.setClipRect(QRectF(0, y, width, height));
  auto centred = [&](const QString& text, double top) {
    p.drawText(QRectF(0, y + top, width, kUnbounded), Qt::AlignHCenter | Qt::AlignTop, text);
  };
  switch (line.kind) {
    case lkTitle: {
      const TBandStyle& band = style_.bands[rsReportTitle];
      FillBand(p, band, y, height);
      centred(ReportTitleText(texts.value(0)), band.labelTop);
      break;
    }
    case lkCatalogHeading: {
      const TBandStyle& band = style_.bands[rsCatalogHeading];
      FillBand(p, band, y, height);
      centred(QStringLiteral("Catalog: ") + texts.value(0), band.labelTop);
      break;
    }
    case lkDiskHeading: {
      const TBandStyle& band = style_.bands[rsDiskHeading];
      FillBand(p, band, y, height);
      centred(texts.value(0), band.labelTop);
      const auto& lines = section_.lines;
      // The details are painted here, one heading line lower, because their own band height is 0
      // and NextPage never passes them to PaintBand.
      if (index + 1 < static_cast<int>(lines.size()) && lines[index + 1].kind == lkDiskDetails) {
        p.setFont(style_.diskDetailsFont);
        centred(texts_[index + 1].value(0), band.labelTop + QFontMetricsF(band.font).height());
      }
      break;
    }
    case lkFolderHeading: {
      const TBandStyle& band = style_.bands[rsFolderHeading];
      FillBand(p, band, y, height);
      p.drawText(QRectF(0, y + band.labelTop, width, kUnbounded), Qt::AlignLeft | Qt::AlignTop,
                 QStringLiteral("Folder: ") + texts.value(0));
      break;
    }
    case lkColumnHeadings:
      PaintHeadings(p, texts, y, height);
      break;
    case lkDetail: {
      const TBandStyle& band = style_.bands[rsReportDetails];
      FillBand(p, band, y, height);
      if (iconSize_ > 0 && line.icon >= 0) {
        const QImage image = options_.icon(line.icon, static_cast<int>(iconSize_));
        // Centred in the style's band height, not the wrapped row's, so the icon stays near the
        // first line: a band of 20 and an icon of 16 put it 2 down.
        const double top = y + (band.height - iconSize_) / 2;
        if (!image.isNull()) p.drawImage(QRectF(0, top, iconSize_, iconSize_), image);
      }
      PaintCells(p, texts, band, y, y + height, false);
      break;
    }
    case lkSummary: {
      const TBandStyle& band = style_.bands[rsSectionSummary];
      FillBand(p, band, y, height);
      p.setPen(QPen(band.color, 2));
      p.drawLine(QLineF(0, y + style_.summaryLineTop, width, y + style_.summaryLineTop));
      p.setPen(band.color);
      p.drawText(QRectF(0, y + band.labelTop, width, kUnbounded), Qt::AlignLeft | Qt::AlignTop,
                 SummaryText(section_.totals, stream_.options().formattedSizes));
      break;
    }
    case lkDiskDetails: break;
  }
  p.restore();
}

void TPageComposer::PaintPageHeader(QPainter& p) {
  const TBandStyle& band = style_.bands[rsPageHeader];
  const QRectF box(0, 0, size_.width(), band.height);
  p.save();
  FillBand(p, band, 0, band.height);
  p.drawText(box, Qt::AlignLeft | Qt::AlignTop, kReportProgramName);
  p.drawText(box, Qt::AlignRight | Qt::AlignTop, options_.dateText);
  p.drawLine(QLineF(0, band.height - 1, size_.width(), band.height - 1));
  p.restore();
}

void TPageComposer::PaintPageFooter(QPainter& p) {
  const TBandStyle& band = style_.bands[rsPageFooter];
  const double top = size_.height() - band.height;
  p.save();
  FillBand(p, band, top, band.height);
  p.drawLine(QLineF(0, top, size_.width(), top));
  // page_ was raised at the start of NextPage, so the first footer reads Page 1.
  p.drawText(QRectF(0, top + band.labelTop, size_.width(), band.height), Qt::AlignHCenter | Qt::AlignTop,
             QStringLiteral("Page %1").arg(page_));
  p.restore();
}

}  // namespace reports
