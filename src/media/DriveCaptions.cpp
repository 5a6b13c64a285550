/*
 * Derives captions from mount points, picks a letter for each and marks it in the label text. The
 * accelerator list runs parallel to the captions, so one without a free letter still gets an
 * entry.
 */
#include "media/DriveCaptions.h"

namespace media {

QString DriveCaption(const TDrive& drive) {
  const QString name = drive.mountPoint.section('/', -1);
  return name.isEmpty() ? drive.mountPoint : name;
}

QList<QChar> DriveAccelerators(const QStringList& captions, const QSet<QChar>& reserved) {
  QSet<QChar> taken;
  for (QChar c : reserved) taken.insert(c.toCaseFolded());
  QList<QChar> out;
  for (const QString& caption : captions) {
    QChar chosen;
    for (QChar c : caption) {
      if (!c.isLetter() || taken.contains(c.toCaseFolded())) continue;
      chosen = c;
      taken.insert(c.toCaseFolded());
      break;
    }
    out << chosen;
  }
  return out;
}

QString WithAccelerator(const QString& caption, QChar accelerator) {
  QString text = caption;
  // Doubling comes first so that the marker stays single: "R&D" with accelerator D becomes
  // "R&&&D".
  text.replace('&', "&&");
  if (accelerator.isNull()) return text;
  const qsizetype at = text.indexOf(accelerator);
  return at < 0 ? text : text.insert(at, '&');
}

}  // namespace media
