#include "browse/SizeText.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "browse/LocaleMemo.h"
#include "util/Text.h"

namespace browse {

void AppendFormatSize(QByteArray& out, double bytes) {
  static const char* const kUnits[] = {"B", "kB", "MB", "GB", "TB", "PB", "EB"};
  float x = static_cast<float>(bytes);
  float r = 0;
  int i = 0;
  while (x >= 1024 && i < 6) {
    const float q = x / 1024;
    r = (q - std::floor(q)) * 1024;
    x = std::floor(q);
    ++i;
  }
  // Made in one piece and appended once: a report appends millions of these.
  char text[48];
  const int count =
      static_cast<int>(std::to_chars(text, text + 24, static_cast<qint64>(x)).ptr - text);
  int n = count;
  if (count <= 2 && x != 0 && i > 0 && r > 0) {
    // "0.29..." as the locale writes it: keep its separator and one or two digits, so
    // that the result has three significant digits (at most 3 UTF-16 units, 9 bytes). The
    // remainder is a whole number below 1024, so there are few of these pieces to make.
    thread_local TLocaleTable<QByteArray> fractions(4096);
    const int key = static_cast<int>(r) * 4 + count;
    const QByteArray& piece = fractions.Get(key, [r, count](const QLocale& locale) {
      const QString fraction = locale.toString(r / 1024.0, 'g', QLocale::FloatingPointShortest);
      return QStringView(fraction).mid(1, 4 - count).toUtf8();
    });
    std::memcpy(text + n, piece.constData(), piece.size());
    n += static_cast<int>(piece.size());
  }
  text[n++] = ' ';
  for (const char* unit = kUnits[i]; *unit; ++unit) text[n++] = *unit;
  util::AppendBytes(out, QByteArrayView(text, n));
}

QString FormatSize(double bytes) {
  QByteArray text;
  AppendFormatSize(text, bytes);
  return QString::fromUtf8(text);
}

namespace {

// How the locale writes whole numbers, learnt once per locale instead of asking the
// platform for every number: when it writes ASCII digits in groups of three, its group
// separator (empty when it does not group) and minus sign do the work.
struct TNumberStyle {
  bool simple = false;
  QByteArray separator, minus;  // UTF-8
};

void AppendGrouped(QByteArray& out, int64_t n, const TNumberStyle& style) {
  char digits[24];
  const uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  const int count =
      static_cast<int>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
  if (n < 0) out += style.minus;
  for (int i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) out += style.separator;
    out += digits[i];
  }
}

TNumberStyle StyleOf(const QLocale& locale) {
  constexpr int64_t kSamples[] = {-1234567890123LL, 9876543, 1234, 12};
  for (const QString& separator : {locale.groupSeparator(), QString()}) {
    const TNumberStyle style{true, separator.toUtf8(), locale.negativeSign().toUtf8()};
    const auto same = [&](int64_t n) {
      QByteArray grouped;
      AppendGrouped(grouped, n, style);
      return grouped == locale.toString(static_cast<qlonglong>(n)).toUtf8();
    };
    if (std::all_of(std::begin(kSamples), std::end(kSamples), same)) return style;
  }
  return {};
}

}  // namespace

void AppendFormatBytes(QByteArray& out, int64_t bytes) {
  thread_local TLocaleWatch watch;
  thread_local TNumberStyle style = StyleOf(watch.locale());
  if (watch.Changed()) style = StyleOf(watch.locale());
  if (style.simple) AppendGrouped(out, bytes, style);
  else out += watch.locale().toString(static_cast<qlonglong>(bytes)).toUtf8();
}

QString FormatBytes(int64_t bytes) {
  QByteArray text;
  AppendFormatBytes(text, bytes);
  return QString::fromUtf8(text);
}

void AppendSizeText(QByteArray& out, int64_t bytes, bool formatted) {
  if (formatted) AppendFormatSize(out, static_cast<double>(bytes));
  else AppendFormatBytes(out, bytes);
}

QString SizeText(int64_t bytes, bool formatted) {
  return formatted ? FormatSize(static_cast<double>(bytes)) : FormatBytes(bytes);
}

namespace {

bool IsLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }

// Blanks, tabs, end-of-file marks and the filler character 255 around a line.
bool IsFiller(QChar c) { return c == u' ' || c == u'\t' || c == QChar(26) || c == QChar(0xFF); }

QString TrimFillers(QString s, bool leading) {
  qsizetype end = s.size();
  while (end > 0 && (IsFiller(s[end - 1]) || IsLineBreak(s[end - 1]))) --end;
  s.truncate(end);
  if (leading) {
    qsizetype start = 0;
    while (start < s.size() && IsFiller(s[start])) ++start;
    s.remove(0, start);
  }
  return s;
}

}  // namespace

QString DescriptionLine(const QString& description) {
  qsizetype start = 0;
  while (start < description.size() && IsLineBreak(description[start])) ++start;
  const QString text = description.mid(start);
  qsizetype breakAt = 0;
  while (breakAt < text.size() && !IsLineBreak(text[breakAt])) ++breakAt;
  // `a` is the position of the line break (counted from 1), or the length, at most 70.
  const qsizetype a = std::min<qsizetype>(breakAt < text.size() ? breakAt + 1 : text.size(), 70);
  if (text.size() <= a) return text;
  QString line = text.left(util::Utf16CutAt(text, a - 1));
  qsizetype end = line.size();
  while (end > 0 && IsFiller(line[end - 1])) --end;
  qsizetype first = 0;
  while (first < end && IsFiller(line[first])) ++first;
  return line.mid(first, end - first) + " (more...)";
}

QString WrapText(const QString& text, int width, int maxLines, bool* truncated) {
  if (truncated) *truncated = false;
  if (width <= 0) return text;
  QString s = text;
  qsizetype b = 0;
  int lines = 0;
  auto overLimit = [&]() { return maxLines > 0 && lines > maxLines; };
  while (b < s.size()) {
    const qsizetype cr = s.indexOf(u'\r', b);
    qsizetype next;
    if (cr >= 0 && cr <= b + width) {
      next = cr + 1;
      if (next < s.size() && s[next] == u'\n') ++next;
    } else if (s.size() - b <= width) {
      next = s.size();
    } else {
      qsizetype p = b + width;
      while (p > b && s[p] != u' ' && s[p] != u',' && s[p] != u'-' && s[p] != u'.') --p;
      if (p <= b) p = util::Utf16CutAt(s, b + width);
      s.insert(p, QStringLiteral("\r\n"));
      next = p + 2;
    }
    ++lines;
    if (overLimit()) {
      if (truncated) *truncated = true;
      return TrimFillers(s.left(b), false);
    }
    b = next;
  }
  return s;
}

QString DescriptionTipText(const QString& description) {
  bool cut = false;
  QString text = WrapText(description, 80, 15, &cut);
  if (cut) text += QStringLiteral("\r\n(more...)");
  return text;
}

}  // namespace browse
