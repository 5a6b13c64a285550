#pragma once
// Lays the line stream out on pages and paints them one at a time, so a report of any
// length holds one section and one page. The bands follow each other down the page in the
// stream's order; a heading starts a new page rather than stand alone at a page's foot
// (it goes with the column headings, the first row and, for a one-row section, the
// summary), the last row goes with the summary, and a page that a section's rows run onto
// repeats the column headings. A group taller than a page is split and a row taller than
// a page is cut at the page's foot, so every page makes progress. Columns are as wide as
// their texts up to what the page has room for; longer texts wrap, whole, and columns
// that find no room are left out with a note, never clipped.
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <functional>

#include "reports/LineStream.h"
#include "reports/print/ReportStyle.h"

namespace reports {

struct TComposeOptions {
  TReportSettings settings;
  QString dateText;  // the page header's date and time
  QPageLayout page;
  // The picture of an icon of the program's icon table at `size` pixels; without it the
  // rows have no icons.
  std::function<QImage(int icon, int size)> icon;
  std::function<bool()> cancelled;  // asked before each row
};

// A report's layout options from its settings: their page (for "Default" paper
// `fallback`'s paper and, when `keepOrientation`, its orientation) and `dateText` in the
// page header.
TComposeOptions MakeComposeOptions(const TReportSettings& settings, const QString& dateText,
                                   const QPageLayout& fallback, bool keepOrientation = false);

class TPageComposer {
 public:
  TPageComposer(TLineStream& stream, TComposeOptions options);

  // Paints the next page in report pixels with (0, 0) at the printable area's top left;
  // false (nothing painted) when every page has been painted.
  bool NextPage(QPainter& painter);
  bool HasMorePages();
  int PageCount() const { return page_; }
  bool Cancelled() const { return cancelled_; }
  // Why the report ended early when a chain it reached could not be read; empty otherwise.
  const QString& Error() const { return error_; }
  // The printable area in report pixels.
  QSizeF PageSize() const { return size_; }
  const TLineStream& Stream() const { return stream_; }
  const QPageLayout& Page() const { return options_.page; }

 private:
  struct TColumn {
    double left = 0, width = 0;
    Qt::Alignment align = Qt::AlignLeft;
    int source = 0;  // the printed column (index into a line's texts)
  };

  bool EnsureSection();
  // Widens the columns to the column headings and rows of the part in hand (from nothing
  // when `fresh`).
  void MeasureColumns(bool fresh);
  void PlaceColumns();
  double HeadingsHeight(const QStringList& texts) const;
  QStringList CellLines(const QString& text, const TColumn& column, const QFontMetricsF& metrics) const;
  // The note above a section's column headings that names the columns left out.
  QStringList NoteLines() const;
  double NoteHeight() const;
  int GroupEnd(int from) const;
  double BandHeight(int index) const;
  double CellsHeight(const QStringList& texts, const QFontMetricsF& metrics) const;
  void PaintBand(QPainter& p, int index, double y, double height);
  void PaintHeadings(QPainter& p, const QStringList& texts, double y, double height);
  void PaintCells(QPainter& p, const QStringList& texts, const TBandStyle& band, double y,
                  double bottom, bool headings);
  void PaintPageHeader(QPainter& p);
  void PaintPageFooter(QPainter& p);
  void FillBand(QPainter& p, const TBandStyle& band, double y, double height);

  TLineStream& stream_;
  TComposeOptions options_;
  TReportStyle style_;
  QFontMetricsF detailMetrics_, headingMetrics_, noteMetrics_;
  QSizeF size_;
  TReportSection section_;
  std::vector<QStringList> texts_;  // the section's (or part's) texts by line, as painted
  int line_ = 0;
  QStringList headings_;        // the current section's column headings
  bool headingsShown_ = false;  // printed once: pages its rows run onto repeat them
  std::vector<double> widths_;  // the current section's columns, as measured
  std::vector<TColumn> columns_;  // the columns that fit on the page, left to right
  QStringList leftOut_;           // the captions of those that do not
  double iconSize_ = 0;
  int page_ = 0;
  bool ended_ = false;
  bool cancelled_ = false;
  QString error_;
};

}  // namespace reports
