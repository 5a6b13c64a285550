#include "scan/TidyName.h"

#include <QStringList>

#include "media/ImageVolume.h"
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

bool NamesIgnoreCase(const media::TDrive& drive) {
  static const QStringList kinds = {"vfat", "msdos", "exfat", "cifs", "smb3", "smbfs"};
  if (kinds.contains(drive.fsType)) return true;
  if (drive.fsType != "iso9660") return false;
  // The kernel takes Rock Ridge and Joliet names unless mounted without them.
  const bool rockRidge = !drive.options.contains("norock");
  const bool joliet = !drive.options.contains("nojoliet");
  if (!rockRidge && !joliet) return true;
  // A device that cannot be read keeps its names as they are shown: never wrong.
  const std::optional<media::TIsoNames> names = media::ReadIsoNames(drive.device);
  return names && !(rockRidge && names->rockRidge) && !(joliet && names->joliet);
}

}  // namespace scan
