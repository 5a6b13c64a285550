#include "reports/TextExport.h"

#include <QDateTime>
#include <QLocale>
#include <QSaveFile>
#include <QStringEncoder>
#include <algorithm>
#include <cstring>

#include "catalogio/CatalogNames.h"

namespace reports {

namespace {

constexpr int kPageWidth = 80;
constexpr int kRowsPerProgress = 20;
constexpr qsizetype kFlushBytes = 65536;
const QString kEndTrailer = QStringLiteral("E N D   O F   R E P O R T");
const QString kCancelTrailer = QStringLiteral("R E P O R T   C A N C E L E D !");

// Widths count characters (code points), not UTF-16 units or bytes.
int Chars(QStringView s) {
  int n = 0;
  for (QChar c : s)
    if (!c.isLowSurrogate()) ++n;
  return n;
}

// The same for UTF-8: every byte but a continuation byte starts a character.
int Chars(QByteArrayView s) {
  int n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

QString Blanks(int n) { return n > 0 ? QString(n, u' ') : QString(); }

QString Centred(const QString& text) {
  const int n = Chars(text);
  if (n >= kPageWidth) return text;
  const int before = (kPageWidth - n) / 2;
  return Blanks(before) + text + Blanks(kPageWidth - n - before);
}

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// A cell's lines as views of its text: breaks are CR, LF, CR LF or LF CR.
void SplitLines(QByteArrayView text, std::vector<QByteArrayView>& lines) {
  lines.clear();
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!IsBreak(c)) continue;
    lines.push_back(text.sliced(start, i - start));
    if (i + 1 < text.size() && IsBreak(text[i + 1]) && text[i + 1] != c) ++i;
    start = i + 1;
  }
  lines.push_back(text.sliced(start));
}

bool NeedsCsvQuotes(QByteArrayView text) {
  // Readers trim blanks around a field that is not quoted: a name's own blanks are kept.
  if (!text.isEmpty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '\t' ||
                          text.back() == '\t'))
    return true;
  for (char c : text)
    if (c == '"' || c == ',' || c == '\r' || c == '\n') return true;
  return false;
}

// The report's bytes: UTF-8 text gathered in a buffer that goes to the device in large
// pieces. Texts are encoded straight into the buffer, so writing a line makes no strings.
class TUtf8Out {
 public:
  TUtf8Out(QIODevice& device, QByteArrayView lineEnd)
      : device_(device), lineEnd_(lineEnd), buffer_(2 * kFlushBytes, Qt::Uninitialized) {}

  bool ok() const { return ok_; }
  void Add(QStringView text) {
    char* room = Room(encoder_.requiredSpace(text.size()));
    used_ = encoder_.appendToBuffer(room, text) - buffer_.constData();
  }
  void Add(QByteArrayView utf8) {
    if (utf8.isEmpty()) return;
    std::memcpy(Room(utf8.size()), utf8.data(), utf8.size());
    used_ += utf8.size();
  }
  void Add(char c) {
    *Room(1) = c;
    ++used_;
  }
  void Add(char c, int count) {
    if (count <= 0) return;
    std::memset(Room(count), c, count);
    used_ += count;
  }
  void EndLine() {
    Add(lineEnd_);
    if (used_ >= kFlushBytes) Flush();
  }
  // Writes at most `most` bytes at once: put(char* at) writes them and returns their end.
  template <typename Writer>
  void Put(qsizetype most, Writer put) {
    char* start = Room(most);
    used_ = put(start) - buffer_.constData();
  }
  void Flush() {
    if (ok_ && used_ > 0) ok_ = device_.write(buffer_.constData(), used_) == used_;
    used_ = 0;
  }

 private:
  // Where `n` more bytes go; the buffer's size is its room, `used_` bytes of it are taken.
  char* Room(qsizetype n) {
    if (used_ + n > buffer_.size()) buffer_.resize(std::max(used_ + n, 2 * buffer_.size()));
    return buffer_.data() + used_;
  }

  QIODevice& device_;
  const QByteArrayView lineEnd_;
  // Views never split a surrogate pair, so every piece is encoded on its own.
  QStringEncoder encoder_{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
  QByteArray buffer_;
  qsizetype used_ = 0;
  bool ok_ = true;
};

class TReportWriter {
 public:
  TReportWriter(TLineStream& stream, const TExportOptions& o, QIODevice& out,
                const TExportFeedback& feedback)
      // A text file on Linux ends its lines with LF; a CSV table with CR LF, as RFC 4180
      // has it and every spreadsheet program reads.
      : stream_(stream), o_(o), out_(out, o.csv ? QByteArrayView("\r\n") : QByteArrayView("\n")), feedback_(feedback) {
    delimiter_ = o.sep == asTab ? '\t' : o.sep == asComma ? ',' : ' ';
    replacement_ = (o.replacement.isEmpty() ? QStringLiteral("_") : o.replacement).toUtf8();
    replacing_ = o.sep != asSpaces && !o.csv && o.replaceDelimiter;
    for (const TPrintedColumn& c : stream.options().columns) align_.push_back(c.align);
    cellLines_.resize(align_.size());
  }

