#pragma once
// Typing in a list jumps to the next line whose name begins with the typed text, without
// regard to case, wrapping at the end. A new word starts after the focused line; letters
// typed within the keyboard interval refine the word from the focused line.
#include <QElapsedTimer>
#include <QString>
#include <functional>

class QKeyEvent;

namespace lists::forms {

using TNameAt = std::function<QString(int row)>;

// The first row from `start` on (wrapping) whose name begins with `text`; -1 for none.
int FindByName(const QString& text, int start, int count, const TNameAt& nameAt);

class TTypeAhead {
 public:
  // Printable text without Ctrl or Alt; a space only inside a word.
  bool IsTyping(const QKeyEvent* event) const;
  // The row the typed text leads to, or -1.
  int Type(const QString& text, int current, int count, const TNameAt& nameAt);

 private:
  QString typed_;
  QElapsedTimer typedAt_;
};

}  // namespace lists::forms
