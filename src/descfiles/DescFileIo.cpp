/*
 * Finds a file by name in any case and replaces a file's contents in one step. The new contents go
 * to a temporary file, which is renamed over the target only when fully written and flushed.
 */
#include "descfiles/DescFileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace descfiles {

namespace {

// write may take only part of the bytes, so the loop goes on from `done`. An interrupted call is
// repeated; a result of 0 counts as failure, which keeps the loop from running forever.
bool WriteAll(int fd, const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

}  // namespace

QByteArray ExistingFileName(const QByteArray& dirPath, const QByteArray& name) {
  DIR* dir = ::opendir(dirPath.constData());
  if (!dir) return name;
  QByteArray found = name;
  while (dirent* e = ::readdir(dir)) {
    if (::strcasecmp(e->d_name, name.constData()) != 0) continue;
    struct stat st;
    // Links are not followed, so a link or folder of that name is passed over and the search goes
    // on.
    if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

bool ReplaceFile(const QByteArray& path, const QByteArray& contents) {
  const qsizetype slash = path.lastIndexOf('/');
  // The same folder is needed because rename cannot cross file systems.
  QByteArray temp = path.left(slash + 1) + ".ondrak-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  struct stat old;
  const bool existed = ::stat(path.constData(), &old) == 0;
  // The umask can only be read by setting it, so it is put back at once.
  const mode_t umaskNow = ::umask(0);
  ::umask(umaskNow);
  // With a umask of 022 a new file gets 0666 & ~022 = 0644. mkostemp itself gives access to the
  // owner only.
  const mode_t mode = existed ? (old.st_mode & 07777) : (0666 & ~umaskNow);
  const bool ok = WriteAll(fd, contents) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !ok || ::rename(temp.constData(), path.constData()) != 0) {
    ::unlink(temp.constData());
    return false;
  }
  return true;
}

QByteArray DosLines(const QStringList& lines) {
  QByteArray out;
  for (const QString& line : lines) out += line.toUtf8() + "\r\n";
  return out;
}

}  // namespace descfiles
