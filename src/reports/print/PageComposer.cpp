#include "reports/print/PageComposer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "reports/print/CellWrap.h"
#include "util/StreamErrors.h"

namespace reports {
namespace {

constexpr double kColumnGap = 10;     // between one column and the next
constexpr double kMeasureSlack = 5;   // added to a column's widest text
constexpr double kMinColumnWidth = 20;
constexpr double kReadableCharacters = 16;  // the least a column is given, when it wants as much
constexpr double kWideColumnShare = 0.4;    // of the page, for one column while others want room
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

// The height of `lines` lines of text.
double LinesHeight(qsizetype lines, const QFontMetricsF& metrics) {
  return metrics.height() + static_cast<double>(std::max<qsizetype>(0, lines - 1)) * metrics.lineSpacing();
}

// The widths of columns that want `wanted` and need at least `least` (no more than
// wanted) when together they may take `room`, at least the sum of `least`. The room left
// over goes to the columns in their order, the report's first columns being the ones its
// reader chose first: first up to `cap` each, so that one long text does not take the
// room of all the others, then up to all they want.
std::vector<double> ShareRoom(const std::vector<double>& wanted, const std::vector<double>& least,
                              double room, double cap) {
  std::vector<double> widths = least;
  double left = room - std::accumulate(least.begin(), least.end(), 0.0);
  for (const bool capped : {true, false})
    for (size_t k = 0; k < widths.size() && left > 0; ++k) {
      const double more = std::min(left, std::max(0.0, (capped ? std::min(wanted[k], cap) : wanted[k]) - widths[k]));
      widths[k] += more;
      left -= more;
    }
  return widths;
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

TPageComposer::TPageComposer(TLineStream& stream, TComposeOptions options)
    : stream_(stream),
      options_(std::move(options)),
      style_(MakeReportStyle(options_.settings)),
      detailMetrics_(style_.bands[rsReportDetails].font),
      headingMetrics_(style_.bands[rsColumnHeaders].font),
      noteMetrics_(style_.bands[rsSectionSummary].font),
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
  const std::vector<TPrintedColumn>& printed = stream_.options().columns;
  std::vector<double> wanted = widths_;
  wanted.resize(printed.size(), 0);
  const bool icons = options_.settings.icons && options_.icon;
  iconSize_ = icons ? std::nearbyint(style_.bands[rsReportDetails].height * 0.8) : 0;
  const double first = icons ? iconSize_ + 8 : 0;
  // Each column gets the width its widest text wants where the page has room; where it
  // has not, columns give up width (their texts wrap), the last ones first, but none goes
  // below a readable width: a column that finds no room even so is left out (and said to
  // be) rather than squeezed to a few letters a line or pushed off the page.
  const double readable = kReadableCharacters * detailMetrics_.averageCharWidth();
  double room = size_.width() - first;
  std::vector<size_t> kept;
  std::vector<double> keptWanted, keptLeast;
  leftOut_.clear();
  for (size_t k = 0; k < printed.size(); ++k) {
    const double least = std::min(wanted[k], std::max(kMinColumnWidth, readable));
    const double gap = kept.empty() ? 0 : kColumnGap;
    if (least + gap > room) {
      leftOut_ << printed[k].caption;
      continue;
    }
    room -= least + gap;
    kept.push_back(k);
    keptWanted.push_back(wanted[k]);
    keptLeast.push_back(least);
  }
  for (double least : keptLeast) room += least;
  const std::vector<double> widths = ShareRoom(keptWanted, keptLeast, room, room * kWideColumnShare);
  columns_.clear();
  double left = first;
  for (size_t i = 0; i < kept.size(); ++i) {
    columns_.push_back({left, widths[i], AlignmentOf(printed[kept[i]].align), static_cast<int>(kept[i])});
    left += widths[i] + kColumnGap;
  }
}

QStringList TPageComposer::CellLines(const QString& text, const TColumn& column,
                                     const QFontMetricsF& metrics) const {
  return WrapCell(text, column.width, metrics);
}

double TPageComposer::CellsHeight(const QStringList& texts, const QFontMetricsF& metrics) const {
  double height = metrics.height();
  for (const TColumn& c : columns_) {
    const QString text = texts.value(c.source);
    if (text.isEmpty() || (!text.contains(u'\n') && metrics.horizontalAdvance(text) <= c.width)) continue;
    height = std::max(height, LinesHeight(CellLines(text, c, metrics).size(), metrics));
  }
  return height;
}

// The extra pixel leaves room for the rule that PaintCells draws under the heading text.
double TPageComposer::HeadingsHeight(const QStringList& texts) const {
  const TBandStyle& band = style_.bands[rsColumnHeaders];
  return std::max<double>(band.height, band.labelTop + CellsHeight(texts, headingMetrics_) + 1);
}

QStringList TPageComposer::NoteLines() const {
  if (leftOut_.isEmpty()) return {};
  const QString note = QStringLiteral("Columns left out for want of room on the page: ") + leftOut_.join(u", ");
  return WrapCell(note, size_.width(), noteMetrics_);
}

double TPageComposer::NoteHeight() const {
  const qsizetype lines = NoteLines().size();
  return lines ? LinesHeight(lines, noteMetrics_) + style_.bands[rsReportDetails].labelTop * 2 : 0;
}

double TPageComposer::BandHeight(int index) const {
  const TReportLine& line = section_.lines[index];
  const TReportSettings& s = options_.settings;
  switch (line.kind) {
    case lkTitle: return s.reportTitle ? style_.bands[rsReportTitle].height : 0;
    case lkCatalogHeading: return style_.bands[rsCatalogHeading].height;
    case lkDiskHeading: return style_.bands[rsDiskHeading].height;
    case lkDiskDetails: return 0;  // printed in the disk heading's band
    case lkFolderHeading: return style_.bands[rsFolderHeading].height;
    case lkColumnHeadings: return NoteHeight() + (s.columnHeadings ? HeadingsHeight(texts_[index]) : 0);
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
  const double top = y + band.labelTop;
  for (const TColumn& c : columns_) {
    const QStringList lines = CellLines(texts.value(c.source), c, metrics);
    const Qt::Alignment align = (headings ? Qt::AlignLeft : c.align) | Qt::AlignTop;
    // A cell cut at the page's foot prints its top lines only, rather than lines that a
    // clip would hide but text extraction still finds.
    for (qsizetype i = 0; i < lines.size(); ++i) {
      const double lineTop = top + i * metrics.lineSpacing();
      if (i > 0 && lineTop + metrics.height() > bottom) break;
      p.drawText(QRectF(c.left, lineTop, c.width, metrics.height()), align | Qt::TextDontClip, lines[i]);
    }
    if (headings) {
      const double under = top + LinesHeight(std::max<qsizetype>(1, lines.size()), metrics);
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
    case lkColumnHeadings: {
      const double note = NoteHeight();
      if (note > 0) {
        const TBandStyle& band = style_.bands[rsSectionSummary];
        FillBand(p, style_.bands[rsReportDetails], y, note);
        p.setFont(band.font);
        p.setPen(band.color);
        const QStringList lines = NoteLines();
        for (qsizetype i = 0; i < lines.size(); ++i)
          p.drawText(QPointF(0, y + style_.bands[rsReportDetails].labelTop + i * noteMetrics_.lineSpacing() +
                                    noteMetrics_.ascent()),
                     lines[i]);
      }
      if (options_.settings.columnHeadings) PaintHeadings(p, texts, y + note, height - note);
      break;
    }
    case lkDetail: {
      const TBandStyle& band = style_.bands[rsReportDetails];
      FillBand(p, band, y, height);
      if (iconSize_ > 0 && line.icon >= 0) {
        const QImage image = options_.icon(line.icon, static_cast<int>(iconSize_));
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
