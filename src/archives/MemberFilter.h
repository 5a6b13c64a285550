#pragma once
// Which members a reader reports: the file-name part of a member name (after the last
// backslash) against the file-name part of a mask with "*" and "?", without regard to
// case. "*.*" matches names without a dot too; an empty file-name part (a directory
// entry "DIR\") never matches.
#include <QByteArray>
#include <QString>

namespace archives {

class TMemberFilter {
 public:
  explicit TMemberFilter(const QString& mask = QStringLiteral("*.*"));
  bool Matches(const QByteArray& memberName) const;
  const QString& Mask() const { return mask_; }
  // True when the mask holds a wildcard ("*" or "?").
  bool HasWildcards() const;

 private:
  QString mask_;
  QString namePart_;  // case-folded file-name part of the mask
  bool dotStar_ = false;
  bool matchesAll_ = false;
};

// Glob match of a whole text: "*" any run, "?" one character. Both case-folded by the
// caller. Linear backtracking, no recursion.
bool WildcardMatch(QStringView mask, QStringView text);

// The text after the last backslash or slash.
QByteArray FileNamePart(const QByteArray& name);

}  // namespace archives
