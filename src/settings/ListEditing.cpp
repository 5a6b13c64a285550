/*
 * Holds the steps behind editing a settings list: cleaning a mask, reordering selected entries,
 * and comparing file paths.
 */
#include "settings/ListEditing.h"

#include <QDir>
#include <QFileInfo>
#include <numeric>

namespace settings {

QString CleanDescMask(const QString& text) {
  QString s = text;
  qsizetype i = 0;
  while (i < s.size()) {
    const QChar c = s[i];
    if (c == ',' || c == '/' || c == '\\') {
      s.remove(i, 1);
      // The next character has moved into place i, so the index must not advance.
      continue;
    }
    ++i;
    if (c == '*')
      while (i < s.size() && (s[i] == '*' || s[i] == '?')) s.remove(i, 1);
  }
  return s.toUpper();
}

QList<int> MoveSelectedOrder(const QList<bool>& selected, bool up) {
  const qsizetype n = selected.size();
  QList<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  QList<bool> sel = selected;
  for (qsizetype k = 1; k < n; ++k) {
    const qsizetype i = up ? k : n - 1 - k;  // the entry that may move
    const qsizetype j = up ? i - 1 : i + 1;  // the place it moves to
    if (sel[i] && !sel[j]) {
      std::swap(order[i], order[j]);
      // The flags move with the entries, which frees a place for the next selected one. Moving up
      // with entries 1 and 2 of three selected gives the order 1, 2, 0.
      std::swap(sel[i], sel[j]);
    }
  }
  return order;
}

bool SameFile(const QString& a, const QString& b) {
  const QFileInfo fa(a), fb(b);
  const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
  // A canonical path is empty for a missing file. Links are therefore resolved only when both
  // files exist.
  if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
  return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

}  // namespace settings
