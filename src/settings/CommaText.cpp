/*
 * Turns a list of strings into one text value and back. The writer quotes what the reader would
 * split at, and both share one test for a blank.
 */
#include "settings/CommaText.h"

#include <algorithm>

namespace settings {

namespace {

bool IsBlank(QChar c) { return c.unicode() <= ' '; }

}  // namespace

QString ToCommaText(const QStringList& items) {
  QStringList parts;
  for (const QString& item : items) {
    const bool quote = std::any_of(item.begin(), item.end(),
                                   [](QChar c) { return IsBlank(c) || c == ',' || c == '"'; });
    // Doubling the inner quotes lets the reader tell them from the closing one: a"b is written as
    // "a""b".
    parts << (quote ? '"' + QString(item).replace("\"", "\"\"") + '"' : item);
  }
  return parts.join(',');
}

QStringList FromCommaText(const QString& text) {
  QStringList items;
  qsizetype i = 0;
  const qsizetype n = text.size();
  auto skipBlanks = [&] {
    while (i < n && IsBlank(text[i])) ++i;
  };
  skipBlanks();
  while (i < n) {
    QString item;
    if (text[i] == '"') {
      // A quoted item ends at the first single quote character; a doubled one is a quote.
      for (++i; i < n; ++i) {
        if (text[i] != '"') {
          item += text[i];
        } else if (i + 1 < n && text[i + 1] == '"') {
          item += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    } else {
      const qsizetype start = i;
      while (i < n && !IsBlank(text[i]) && text[i] != ',') ++i;
      item = text.mid(start, i - start);
    }
    // An empty item is kept here, so a,,b reads as three items. The comma stays unread in that
    // case and is passed below, which keeps the loop moving.
    items << item;
    skipBlanks();
    if (i < n && text[i] == ',') {
      ++i;
      skipBlanks();
    }
  }
  return items;
}

}  // namespace settings
