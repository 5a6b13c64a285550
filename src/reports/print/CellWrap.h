#pragma once
// How a report cell's text breaks into lines for a column of a given width. A line breaks
// after a blank where one fits, else between two characters, so a long name without
// blanks is printed whole over several lines instead of running into the next column or
// being cut. A line never ends with a hyphen of the text: text extraction (pdftotext, a
// viewer's search) takes a hyphen at a line's end for a word split by the typesetter and
// drops it, so "adwaita-icon-theme" would read "adwaitaicon-theme".
#include <QFontMetricsF>
#include <QString>
#include <QStringList>

namespace reports {

// The lines of `text` (its own line breaks are LF) in columns `width` wide; each line fits
// the width unless a single character is wider.
QStringList WrapCell(const QString& text, double width, const QFontMetricsF& metrics);

}  // namespace reports
