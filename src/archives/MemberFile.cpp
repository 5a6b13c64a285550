/*
 * Writes one member through a temporary state that Commit makes final; the first write error
 * sticks, so later writes do nothing and Commit throws.
 */
#include "archives/MemberFile.h"

#include <unistd.h>

#include <cerrno>

#include "archives/ArcErrors.h"

namespace archives {

// file_ is made from folder_, so folder_ must stay declared before it. outputError is kept by
// reference and must outlive this object.
TMemberFile::TMemberFile(util::TFd folder, const QByteArray& name, const QString& path,
                         const QString& archive, QString& outputError)
    : folder_(std::move(folder)), file_(folder_.get(), name, 0666), path_(path), archive_(archive),
      outputError_(outputError) {
  if (!file_.valid()) {
    outputError_ = util::OutputErrorText(errno, path_);
    throw EArchiveError(aeOpenError, path_);
  }
}

bool TMemberFile::Write(const char* data, qsizetype size) {
  while (!writeError_ && size > 0) {
    const ssize_t put = ::write(file_.fd(), data, size_t(size));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A write that takes no bytes sets no errno, so it is reported as a full disk rather than
      // retried forever.
      writeError_ = put < 0 ? errno : ENOSPC;
      outputError_ = util::OutputErrorText(writeError_, path_);
      break;
    }
    data += put;
    size -= put;
  }
  return !writeError_;
}

void TMemberFile::Commit() {
  // Write has already set the message, so only the exception is left to raise.
  if (writeError_) {
    throw EArchiveError(aeWriteError, path_);
  }
  if (!file_.Commit()) {
    outputError_ = util::OutputErrorText(errno, path_);
    throw EArchiveError(aeCloseError, path_);
  }
}

}  // namespace archives
