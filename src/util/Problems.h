#pragma once
// A problem the core met and went past: the work went on without the part concerned. The
// core hands its problems back in the outcome of the work, and the window or the cli that
// asked for it tells the user. Problems that end the work stay exceptions (a damaged or
// unreadable file, the silent abort).
#include <QList>
#include <QString>

namespace util {

struct TProblem {
  QString title;  // the caption of the window's message
  QString text;
  bool operator==(const TProblem&) const = default;
};
using TProblems = QList<TProblem>;

}  // namespace util
