/*
 * Runs the directory walk of the detected format and supplies what the walks share. WalkDirectory
 * picks the walk from the format row; the walk hands members to Emit and calls OpenNextVolume
 * where a set goes on.
 */
#include "archives/DirectoryWalk.h"

#include <QDir>
#include <QFileInfo>

#include "archives/ArcErrors.h"
#include "archives/ArcFormats.h"
#include "archives/VolumeFiles.h"

namespace archives {

TWalk::TWalk(TArcStream& f, const TArcDetection& d, TArcComment& c,
             std::function<TVisit(TArcMember&)> visit,
             std::function<void(int, const QString&)> notice)
    : file(f), detection(d), comment(c), visit_(std::move(visit)), notice_(std::move(notice)) {}

bool TWalk::Emit(TArcMember& member) {
  member.volume = file.Path();
  // A negative dataSize means the walk left it unset. A walk that adds up split parts sets it
  // beforehand: for ARJ parts of 1000 and 400 bytes, the second has packedSize 1400 but dataSize
  // 400.
  if (member.dataSize < 0) {
    member.dataSize = member.packedSize;
    member.dataUnpacked = member.unpackedSize;
  }
  TVisit v = visit_(member);
  if (v == TVisit::vsReported) ++reported;
  return v != TVisit::vsStop;
}

void TWalk::OpenNextVolume(const QString& name) {
  QString current = file.Path();
  if (opened_.isEmpty()) opened_ << QFileInfo(current).canonicalFilePath();
  if (opened_.size() > kMaxVolumes) throw EArchiveError(aeTooManyVolumes, current);
  file.Close();
  QString wanted =
      QFileInfo(current).dir().filePath(QFileInfo(QString(name).replace(u'\\', u'/')).fileName());
  QString path = FindVolumeFile(current, name);
  if (path.isEmpty()) {
    if (notice_) notice_(aeNextVolume, wanted);
    // The notice handler may have made the volume available, so the lookup is repeated once.
    path = FindVolumeFile(current, name);
  }
  if (path.isEmpty()) throw EArchiveError(aeFileNotFound, wanted);
  const QString canonical = QFileInfo(path).canonicalFilePath();
  // A set that names a volume already read would otherwise go round in circles. Canonical paths
  // also catch a link to such a volume.
  if (opened_.contains(canonical)) throw EArchiveError(aeBadFileHeader, path);
  opened_ << canonical;
  if (!file.Open(path)) throw EArchiveError(aeReadError, path);
}

QByteArray TakeCString(const QByteArray& block, qsizetype& at, const QString& archive) {
  qsizetype end = block.indexOf('\0', at);
  // An empty text is valid: with `at` on a NUL the result is empty and `at` moves on by one.
  if (at > block.size() || end < 0) throw EArchiveError(aeBadFileHeader, archive);
  QByteArray s = block.mid(at, end - at);
  at = end + 1;
  return s;
}

QByteArray UpToNul(const char* field, qsizetype size) {
  qsizetype n = 0;
  while (n < size && field[n]) ++n;
  return QByteArray(field, n);
}

QByteArray UpToNul(const QByteArray& field) { return UpToNul(field.constData(), field.size()); }

}  // namespace archives

namespace archives {

void WalkDirectory(TWalk& walk) {
  const TArcFormatRow* row = FormatRowOf(walk.detection.type);
  if (!row || !row->walk) throw EArchiveError(aeUnknownFileType, walk.file.Path());
  row->walk(walk);
}

}  // namespace archives
