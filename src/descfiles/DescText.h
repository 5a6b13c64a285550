#pragma once
// Clean-up of imported description texts: line breaks made CR LF with blanks trimmed, and
// long lines wrapped. Descriptions never end with a line break.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace descfiles {

// Splits at CR, LF, CR LF or LF CR; trims tabs, spaces, end-of-file characters (1A) and
// the DOS blank (FF, no-break space) from both ends of each line (a line of nothing else
// keeps its last one); joins the lines with CR LF and drops trailing blanks and breaks.
QString NormalizeDescription(const QString& text);
// The same on stored text: UTF-8, or single-byte text when it is not UTF-8.
QByteArray NormalizeDescription(const QByteArray& text);

// Breaks lines longer than `width` + 2 characters before a space, comma, minus sign or
// full stop (or hard at `width` + 1 when there is none); existing CR LF breaks are kept.
// With `limit` > 0 only that many lines are kept. Returns whether text was cut off.
bool WrapDescription(QString& text, int width, int limit);
bool WrapDescription(QByteArray& text, int width, int limit);

// At most `n` characters of `text`, never ending inside a surrogate pair.
QString LeftChars(const QString& text, qsizetype n);

// Characters trimmed from the end of descriptions.
bool IsTrailingBlank(QChar c, QChar dosBlank = QChar(0x00A0));

}  // namespace descfiles
