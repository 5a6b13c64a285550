#pragma once
// The logical line stream of a report: one stream, two renderers (the printed layout and
// the text export). A producer walks a TReportList in report order (sorted by source when
// asked) and hands out one section at a time, a long one in parts, so a renderer holds at
// most one section or part.
//
// How a renderer consumes it:
//   TLineStream stream(list, options);
//   stream.SortBySource(halt);                 // only when options.sort
//   TReportSection section;
//   while (!cancelled && stream.NextSection(section)) {
//     if (section.pass == spMeasure) { widen the columns to its lines; continue; }
//     if (section.pass == spWhole) measure its lines;
//     for (const TReportLine& line : section.lines) switch (line.kind) { ... }
//   }
// A section's lines come in this order: the title (first section only), headings
// (catalog; disk with its details line right after it; folder), the column headings,
// the detail rows, and the summary line last; a long section's headings are in its first
// part, its summary line in its last. A line's texts live in the section's one buffer
// (section.Utf8(line, k), section.Text(line, k)), not in strings of their own. Column
// widths are measured per section over its column headings and detail rows (of every
// part). The summary line carries no text: the renderer asks SummaryText(section.totals)
// when it draws it. stream.Done() / stream.Count() give the progress in items drawn.
#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <functional>
#include <vector>

#include "model/Model.h"
#include "reports/ReportList.h"
#include "util/Version.h"

namespace reports {

// Texts both renderers print: the program's name in the header and the title of a report
// whose title was left empty.
inline const QString kReportProgramName = QStringLiteral("Ondrak ") + QLatin1String(util::kProgramVersion);
inline const QString kDefaultReportTitle = QStringLiteral("Ondrak report");
// The title a renderer prints for `title` as typed.
inline QString ReportTitleText(const QString& title) {
  return title.isEmpty() ? kDefaultReportTitle : title;
}

enum TLineKind : uint8_t {
  lkDetail = 0,          // texts: one cell per printed column (may hold line breaks); icon
  lkColumnHeadings = 1,  // texts: the printed columns' captions
  lkTitle = 2,           // texts[0]: the report title
  lkSummary = 3,         // no texts: SummaryText(section.totals)
  lkCatalogHeading = 4,  // texts[0]: catalog name
  lkDiskHeading = 5,     // texts[0]: disk name; always followed by lkDiskDetails
  lkFolderHeading = 6,   // texts[0]: path of the folder within its disk
  lkDiskDetails = 11,    // texts[0]: "Type: ..., total ... (free ...)"
};

struct TReportLine {
  qsizetype at = 0;   // where its texts start in the section's buffer
  int icon = -1;  // detail rows: the row's icon index in the program's icon table, -1 none
  int textCount = 0;
  int firstText = 0;  // its first text's place in the section's table of text ends
  TLineKind kind = lkDetail;
  bool breaks = false;  // a text of the line holds a CR or LF
  bool ascii = true;    // every text of the line is ASCII: its characters are its bytes
};

// What a section's summary counts: disks, folders and files with their sizes
// (bytes x 10000, as every summed size).
struct TSectionTotals {
  int64_t disks = 0, folders = 0, files = 0;
  ScaledBytes diskSize = 0, folderSize = 0, fileSize = 0;
  bool operator==(const TSectionTotals&) const = default;
};

// "Total of 2 disks (1.5 GB), 3 files (10 kB)": the summary text of a section.
// Sizes as the file list's size column shows them (formatted, or whole bytes).
QString SummaryText(const TSectionTotals& totals, bool formattedSizes = true);
// "Type: Hard disk, total 1.5 GB (free 200 MB)": the details line of a disk heading.
QString DiskDetailsText(const TDiskRec* disk, bool formattedSizes = true);

// How a section comes out of the stream: whole, or, when it has more rows than
// TStreamOptions::partRows, in parts of at most that many rows, twice over: every part
// first to be measured (a renderer takes the column widths from it and draws nothing),
// then every part again to be drawn. So a renderer holds one part of a long section, never
// the whole of it.
enum TSectionPass : uint8_t { spWhole, spMeasure, spWrite };

// One section of the stream (or a part of one). Its texts are kept back to back in one
// UTF-8 buffer: a report of many rows costs a few bytes per cell beyond its text, not a
// string per cell.
class TReportSection {
 public:
  std::vector<TReportLine> lines;
  TSectionTotals totals;  // whole sections and the last part: what the summary line counts
  TSectionPass pass = spWhole;
  bool opens = true;  // the part that begins its pass: it holds the section's headings

