/*
 * Tidies upper-case names for storage and tells on which file systems that is allowed.
 */
#include "scan/TidyName.h"

#include <QStringList>

#include "util/Text.h"

namespace scan {

QByteArray TidyName(const QByteArray& name) {
  if (name.size() <= 1 || !util::IsValidUtf8(name.constData(), name.size())) return name;
  QString text = QString::fromUtf8(name);
  // Digits and punctuation do not count as lower case, so 123.TXT is still tidied, to 123.txt.
  for (QChar c : text)
    if (c.isLower()) return name;
  for (qsizetype i = 1; i < text.size(); ++i)
    if (text[i - 1] != u'\\') text[i] = text[i].toLower();
  return text.toUtf8();
}

bool NamesIgnoreCase(const QString& fsType) {
  static const QStringList kinds = {"vfat", "msdos", "exfat", "iso9660", "cifs", "smb3", "smbfs"};
  return kinds.contains(fsType);
}

}  // namespace scan
