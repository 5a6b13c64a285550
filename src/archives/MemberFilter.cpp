/*
 * Reduces both the mask and each member name to their last path part, folds their case and
 * compares them as globs. The mask is prepared once in the constructor, so a call to Matches only
 * has to fold the name.
 */
#include "archives/MemberFilter.h"

#include "util/Text.h"

namespace archives {

QByteArray FileNamePart(const QByteArray& name) {
  qsizetype cut = qMax(name.lastIndexOf('\\'), name.lastIndexOf('/'));
  return cut < 0 ? name : name.mid(cut + 1);
}

bool WildcardMatch(QStringView mask, QStringView text) {
  qsizetype m = 0, t = 0, star = -1, resume = 0;
  while (t < text.size()) {
    if (m < mask.size() && (mask[m] == u'?' || mask[m] == text[t])) {
      ++m;
      ++t;
    } else if (m < mask.size() && mask[m] == u'*') {
      star = m++;
      resume = t;
    } else if (star >= 0) {
      // After a mismatch the last star takes one more character and matching restarts behind it:
      // "*ab" on "aab" fails at the second "a", then succeeds from there.
      m = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == u'*') ++m;
  return m == mask.size();
}

TMemberFilter::TMemberFilter(const QString& mask) : mask_(mask) {
  QString part = mask;
  qsizetype cut = qMax(part.lastIndexOf(u'\\'), part.lastIndexOf(u'/'));
  if (cut >= 0) part = part.mid(cut + 1);
  namePart_ = part.toCaseFolded();
  dotStar_ = namePart_.contains(QStringLiteral(".*"));
  matchesAll_ = namePart_ == u"*" || namePart_ == u"*.*";
}

bool TMemberFilter::HasWildcards() const { return mask_.contains(u'*') || mask_.contains(u'?'); }

bool TMemberFilter::Matches(const QByteArray& memberName) const {
  QByteArray part = FileNamePart(memberName);
  if (part.isEmpty()) return false;
  if (matchesAll_) return true;
  QString name = util::DisplayText(part).toCaseFolded();
  // Lets "readme.*" match "readme": the name becomes "readme." and the star matches nothing.
  if (dotStar_ && !name.contains(u'.')) name += u'.';
  return WildcardMatch(namePart_, name);
}

}  // namespace archives
