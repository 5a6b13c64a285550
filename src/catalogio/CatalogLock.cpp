/*
 * Lets one writer at a time hold a catalog through a lock file kept beside it. Acquire opens or
 * creates that file, tries the lock and polls until it has it, the time runs out or an error
 * occurs. It hands out a lock object only when the locked descriptor is still the file at the
 * name, and the destructor removes the name before closing the descriptor.
 */
#include "catalogio/CatalogLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>

#include "catalogio/FileSteps.h"
#include "util/FileLock.h"

namespace catalogio {

namespace {

constexpr int kPollMs = 20;
constexpr int kNoticeAfterMs = 1000;

QByteArray Enc(const QString& path) { return QFile::encodeName(path); }

// Whether the lock file open on `fd` is still the one at `path`.
bool StillAtName(int fd, const QString& path) {
  struct stat held, named;
  // Device and inode together identify a file, so a lock file removed and created anew under the
  // same name does not match. A failed stat, as when the name is gone, also counts as no match.
  return ::fstat(fd, &held) == 0 && ::stat(Enc(path).constData(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

QString LockFileName(const QString& catalogFile) {
  const QFileInfo real(ResolveLinks(catalogFile));
  return real.absolutePath() + "/." + real.fileName() + ".lock";
}

TCatalogLock::TCatalogLock(QString catalog, QString lockFile, int fd)
    : catalog_(std::move(catalog)), lockFile_(std::move(lockFile)), fd_(fd) {}

TCatalogLock::~TCatalogLock() {
  // Removed while still held, so that no one can lock the file at the name and then find
  // it gone.
  ::unlink(Enc(lockFile_).constData());
  ::close(fd_);
}

std::unique_ptr<TCatalogLock> TCatalogLock::Acquire(const QString& catalogFile, int waitSeconds,
                                                    const std::function<void()>& waiting,
                                                    const std::function<void()>& breathe,
                                                    QString* error) {
  const QString lockFile = LockFileName(catalogFile);
  QElapsedTimer clock;
  clock.start();
  bool told = false;
  for (;;) {
    const int fd = ::open(Enc(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (error) *error = QString("Can not lock %1: %2").arg(catalogFile, SystemErrorText(errno));
      return nullptr;
    }
    const int got = TryWriteLock(fd);
    if (got == 1 && StillAtName(fd, lockFile))
      return std::unique_ptr<TCatalogLock>(new TCatalogLock(catalogFile, lockFile, fd));
    // Kept before close, which may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (got < 0) {
      if (error) *error = QString("Can not lock %1: %2").arg(catalogFile, SystemErrorText(err));
      return nullptr;
    }
    if (got == 1) continue;  // the holder removed it just now: lock the new one
    // Checked after an attempt, so with waitSeconds 0 a free lock is still taken and a busy one
    // fails without a pause.
    if (clock.elapsed() >= qint64(waitSeconds) * 1000) {
      if (error)
        *error = QString("Another program is saving %1. Try again when it has finished.")
                     .arg(catalogFile);
      return nullptr;
    }
    if (!told && clock.elapsed() >= kNoticeAfterMs) {
      told = true;
      if (waiting) waiting();
    }
    if (breathe) breathe();
    QThread::msleep(kPollMs);
  }
}

}  // namespace catalogio
