#include "descfiles/DescFileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "util/FileLock.h"

namespace descfiles {

namespace {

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

// The temporary files of writes in progress: a hidden name of this program's, locked
// (an open-file-description lock) by the writer for as long as it lives.
constexpr char kTempPrefix[] = ".ondrak-";
// A temporary file is locked a moment after it is made: one without a lock is taken for
// a dead writer's only once it is older than this.
constexpr time_t kTempGraceSeconds = 10;

// Removes the temporary files that writers killed meanwhile left in the folder; never
// one that a live program holds.
void RemoveStaleTemporaries(const QByteArray& dirPath) {
  DIR* dir = ::opendir(dirPath.constData());
  if (!dir) return;
  const time_t now = ::time(nullptr);
  while (dirent* e = ::readdir(dir)) {
    if (::strncmp(e->d_name, kTempPrefix, sizeof kTempPrefix - 1) != 0) continue;
    const int fd = ::openat(::dirfd(dir), e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    const bool stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                       now - st.st_mtime > kTempGraceSeconds && !LockedElsewhere(fd);
    ::close(fd);
    if (stale) ::unlinkat(::dirfd(dir), e->d_name, 0);
  }
  ::closedir(dir);
}

// A new temporary file beside `path`, locked for this writer; -1 when none can be made.
int CreateLockedTemporary(const QByteArray& path, QByteArray& temp) {
  temp = path.left(path.lastIndexOf('/') + 1) + kTempPrefix + "XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  TryWriteLock(fd);  // without locks (some shares), the age alone decides
  return fd;
}

}  // namespace

QByteArray ExistingFileName(const QByteArray& dirPath, const QByteArray& name) {
  DIR* dir = ::opendir(dirPath.constData());
  if (!dir) return name;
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

bool ReplaceFile(const QByteArray& path, const QByteArray& contents) {
  const qsizetype slash = path.lastIndexOf('/');
  RemoveStaleTemporaries(slash >= 0 ? path.left(slash + 1) : QByteArray("."));
  QByteArray temp;
  const int fd = CreateLockedTemporary(path, temp);
  if (fd < 0) return false;
  struct stat old;
  const bool existed = ::stat(path.constData(), &old) == 0;
  const mode_t umaskNow = ::umask(0);
  ::umask(umaskNow);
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
