#include "reports/TextExport.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

namespace reports {

namespace {

constexpr int kPageWidth = 80;
constexpr int kRowsPerProgress = 20;
const QString kEndTrailer = QStringLiteral("E N D   O F   R E P O R T");
const QString kCancelTrailer = QStringLiteral("R E P O R T   C A N C E L E D !");

// Widths count characters (code points), not UTF-16 units or bytes.
int Chars(const QString& s) {
  int n = 0;
  for (QChar c : s)
    if (!c.isLowSurrogate()) ++n;
  return n;
}

QString Blanks(int n) { return n > 0 ? QString(n, u' ') : QString(); }

// Appends `n` blanks without making a string for them.
void AppendBlanks(QString& text, int n) {
  static const QString blanks(256, u' ');
  for (; n > 0; n -= 256) text.append(QStringView(blanks).left(std::min(n, 256)));
}

QString Centred(const QString& text) {
  const int n = Chars(text);
  if (n >= kPageWidth) return text;
  const int before = (kPageWidth - n) / 2;
  return Blanks(before) + text + Blanks(kPageWidth - n - before);
}

// Appends `part` padded to `width` characters as its column aligns it.
void AppendAligned(QString& text, const QString& part, int width, TColumnAlign align) {
  const int gap = std::max(0, width - Chars(part));
  const int before = align == caRight ? gap : align == caCenter ? gap / 2 : 0;
  AppendBlanks(text, before);
  text += part;
  AppendBlanks(text, gap - before);
}

// A cell's lines: breaks are CR, LF, CR LF or LF CR.
QStringList CellLines(const QString& text) {
  if (!text.contains(u'\r') && !text.contains(u'\n')) return {text};
  QStringList lines;
  QString current;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r' || c == u'\n') {
      lines << current;
      current.clear();
      if (i + 1 < text.size() && (text[i + 1] == u'\r' || text[i + 1] == u'\n') && text[i + 1] != c) ++i;
    } else {
      current += c;
    }
  }
  lines << current;
  return lines;
}

QString CsvField(const QString& text) {
  static const QRegularExpression special(QStringLiteral("[\",\r\n]"));
  if (!text.contains(special)) return text;
  QString quoted = text;
  quoted.replace(u'"', QStringLiteral("\"\""));
  return u'"' + quoted + u'"';
}

class TReportWriter {
 public:
  TReportWriter(TLineStream& stream, const TExportOptions& o, QIODevice& out,
                const TExportFeedback& feedback)
      : stream_(stream), o_(o), out_(out), feedback_(feedback) {
    delimiter_ = o.sep == asTab ? u'\t' : o.sep == asComma ? u',' : u' ';
    replacement_ = o.replacement.isEmpty() ? QStringLiteral("_") : o.replacement;
    for (const TPrintedColumn& c : stream.options().columns) align_.push_back(c.align);
  }

  TExportResult Run() {
    if (!o_.csv) WriteHeader();
    TReportSection section;
    while (ok_ && !cancelled_ && stream_.NextSection(section)) WriteSection(section);
    if (!o_.csv) WriteTrailer();
    Flush();
    if (!ok_) return TExportResult::Failed;
    return cancelled_ ? TExportResult::Cancelled : TExportResult::Done;
  }

 private:
  void Line(const QString& text) {
    if (!ok_) return;
    buffer_ += text.toUtf8();
    buffer_ += "\r\n";
    if (buffer_.size() >= 65536) Flush();
  }
  void Flush() {
    if (ok_ && !buffer_.isEmpty()) ok_ = out_.write(buffer_) == buffer_.size();
    buffer_.clear();
  }
  QString Rule(char16_t c) const { return QString(kPageWidth, c); }

  void WriteHeader() {
    Line(Rule(u'='));
    const QString name = kReportProgramName;
    Line(name + Blanks(std::max(1, kPageWidth - Chars(name) - Chars(o_.dateTime))) + o_.dateTime);
    Line(QString());
    Line(Centred(ReportTitleText(stream_.options().title)));
    Line(QString());
    Line(Rule(u'='));
    Line(QString());
  }

  void WriteTrailer() {
    Line(Rule(u'='));
    Line(Centred(cancelled_ ? kCancelTrailer : kEndTrailer));
    Line(Rule(u'='));
  }

  // The lines of one row's cells as they are written (delimiters replaced where asked).
  std::vector<QStringList> RowCells(const QStringList& texts) const {
    std::vector<QStringList> cells;
    cells.reserve(texts.size());
    for (const QString& t : texts) {
      QStringList lines = CellLines(t);
      if (o_.sep != asSpaces && !o_.csv && o_.replaceDelimiter)
        for (QString& l : lines) l.replace(delimiter_, replacement_);
      cells.push_back(std::move(lines));
    }
    return cells;
  }

  // Splits the section's rows into their cells' lines once, and measures the columns.
  void MeasureSection(const TReportSection& section) {
    widths_.assign(align_.size(), 0);
    cells_.assign(section.lines.size(), {});
    for (size_t i = 0; i < section.lines.size(); ++i) {
      const TReportLine& line = section.lines[i];
      if (line.kind != lkDetail && line.kind != lkColumnHeadings) continue;
      cells_[i] = RowCells(line.texts);
      const auto& cells = cells_[i];
      for (size_t c = 0; c < cells.size() && c < widths_.size(); ++c)
        for (const QString& l : cells[c]) widths_[c] = std::max(widths_[c], Chars(l));
    }
  }

