/*
 * Turns what the user typed into the values a search compares: patterns in one normal form, sizes
 * in bytes, dates as packed stamps and times as seconds of the day. Tolerances are worked into the
 * bounds here, and the mode is stored beside them because several modes share the same bounds.
 * DeriveFlags reads the finished fields, so it has to run after they are set.
 */
#include "search/SearchCriteria.h"

#include <QLocale>
#include <limits>

#include "util/DateTime.h"
#include "util/Text.h"

namespace search {

void TSearchCriteria::DeriveFlags() {
  AttrActive = ByName && (AttrArchive != tsIgnored || AttrHidden != tsIgnored ||
                          AttrSystem != tsIgnored || AttrReadOnly != tsIgnored);
  // "No description" counts as an ordinary criterion, not as description text: ticked alone it
  // sets HasOther and leaves HasDescText and DescriptionOnly false.
  HasOther = ByName || (ByDescription && DescMode == dmNone) || ByCategory ||
             (BySize && SizeMode != smNone) || DateField != dfNone || TimeField != dfNone;
  HasDescText = ByDescription && (DescMode == dmAny || DescMode == dmText);
  DescriptionOnly = HasDescText && !HasOther;
}

bool HasWildcards(const QString& text) {
  return text.contains('*') || text.contains('?');
}

QString NormalizeMask(const QString& mask) {
  QString out;
  for (QChar ch : mask) {
    if (ch == ',' || ch == '/' || ch == '\\') continue;
    if (out.endsWith('*') && (ch == '*' || ch == '?')) continue;
    out += ch;
  }
  return out;
}

QByteArray ExtensionPattern(const QString& list) {
  QByteArray out;
  for (const QString& piece : list.split(',', Qt::SkipEmptyParts)) {
    const QString ext = piece.trimmed();
    if (ext.isEmpty()) continue;
    // The full stop and \x01 enclose each extension, so ".C\x01" is not found within ".CPP\x01".
    out += '.' + util::CaselessText(ext).toUtf8() + '\x01';
  }
  return out;
}

QByteArray NamePattern(int mode, const QString& text, bool caseSensitive) {
  if (mode == nmExtension) return ExtensionPattern(text);
  // Masks and file types are upper-cased even when the search is case-sensitive.
  const bool upper = !caseSensitive || mode == nmMask || mode == nmFileType;
  return (upper ? util::CaselessText(text) : text).toUtf8();
}

QString TidyExtensionList(const QString& list) {
  QStringList pieces;
  for (QString piece : list.split(',')) {
    piece.remove(' ');
    // "archive.tar.gz" is cut to "gz"; a piece ending in a full stop becomes empty and is dropped.
    const int dot = piece.lastIndexOf('.');
    if (dot >= 0) piece = piece.mid(dot + 1);
    if (!piece.isEmpty()) pieces << piece;
  }
  return pieces.join(',');
}

QByteArray DescriptionPattern(const QString& text, bool caseSensitive) {
  QString s = caseSensitive ? text : util::CaselessText(text);
  QString out;
  out.reserve(s.size());
  for (QChar ch : s)
    if (ch != '\r' && ch != '\n' && ch != ' ' && ch != ',' && ch != '.') out += ch;
  return out.toUtf8();
}

TSizeValue NormalizeSizeValue(const TSizeValue& value, bool* ok) {
  bool good = false;
  // The C locale goes first, so "1.5" means one and a half whatever the user's locale does with
  // the point.
  double number = QLocale::c().toDouble(value.text.trimmed(), &good);
  if (!good) number = QLocale().toDouble(value.text.trimmed(), &good);
  if (ok) *ok = good && number >= 0;
  // Negative numbers are refused like text that is no number: the value becomes 0 and the unit
  // stays.
  if (!good || number < 0) return {"0", value.unit};
  TSizeValue out{QString(), value.unit};
  // Steps down one unit at most, and the rest is cut off: 1.3 MB becomes 1331.2 and so 1331 KB.
  if (number != static_cast<double>(static_cast<int64_t>(number)) && out.unit > suBytes) {
    number *= 1024;
    --out.unit;
  }
  out.text = QString::number(static_cast<int64_t>(number));
  return out;
}

int64_t SizeBytes(const TSizeValue& value) {
  const TSizeValue v = NormalizeSizeValue(value);
  int64_t n = v.text.toLongLong();
  for (int i = 0; i < v.unit; ++i) {
    // Tested before multiplying, because signed overflow is undefined.
    if (n > std::numeric_limits<int64_t>::max() / 1024) return std::numeric_limits<int64_t>::max();
    n *= 1024;
  }
  return n;
}

namespace {
int64_t SatAdd(int64_t a, int64_t b) {
  if (b > 0 && a > std::numeric_limits<int64_t>::max() - b) return std::numeric_limits<int64_t>::max();
  if (b < 0 && a < std::numeric_limits<int64_t>::min() - b) return std::numeric_limits<int64_t>::min();
  return a + b;
}

// The packed stamp of a day's first or last moment; days outside the packed range clamp
// to its ends, so that a tolerance reaching past them still compares sensibly.
DosDateTime DayBound(QDate day, bool end) {
  const QDate first(1980, 1, 1), last(2099, 12, 31);
  // A start of 1 with an end of 0 makes an empty range, and "before" can subtract 1 from a start
  // without wrapping.
  if (day < first) return end ? 0 : 1;
  if (day > last) return std::numeric_limits<DosDateTime>::max();
  return util::PackDosDateTime(QDateTime(day, end ? QTime(23, 59, 59) : QTime(0, 0)));
}
}  // namespace

void SetSizeBounds(TSearchCriteria& c, int mode, int64_t v1, int64_t v2, int64_t tolerance) {
  c.SizeMode = mode;
  // 1000 with a tolerance of 100 gives 900 to 1100; a low bound may turn negative.
  c.SizeLow = SatAdd(v1, -tolerance);
  const bool range = mode == smBetween || mode == smNotBetween;
  c.SizeHigh = SatAdd(range ? v2 : v1, tolerance);
}

void SetDateBounds(TSearchCriteria& c, int field, int mode, QDate d1, QDate d2,
                   int toleranceDays) {
  c.DateField = field;
  c.DateMode = mode;
  const bool range = mode == rmBetween || mode == rmNotBetween;
  const QDate high = range ? d2 : d1;
  switch (mode) {
    case rmBefore:  // before the chosen day (the tolerance moves the day later)
      c.DateLow = 1;
      c.DateHigh = DayBound(d1.addDays(toleranceDays), false) - 1;
      break;
    case rmAfter:  // from the chosen day on (the tolerance moves it earlier)
      c.DateLow = DayBound(d1.addDays(-toleranceDays), false);
      c.DateHigh = std::numeric_limits<DosDateTime>::max();
      break;
    default:
      // 3 to 5 May with one day's tolerance runs from the start of 2 May to the end of 6 May. "Not
      // between" stores the same range.
      c.DateLow = DayBound(d1.addDays(-toleranceDays), false);
      c.DateHigh = DayBound(high.addDays(toleranceDays), true);
      break;
  }
}

void SetTimeBounds(TSearchCriteria& c, int field, int mode, QTime t1, QTime t2,
                   int toleranceMinutes) {
  c.TimeField = field;
  c.TimeMode = mode;
  const int tol = toleranceMinutes * 60;
  const int s1 = t1.msecsSinceStartOfDay() / 1000;
  const bool range = mode == rmBetween || mode == rmNotBetween;
  // A time named without seconds stands for its whole minute, one with seconds for its
  // two-second stamp ("at 12:34" holds 12:34:30, as "on" a day holds all of it).
  const QTime last = range ? t2 : t1;
  // "At 12:34" without tolerance gives 45240 to 45299, and 12:34:30 gives 45270 to 45271.
  const int end = last.msecsSinceStartOfDay() / 1000 + (last.second() == 0 ? 59 : 1);
  // Not wrapped at midnight: 00:02 with five minutes' tolerance gives -180.
  c.TimeLow = s1 - tol;
  // "Before" stops short of the time's first second.
  c.TimeHigh = (mode == rmBefore ? s1 : end) + tol;
}

}  // namespace search
