/*
 * Splits a member name at both kinds of separator, filters the parts and joins the rest:
 * "C:\..\docs\a.txt" becomes "docs/a.txt".
 */
#include "archives/SafePath.h"

#include <QStringList>

#include "util/Text.h"

namespace archives {

QString SafeRelativePath(const QByteArray& memberName, bool keepFolders) {
  QString name = util::DisplayText(memberName);
  name.replace(u'\\', u'/');
  QStringList parts;
  const QStringList raw = name.split(u'/', Qt::SkipEmptyParts);
  for (qsizetype i = 0; i < raw.size(); ++i) {
    QString part = raw[i];
    // The drive goes before the dot test, so that "C:.." is reduced to ".." and dropped.
    if (i == 0 && part.size() >= 2 && part[1] == u':' && part[0].isLetter()) part = part.mid(2);
    if (part.isEmpty() || part == u"." || part == u"..") continue;
    for (QChar& c : part)
      if (c.unicode() < 32 || c.unicode() == 127) c = u'_';
    parts << part;
  }
  if (!keepFolders && parts.size() > 1) parts = parts.mid(parts.size() - 1);
  return parts.join(u'/');
}

}  // namespace archives