  TExportResult Run() {
    if (!o_.csv) WriteHeader();
    TReportSection section;
    while (out_.ok() && !cancelled_ && stream_.NextSection(section)) WriteSection(section);
    if (!o_.csv) WriteTrailer();
    out_.Flush();
    if (!out_.ok()) return TExportResult::Failed;
    return cancelled_ ? TExportResult::Cancelled : TExportResult::Done;
  }

 private:
  void Line(QStringView text) {
    out_.Add(text);
    out_.EndLine();
  }
  void Rule(char c) {
    out_.Add(c, kPageWidth);
    out_.EndLine();
  }

  void WriteHeader() {
    Rule('=');
    const QString name = kReportProgramName;
    Line(name + Blanks(std::max(1, kPageWidth - Chars(name) - Chars(o_.dateTime))) + o_.dateTime);
    Line({});
    // The title once, here: the stream's title line adds nothing.
    if (o_.title) {
      Line(Centred(ReportTitleText(stream_.options().title)));
      Line({});
    }
    Rule('=');
    Line({});
  }

  void WriteTrailer() {
    Rule('=');
    Line(Centred(cancelled_ ? kCancelTrailer : kEndTrailer));
    Rule('=');
  }

  // A line of a cell as written: with the delimiter replaced where asked. `ascii`: the
  // text is known to be ASCII.
  int WrittenChars(QByteArrayView line, bool ascii = false) const {
    int n = ascii ? static_cast<int>(line.size()) : Chars(line);
    if (replacing_) n += static_cast<int>(line.count(delimiter_)) * (Chars(replacement_) - 1);
    return n;
  }
  void AddCellLine(QByteArrayView line) {
    if (!replacing_) return out_.Add(line);
    for (qsizetype at; (at = line.indexOf(delimiter_)) >= 0; line = line.sliced(at + 1)) {
      out_.Add(line.first(at));
      out_.Add(replacement_);
    }
    out_.Add(line);
  }

  // Splits the cells of a row with line breaks into their lines; returns its height.
  qsizetype SplitRow(const TReportSection& section, const TReportLine& line) {
    qsizetype height = 1;
    for (size_t c = 0; c < cellLines_.size(); ++c) {
      SplitLines(section.Utf8(line, static_cast<int>(c)), cellLines_[c]);
      height = std::max<qsizetype>(height, cellLines_[c].size());
    }
    return height;
  }

  // The columns' widths over the section's column headings and detail rows: a long
  // section's parts widen what its first part began with.
  void MeasureSection(const TReportSection& section, bool fresh) {
    if (fresh) widths_.assign(align_.size(), 0);
    for (const TReportLine& line : section.lines) {
      if (line.kind != lkDetail && line.kind != lkColumnHeadings) continue;
      if (!line.breaks) {
        for (size_t c = 0; c < widths_.size(); ++c)
          widths_[c] = std::max(widths_[c], WrittenChars(section.Utf8(line, static_cast<int>(c)), line.ascii));
        continue;
      }
      SplitRow(section, line);
      for (size_t c = 0; c < cellLines_.size(); ++c)
        for (QByteArrayView l : cellLines_[c]) widths_[c] = std::max(widths_[c], WrittenChars(l));
    }
    widthsTotal_ = 0;
    for (int w : widths_) widthsTotal_ += w;
  }

  void WriteCsvRow(const TReportSection& section, const TReportLine& line) {
    for (int c = 0; c < line.textCount; ++c) {
      if (c > 0) out_.Add(',');
      const QByteArrayView t = section.Utf8(line, c);
      if (!NeedsCsvQuotes(t)) {
        out_.Add(t);
        continue;
      }
      out_.Add('"');
      QByteArrayView rest = t;
      for (qsizetype at; (at = rest.indexOf('"')) >= 0; rest = rest.sliced(at + 1)) {
        out_.Add(rest.first(at));
        out_.Add(QByteArrayView("\"\""));
      }
      out_.Add(rest);
      out_.Add('"');
    }
    out_.EndLine();
  }

  // Places one line of column c's cell at `at`, in room already filled with blanks: it is
  // padded to the column's width and followed by a blank, at most part.size() +
  // widths_[c] + 1 bytes (a width counts characters, each a byte or more). Returns the end.
  char* PlaceAligned(char* at, size_t c, QByteArrayView part, bool aligned, bool ascii = false) const {
    const int gap = std::max(0, widths_[c] - (ascii ? static_cast<int>(part.size()) : Chars(part)));
    const TColumnAlign align = aligned ? align_[c] : caLeft;
    const int before = align == caRight ? gap : align == caCenter ? gap / 2 : 0;
    at += before;
    if (!part.isEmpty()) std::memcpy(at, part.data(), part.size());
    return at + part.size() + gap - before + 1;
  }

