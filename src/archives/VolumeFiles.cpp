/*
 * Works out how the files of a multi-volume archive follow each other, from their names and, for
 * cabinets, a header flag. NextNumberedVolume and NextRarVolume only build the following name,
 * without looking at the disk. FindVolumeFile ties a name to a real file in the current volume's
 * folder; IsLaterVolume uses it for lettered suffixes and RarVolumeSet for each step. An empty
 * string means no such file or no further name.
 */
#include "archives/VolumeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "archives/ByteOrder.h"

namespace archives {

namespace {

// The cabinet header's flag for "a previous cabinet precedes this one".
bool CabinetHasPrevious(const QString& path) {
  QFile f(path);
  uchar h[32];
  // A file that cannot be opened or has fewer than 32 bytes counts as having no previous cabinet.
  if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || f.read(reinterpret_cast<char*>(h), 32) != 32)
    return false;
  return h[0] == 'M' && h[1] == 'S' && h[2] == 'C' && h[3] == 'F' && (Le16(h + 30) & 1);
}

}  // namespace

bool IsLaterVolume(const QString& path) {
  const QFileInfo info(path);
  const QString suffix = info.suffix().toUpper();
  if (suffix == u"CAB") return CabinetHasPrevious(path);
  // Leading zeros are skipped, so part1 and part01 do not match while part02 and part10 do.
  static const QRegularExpression kPart(QStringLiteral("\\.part0*([2-9]|[1-9]\\d+)\\.rar$"),
                                        QRegularExpression::CaseInsensitiveOption);
  if (kPart.match(info.fileName()).hasMatch()) return true;
  if (suffix.size() != 3 || !suffix[1].isDigit() || !suffix[2].isDigit()) return false;
  // A suffix such as A01 is not enough by itself: the set's first file, here NAME.ARJ, must lie
  // beside it.
  const char* base = suffix[0] == u'A' ? ".ARJ" : suffix[0] == u'R' ? ".RAR" : suffix[0] == u'Z' ? ".ZIP" : nullptr;
  return base && !FindVolumeFile(path, info.completeBaseName() + QLatin1String(base)).isEmpty();
}

QString FindVolumeFile(const QString& currentVolume, const QString& name) {
  QString base = name;
  base.replace(u'\\', u'/');
  base = base.mid(base.lastIndexOf(u'/') + 1);
  if (base.isEmpty() || base == u"." || base == u"..") return QString();
  QDir dir = QFileInfo(currentVolume).absoluteDir();
  QFileInfo exact(dir.filePath(base));
  // A folder with the exact name ends the search; no match in another case is tried.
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
    // A suffix led by a digit is read whole, so 100 goes on to 101. Otherwise the letter is left
    // out: A99 gives 99, then 100. ARJ has no digits and stays at 0, which leads to A01.
    number = suffix.mid(suffix[0].isDigit() ? 0 : 1).toInt(&ok);
    if (!ok) number = 0;
  }
  ++number;
  if (number > kMaxVolumes) return QString();
  QString ext = number < 100 ? QStringLiteral("%1%2").arg(letter).arg(number, 2, 10, QChar(u'0'))
                             : QString::number(number);
  return info.dir().filePath((suffix.isEmpty() ? stem + u'.' : stem) + ext);
}

QString NextRarVolume(const QString& volume) {
  const QFileInfo info(volume);
  static const QRegularExpression kPart(QStringLiteral("^(.*\\.part)(\\d+)(\\.rar)$"),
                                        QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch part = kPart.match(info.fileName());
  QString name;
  if (part.hasMatch()) {
    const int number = part.captured(2).toInt() + 1;
    if (number > kMaxVolumes) return QString();
    // The old digit count is only a minimum width: part09 becomes part10, and so does part9.
    name = part.captured(1) +
           QStringLiteral("%1").arg(number, int(part.capturedLength(2)), 10, QChar(u'0')) +
           part.captured(3);
  } else {
    const QString suffix = info.suffix();
    int number = -1;
    if (suffix.compare(QStringLiteral("rar"), Qt::CaseInsensitive) == 0)
      number = 0;
    else if (suffix.size() == 3 && suffix[1].isDigit() && suffix[2].isDigit())
      number = suffix.mid(1).toInt() + 1;
    if (number < 0 || number > kMaxVolumes) return QString();
    name = info.completeBaseName() + u'.' + suffix[0] +
           QStringLiteral("%1").arg(number, 2, 10, QChar(u'0'));
  }
  return info.dir().filePath(name);
}

QStringList RarVolumeSet(const QString& first) {
  QStringList set{first};
  for (int n = 1; n <= kMaxVolumes; ++n) {
    const QString next = NextRarVolume(set.last());
    // The path found, not the built name, starts the next round, and the first gap ends the set.
    const QString path = next.isEmpty() ? QString() : FindVolumeFile(set.last(), next);
    if (path.isEmpty()) break;
    set << path;
  }
  return set;
}

}  // namespace archives
