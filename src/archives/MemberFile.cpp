#include "archives/MemberFile.h"

#include <QDir>
#include <QFileInfo>

#include "archives/ArcErrors.h"

namespace archives {

TMemberFile::TMemberFile(const QString& path, const QString& archive)
    : path_(path), archive_(archive), file_(path) {
  // A symbolic link where the file goes would be followed by the save: the link is
  // removed, the file written in its place.
  QFileInfo info(path);
  if (info.isSymLink()) QFile::remove(path);
  if (!QDir().mkpath(info.absolutePath()) || QFileInfo(path).isDir() ||
      !file_.open(QIODevice::WriteOnly))
    throw EArchiveError(aeOpenError, path);
}

bool TMemberFile::Write(const char* data, qsizetype size) {
  if (file_.write(data, size) != size) writeFailed_ = true;
  return !writeFailed_;
}

void TMemberFile::Commit() {
  if (writeFailed_) {
    file_.cancelWriting();
    throw EArchiveError(aeWriteError, path_);
  }
  if (!file_.commit()) throw EArchiveError(aeCloseError, path_);
}

}  // namespace archives
