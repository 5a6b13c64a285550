/*
 * Gathers typed letters into a word by the time between keys and looks for a row name that begins
 * with it.
 */
#include "lists/forms/TypeAhead.h"

#include <QApplication>
#include <QKeyEvent>

namespace lists::forms {

int FindByName(const QString& text, int start, int count, const TNameAt& nameAt) {
  if (count <= 0 || text.isEmpty()) return -1;
  // A start outside the rows means row 0: with 5 rows, 5 becomes 0.
  const int from = start >= 0 && start < count ? start : 0;
  for (int k = 0; k < count; ++k) {
    const int row = (from + k) % count;
    if (nameAt(row).startsWith(text, Qt::CaseInsensitive)) return row;
  }
  return -1;
}

bool TTypeAhead::IsTyping(const QKeyEvent* event) const {
  const QString text = event->text();
  const bool word = typedAt_.isValid() && typedAt_.elapsed() < QApplication::keyboardInputInterval();
  return !text.isEmpty() && text[0].isPrint() &&
         !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !(text == " " && !word);
}

int TTypeAhead::Type(const QString& text, int current, int count, const TNameAt& nameAt) {
  const bool continuing = typedAt_.isValid() && typedAt_.elapsed() < QApplication::keyboardInputInterval();
  typed_ = continuing ? typed_ + text : text;
  typedAt_.start();
  // A longer word may still fit the focused line, so the search begins on it; a new word begins
  // one below.
  return FindByName(typed_, continuing ? std::max(current, 0) : current + 1, count, nameAt);
}

}  // namespace lists::forms
