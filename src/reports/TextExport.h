#pragma once
// The report as a plain-text file: the line stream rendered in 80-column framing with
// space-aligned, TAB-delimited or comma-separated columns and LF line ends, or as a CSV
// table that spreadsheet programs read (RFC 4180 quoting and CR LF line ends, UTF-8).
#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <functional>

#include "reports/LineStream.h"
#include "reports/ReportGenValues.h"

namespace reports {

struct TExportOptions {
  TAsciiSep sep = asSpaces;
  bool csv = false;  // a plain table: a row of captions, then one row per item
  bool replaceDelimiter = true;
  QString replacement;  // empty stands for "_"
  // Include marks of the report settings.
  bool title = true;
  bool columnHeadings = true;
  bool summary = true;
  bool formattedSizes = true;
  QString dateTime;  // the header's date and time, as the caller formats it
};

// Export options from the generator's values and the report settings.
TExportOptions ExportOptionsFrom(const TReportGenValues& v, const TReportSettings& s);
// The file name the save dialog proposes for a report titled `title`.
QString ReportFileNameProposal(const QString& title);
// The header's "date, time" in the locale's short formats.
QString ReportDateTime(const QDateTime& when);

enum class TExportResult { Done, Cancelled, Failed };

struct TExportFeedback {
  std::function<bool()> cancelled;             // asked before each row
  std::function<void(int percent)> progress;   // every twentieth row
};

// Renders the whole stream to `out`. Failed: `out` refused a write (its errorString()).
TExportResult WriteReport(TLineStream& stream, const TExportOptions& options, QIODevice& out,
                          const TExportFeedback& feedback = {});

// Writes the report to `fileName` through a temporary file that replaces it only when
// complete; a failure leaves no partial file under that name and sets `error`. A
// cancelled text report is kept with its cancel trailer; a cancelled CSV table is
// dropped (it has no place to say it is incomplete).
TExportResult ExportReportFile(TLineStream& stream, const TExportOptions& options,
                               const QString& fileName, const TExportFeedback& feedback,
                               QString* error);

// Whether a file name asks for the CSV table (it ends in ".csv", without regard to case).
bool IsCsvFileName(const QString& fileName);

}  // namespace reports
