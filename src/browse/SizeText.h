#pragma once
// The short texts the lists show for sizes and descriptions. QtCore only: every list of
// the program (file list, search results, user list, reports) uses them.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace browse {

// Three significant digits with the units "B", "kB", "MB", "GB", "TB", "PB", "EB" in steps
// of 1024: 512 B, 1.5 kB, 10.2 kB, 123 kB. The byte count is taken in single precision.
QString FormatSize(double bytes);
// The whole number of bytes with the locale's thousands separators.
QString FormatBytes(int64_t bytes);
// A file or folder size as the settings ask: FormatSize, or the whole number.
QString SizeText(int64_t bytes, bool formatted);
// The same texts appended to `out` in UTF-8, for reports, which write their cells as bytes.
void AppendFormatSize(QByteArray& out, double bytes);
void AppendFormatBytes(QByteArray& out, int64_t bytes);
void AppendSizeText(QByteArray& out, int64_t bytes, bool formatted);

// The one-line form of a description: its first line (at most 69 characters) followed by
// " (more...)" when anything was left out.
QString DescriptionLine(const QString& description);

// Breaks `text` into lines of at most `width` characters (CR LF between them) at a blank,
// comma, hyphen or full stop where one is found. With maxLines > 0 the text is cut after
// that many lines and `truncated` set.
QString WrapText(const QString& text, int width, int maxLines, bool* truncated = nullptr);

// The text of a description tip: wrapped at 80 columns and 15 lines, "(more...)" on a
// line of its own when it was cut.
QString DescriptionTipText(const QString& description);

}  // namespace browse