  // One line of column c's cell in a row.
  void WriteCell(size_t c, QByteArrayView part, bool aligned) {
    if (o_.sep == asSpaces) {
      const qsizetype room = part.size() + widths_[c] + 1;
      out_.Put(room, [&](char* at) {
        std::memset(at, ' ', room);
        return PlaceAligned(at, c, part, aligned);
      });
    } else {
      if (c > 0) out_.Add(delimiter_);
      AddCellLine(part);
    }
  }

  void WriteRow(const TReportSection& section, const TReportLine& line, bool aligned) {
    if (o_.csv) return WriteCsvRow(section, line);
    if (!line.breaks) {
      if (o_.sep == asSpaces) {
        // The whole row in one go: blanks over all its room, then its texts in their places.
        const qsizetype room = section.LineBytes(line) + widthsTotal_ + qsizetype(align_.size());
        out_.Put(room, [&](char* at) {
          std::memset(at, ' ', room);
          for (size_t c = 0; c < align_.size(); ++c)
            at = PlaceAligned(at, c, section.Utf8(line, static_cast<int>(c)), aligned, line.ascii);
          return at;
        });
      } else {
        for (size_t c = 0; c < align_.size(); ++c)
          WriteCell(c, section.Utf8(line, static_cast<int>(c)), aligned);
      }
      out_.EndLine();
      return;
    }
    const qsizetype height = SplitRow(section, line);
    for (qsizetype k = 0; k < height; ++k) {
      for (size_t c = 0; c < cellLines_.size(); ++c)
        WriteCell(c, k < qsizetype(cellLines_[c].size()) ? cellLines_[c][k] : QByteArrayView(),
                  aligned);
      out_.EndLine();
    }
  }

  void WriteSection(const TReportSection& section) {
    if (section.pass == spMeasure) {
      if (feedback_.cancelled && feedback_.cancelled()) cancelled_ = true;
      else if (!o_.csv) MeasureSection(section, section.opens);
      return;
    }
    if (!o_.csv && section.pass == spWhole) MeasureSection(section, true);
    for (size_t i = 0; i < section.lines.size() && out_.ok(); ++i) {
      const TReportLine& line = section.lines[i];
      const QString text = line.kind == lkDetail ? QString() : section.Text(line, 0);
      switch (line.kind) {
        case lkDetail:
          if (feedback_.cancelled && feedback_.cancelled()) {
            cancelled_ = true;
            return;
          }
          WriteRow(section, line, true);
          if (++rows_ % kRowsPerProgress == 0 && feedback_.progress && stream_.Count() > 0)
            feedback_.progress(static_cast<int>(int64_t(rows_) * 100 / stream_.Count()));
          break;
        case lkColumnHeadings:
          if (o_.csv) {
            if (!captionsDone_) WriteRow(section, line, false);
            captionsDone_ = true;
          } else if (o_.columnHeadings) {
            WriteRow(section, line, false);
            for (int w : widths_) {
              out_.Add('-', w);
              out_.Add(delimiter_);
            }
            out_.EndLine();
          }
          break;
        case lkTitle: break;  // in the header
        case lkSummary:
          if (o_.csv) break;
          if (o_.summary) {
            Line(u"---");
            Line(SummaryText(section.totals, o_.formattedSizes));
          }
          Line({});
          break;
        case lkCatalogHeading:
          if (o_.csv) break;
          Rule('*');
          Line(Centred(text));
          Rule('*');
          Line({});
          break;
        case lkDiskHeading:
          if (o_.csv) break;
          Rule('=');
          Line(Centred(text));
          break;
        case lkDiskDetails:
          if (o_.csv) break;
          Line(Centred(text));
          Rule('=');
          Line({});
          break;
        case lkFolderHeading: {
          if (o_.csv) break;
          const QString heading = QStringLiteral("Folder: ") + text;
          Line(heading);
          out_.Add('-', Chars(heading));
          out_.EndLine();
          break;
        }
      }
    }
  }

  TLineStream& stream_;
  const TExportOptions& o_;
  TUtf8Out out_;
  const TExportFeedback& feedback_;
  char delimiter_ = ' ';
  QByteArray replacement_;
  bool replacing_ = false;
  std::vector<TColumnAlign> align_;
  std::vector<int> widths_;
  qsizetype widthsTotal_ = 0;
  std::vector<std::vector<QByteArrayView>> cellLines_;  // the row in hand, split into lines
  int64_t rows_ = 0;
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

QString ReportFileNameProposal(const QString& title) {
  QString name = ReportTitleText(title);
  name.remove(u'"');  // quotes set off a name in a title; in a file name they only get in the way
  return catalogio::SafeFileName(name.simplified()) + QStringLiteral(".txt");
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
