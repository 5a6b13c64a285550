#include "reports/print/CellWrap.h"

#include <QTextBoundaryFinder>
#include <vector>

namespace reports {
namespace {

bool IsHyphen(QChar c) { return c == u'-' || c == QChar(0x2010) || c == QChar(0x2011); }

// The positions between characters (grapheme clusters) of `text`, 0 and its length included.
std::vector<int> CharacterBounds(const QString& text) {
  std::vector<int> bounds{0};
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  for (int at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) bounds.push_back(at);
  if (bounds.back() != text.size()) bounds.push_back(static_cast<int>(text.size()));
  return bounds;
}

// The furthest bound after `from` up to which the text fits `width`; at least one character.
size_t LongestFit(const QString& text, const std::vector<int>& bounds, size_t from, double width,
                  const QFontMetricsF& metrics) {
  const auto fits = [&](size_t to) {
    return metrics.horizontalAdvance(text.mid(bounds[from], bounds[to] - bounds[from])) <= width;
  };
  const size_t last = bounds.size() - 1;
  // Steps growing from the start keep each measurement about one line long.
  size_t good = from + 1, step = 8;
  if (!fits(good)) return good;
  while (good < last) {
    const size_t next = std::min(last, good + step);
    if (!fits(next)) {
      size_t bad = next;
      while (bad - good > 1) {
        const size_t mid = good + (bad - good) / 2;
        (fits(mid) ? good : bad) = mid;
      }
      return good;
    }
    good = next;
    step *= 2;
  }
  return good;
}

void WrapParagraph(const QString& text, double width, const QFontMetricsF& metrics, QStringList& lines) {
  if (metrics.horizontalAdvance(text) <= width) {
    lines << text;
    return;
  }
  const std::vector<int> bounds = CharacterBounds(text);
  const size_t last = bounds.size() - 1;
  size_t from = 0;
  while (from < last) {
    size_t to = LongestFit(text, bounds, from, width, metrics);
    size_t next = to;
    if (to < last) {
      // At the blank that ends the part that fits, or after the last blank in it, or else
      // between two characters but not just after a hyphen.
      size_t blank = to;
      while (blank > from && !text[bounds[blank - 1]].isSpace()) --blank;
      const bool atBlank = text[bounds[to]].isSpace() || blank > from + 1;
      if (atBlank) {
        if (!text[bounds[to]].isSpace()) next = to = blank;
        while (to > from + 1 && text[bounds[to - 1]].isSpace()) --to;
        while (next < last && text[bounds[next]].isSpace()) ++next;
      } else if (to > from + 1 && IsHyphen(text[bounds[to] - 1])) {
        next = --to;
      }
    }
    lines << text.mid(bounds[from], bounds[to] - bounds[from]);
    from = next;
  }
}

}  // namespace

QStringList WrapCell(const QString& text, double width, const QFontMetricsF& metrics) {
  QStringList lines;
  for (const QString& paragraph : text.split(u'\n')) WrapParagraph(paragraph, width, metrics, lines);
  return lines;
}

}  // namespace reports