  void WriteRow(size_t index, const QStringList& texts, bool aligned) {
    if (o_.csv) {
      QStringList fields;
      for (const QString& t : texts) fields << CsvField(t);
      Line(fields.join(u','));
      return;
    }
    const auto& cells = cells_[index];
    qsizetype height = 1;
    for (const QStringList& c : cells) height = std::max(height, c.size());
    for (qsizetype k = 0; k < height; ++k) {
      QString text;
      for (size_t c = 0; c < cells.size(); ++c) {
        const QString part = k < cells[c].size() ? cells[c][k] : QString();
        if (o_.sep == asSpaces) {
          const int width = c < widths_.size() ? widths_[c] : 0;
          AppendAligned(text, part, width, aligned && c < align_.size() ? align_[c] : caLeft);
          text += u' ';
        } else {
          if (c > 0) text += delimiter_;
          text += part;
        }
      }
      Line(text);
    }
  }

  void WriteSection(const TReportSection& section) {
    if (!o_.csv) MeasureSection(section);
    for (size_t i = 0; i < section.lines.size() && ok_; ++i) {
      const TReportLine& line = section.lines[i];
      const QString text = line.texts.value(0);
      switch (line.kind) {
        case lkDetail:
          if (feedback_.cancelled && feedback_.cancelled()) {
            cancelled_ = true;
            return;
          }
          WriteRow(i, line.texts, true);
          if (++rows_ % kRowsPerProgress == 0 && feedback_.progress && stream_.Count() > 0)
            feedback_.progress(static_cast<int>(int64_t(rows_) * 100 / stream_.Count()));
          break;
        case lkColumnHeadings:
          if (o_.csv) {
            if (!captionsDone_) WriteRow(i, line.texts, false);
            captionsDone_ = true;
          } else if (o_.columnHeadings) {
            WriteRow(i, line.texts, false);
            QString rule;
            for (int w : widths_) rule += QString(w, u'-') + delimiter_;
            Line(rule);
          }
          break;
        case lkTitle:
          if (o_.csv || !o_.title) break;
          Line(Centred(ReportTitleText(text)));
          Line(QString());
          break;
        case lkSummary:
          if (o_.csv) break;
          if (o_.summary) {
            Line(QStringLiteral("---"));
            Line(SummaryText(section.totals, o_.formattedSizes));
          }
          Line(QString());
          break;
        case lkCatalogHeading:
          if (o_.csv) break;
          Line(Rule(u'*'));
          Line(Centred(text));
          Line(Rule(u'*'));
          Line(QString());
          break;
        case lkDiskHeading:
          if (o_.csv) break;
          Line(Rule(u'='));
          Line(Centred(text));
          break;
        case lkDiskDetails:
          if (o_.csv) break;
          Line(Centred(text));
          Line(Rule(u'='));
          Line(QString());
          break;
        case lkFolderHeading: {
          if (o_.csv) break;
          const QString heading = QStringLiteral("Folder: ") + text;
          Line(heading);
          Line(QString(Chars(heading), u'-'));
          break;
        }
      }
    }
  }

  TLineStream& stream_;
  const TExportOptions& o_;
  QIODevice& out_;
  const TExportFeedback& feedback_;
  QChar delimiter_;
  QString replacement_;
  std::vector<TColumnAlign> align_;
  std::vector<int> widths_;
  QByteArray buffer_;  // lines not yet handed to the device
  std::vector<std::vector<QStringList>> cells_;  // the current section's rows, split
  int64_t rows_ = 0;
  bool ok_ = true;
  bool cancelled_ = false;
  bool captionsDone_ = false;
};

}  // namespace

TExportOptions ExportOptionsFrom(const TReportGenValues& v, const TReportSettings& s) {
  TExportOptions o;
  o.sep = v.asciiSep;
  o.replaceDelimiter = v.replaceDelimiter;
  o.replacement = v.delimiter;
  o.title = s.reportTitle;
  o.columnHeadings = s.columnHeadings;
  o.summary = s.sectionSummary;
  return o;
}

QString ReportDateTime(const QDateTime& when) {
  const QLocale locale;
  return locale.toString(when.date(), QLocale::ShortFormat) + QStringLiteral(", ") +
         locale.toString(when.time(), QLocale::ShortFormat);
}

TExportResult WriteReport(TLineStream& stream, const TExportOptions& options, QIODevice& out,
                          const TExportFeedback& feedback) {
  return TReportWriter(stream, options, out, feedback).Run();
}

TExportResult ExportReportFile(TLineStream& stream, const TExportOptions& options,
                               const QString& fileName, const TExportFeedback& feedback,
                               QString* error) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return TExportResult::Failed;
  }
  const TExportResult result = WriteReport(stream, options, file, feedback);
  if (result == TExportResult::Failed || (result == TExportResult::Cancelled && options.csv)) {
    if (error && result == TExportResult::Failed) *error = file.errorString();
    file.cancelWriting();
    file.commit();  // removes the temporary file
    return result;
  }
  if (!file.commit()) {
    if (error) *error = file.errorString();
    return TExportResult::Failed;
  }
  return result;
}

bool IsCsvFileName(const QString& fileName) {
  return fileName.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
}

}  // namespace reports