  void Clear();
  // Room for `more` lines with `texts` texts in all.
  void Reserve(size_t more, size_t texts);
  // Adds a line; its texts follow with AddText or AddUtf8. A line's `breaks` and `ascii`
  // are set when the next line is added, or by Finish for the last one.
  void AddLine(TLineKind kind, int icon = -1);
  void Finish();
  void AddText(QStringView text);
  // Adds the text that write(QByteArray& utf8) appends to the buffer it is handed (it may
  // drop what it appended from where it started, never anything before).
  template <typename Write>
  void AddUtf8(Write write) {
    write(buffer_);
    EndText();
  }

  // The k-th text of a line; empty past its last.
  QByteArrayView Utf8(const TReportLine& line, int k) const {
    if (k < 0 || k >= line.textCount) return {};
    const uint32_t start = k > 0 ? ends_[line.firstText + k - 1] : 0;
    return QByteArrayView(buffer_.constData() + line.at + start, ends_[line.firstText + k] - start);
  }
  QString Text(const TReportLine& line, int k) const { return QString::fromUtf8(Utf8(line, k)); }
  QStringList Texts(const TReportLine& line) const;
  // The bytes of all the texts of a line.
  qsizetype LineBytes(const TReportLine& line) const {
    return line.textCount > 0 ? ends_[line.firstText + line.textCount - 1] : 0;
  }

 private:
  // Ends the text of the last line that was appended to the buffer.
  void EndText() {
    TReportLine& line = lines.back();
    ends_.push_back(static_cast<uint32_t>(buffer_.size() - line.at));
    ++line.textCount;
  }
  // Sets a line's `breaks` and `ascii` from its texts.
  void Seal(TReportLine& line) const;

  QByteArray buffer_;  // the section's texts back to back; it keeps its room when cleared
  std::vector<uint32_t> ends_;  // where each text ends, counted from its line's start
  QStringEncoder encoder_{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
};

// A printed column: a column of the source list with the caption and alignment the
// renderers use.
struct TPrintedColumn {
  int column = 0;  // 0-based index into TReportList::columns
  QString caption;
  TColumnAlign align = caLeft;
};

struct TStreamOptions {
  QString title;  // as typed; renderers put their own text in place of an empty one
  std::vector<TPrintedColumn> columns;
  bool sort = false;  // sorting by source; headings are only emitted while sorting
  bool catalogHeadings = true;
  bool diskHeadings = true;
  bool folderHeadings = false;
  bool formattedSizes = true;  // sizes in heading and summary texts
  int partRows = 4096;         // the most rows of a section handed out at once
};

class TLineStream {
 public:
  // `list` must outlive the stream. A leading ".." entry of the file list is left out.
  TLineStream(const TReportList& list, TStreamOptions options);

  // Puts the rows in report order (disks in catalog/disk name order, then folder path,
  // folders before files, else list order). `halt` is asked now and then; when it returns
  // true the sort stops and the rows stay partly sorted (false is returned).
  bool SortBySource(const std::function<bool()>& halt = {});

  // The next section or part of one; false when every row has been handed out.
  bool NextSection(TReportSection& section);

  int Count() const { return static_cast<int>(rows_.size()); }
  // Rows handed out to be drawn.
  int Done() const { return pass_ == spMeasure ? start_.next : next_; }
  const TStreamOptions& options() const { return options_; }

 private:
  struct Place;
  // A row's record without reading a chain: nullptr for an entry still on file. `chain`
  // is the node whose chain holds a file entry, nullptr for other rows.
  TItemHeader* Peek(int row, DBNode*& chain) const;
  DBNode* ContainerOf(int row) const;  // the disk or folder holding the row's item
  Place PlaceOf(int row) const;
  // Adds the rows of the section in progress to `section`, at most options_.partRows of
  // them, after the headings when `opening`. Returns whether the section ended; `any`
  // tells whether a line was added.
  bool FillPart(TReportSection& section, bool opening, bool& any);
  void AddDetailLine(int row, TItemHeader* rec, TReportSection& section) const;
  void Count(int row, TItemHeader* rec, TSectionTotals& totals) const;

  // Where the section in progress began, for its drawing pass after the measuring one.
  struct TSectionStart {
    int next = 0;
    bool titleDone = false;
    DBNode *catalog = nullptr, *disk = nullptr, *folder = nullptr;
  };

  const TReportList& list_;
  TStreamOptions options_;
  std::vector<int> rows_;
  int next_ = 0;
  bool titleDone_ = false;
  DBNode* lastCatalog_ = nullptr;
  DBNode* lastDisk_ = nullptr;
  DBNode* lastFolder_ = nullptr;
  TSectionPass pass_ = spWhole;  // of the long section in progress; spWhole: none is
  bool drawNext_ = false;        // its measuring pass ended: the drawing pass begins next
  TSectionStart start_;
  TSectionTotals totals_;  // of the section in progress
};

}  // namespace reports
