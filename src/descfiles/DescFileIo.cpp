/*
 * Finds and replaces files inside a folder that is already open as a descriptor. A caller settles
 * the name on disk with ExistingFileName, builds the bytes with DosLines and hands both to
 * ReplaceFile.
 */
#include "descfiles/DescFileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include "util/BelowFolder.h"

namespace descfiles {

namespace {

bool WriteAll(int fd, const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    // write may take only part of the bytes, so each round goes on from `done`.
    const ssize_t n = ::write(fd, bytes.constData() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

}  // namespace

QByteArray ExistingFileName(int dirFd, const QByteArray& name) {
  // fdopendir takes over the descriptor and closedir closes it, so the listing gets one of its own
  // and `dirFd` stays open for the caller.
  const int own = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = own < 0 ? nullptr : ::fdopendir(own);
  if (!dir) {
    if (own >= 0) ::close(own);
    return name;
  }
  QByteArray found = name;
  while (dirent* e = ::readdir(dir)) {
    if (::strcasecmp(e->d_name, name.constData()) != 0) continue;
    struct stat st;
    if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

bool ReplaceFile(int dirFd, const QByteArray& name, const QByteArray& contents) {
  util::RemoveStaleTemporaries(dirFd);
  util::TNewFile file(dirFd, name, 0666);
  if (!file.valid()) return false;
  struct stat old;
  const bool existed = util::StatAt(dirFd, name, old) && S_ISREG(old.st_mode);
  // The order matters: && stops at the first failure, so Commit is reached only after data, mode
  // and sync have succeeded.
  return WriteAll(file.fd(), contents) && (!existed || ::fchmod(file.fd(), old.st_mode & 07777) == 0) &&
         ::fsync(file.fd()) == 0 && file.Commit();
}

QByteArray DosLines(const QStringList& lines) {
  QByteArray out;
  for (const QString& line : lines) out += line.toUtf8() + "\r\n";
  return out;
}

}  // namespace descfiles
