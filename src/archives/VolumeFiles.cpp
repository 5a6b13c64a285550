#include "archives/VolumeFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace archives {

QString FindVolumeFile(const QString& currentVolume, const QString& name) {
  QString base = name;
  base.replace(u'\\', u'/');
  base = base.mid(base.lastIndexOf(u'/') + 1);
  if (base.isEmpty() || base == u"." || base == u"..") return QString();
  QDir dir = QFileInfo(currentVolume).absoluteDir();
  QFileInfo exact(dir.filePath(base));
  if (exact.exists()) return exact.isFile() ? exact.filePath() : QString();
  const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& entry : entries)
    if (entry.compare(base, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
  return QString();
}

QString NextNumberedVolume(const QString& volume) {
  QFileInfo info(volume);
  const QString suffix = info.suffix();
  const QString stem = info.fileName().left(info.fileName().size() - suffix.size());
  int number = 0;
  QChar letter = suffix.isEmpty() ? QChar(u'A') : suffix[0];
  bool ok = false;
  if (suffix.size() == 3 && suffix[1].isDigit() && suffix[2].isDigit()) {
    number = suffix.mid(suffix[0].isDigit() ? 0 : 1).toInt(&ok);
    if (!ok) number = 0;
  }
  ++number;
  if (number > kMaxVolumes) return QString();
  QString ext = number < 100 ? QStringLiteral("%1%2").arg(letter).arg(number, 2, 10, QChar(u'0'))
                             : QString::number(number);
  return info.dir().filePath((suffix.isEmpty() ? stem + u'.' : stem) + ext);
}

QStringList RarVolumeSet(const QString& first) {
  QStringList set{first};
  QFileInfo info(first);
  static const QRegularExpression kPart(QStringLiteral("^(.*\\.part)(\\d+)(\\.rar)$"),
                                        QRegularExpression::CaseInsensitiveOption);
  QRegularExpressionMatch part = kPart.match(info.fileName());
  for (int n = 1; n <= kMaxVolumes; ++n) {
    QString name;
    if (part.hasMatch()) {
      int width = int(part.capturedLength(2));
      name = part.captured(1) +
             QStringLiteral("%1").arg(part.captured(2).toInt() + n, width, 10, QChar(u'0')) +
             part.captured(3);
    } else if (info.suffix().compare(QStringLiteral("rar"), Qt::CaseInsensitive) == 0) {
      QChar r = info.suffix()[0];
      name =
          info.completeBaseName() + u'.' + r + QStringLiteral("%1").arg(n - 1, 2, 10, QChar(u'0'));
    } else {
      break;
    }
    QString path = FindVolumeFile(first, name);
    if (path.isEmpty()) break;
    set << path;
  }
  return set;
}

}  // namespace archives
