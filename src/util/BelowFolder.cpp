/*
 * Opens, lists, reads and replaces items relative to open folder descriptors. A path is first cut
 * into names by SplitBelow, and OpenFolderBelow then walks them to a descriptor that the *At
 * functions take together with a single name. Whatever is put in place, file or link, is first
 * made under a random temporary name in the same folder and then renamed over the final one.
 * Failures are reported through errno or TWalkError, so clean-up that makes system calls saves
 * errno first; the two text functions turn the number into a message.
 */
#include "util/BelowFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "util/FileLock.h"

namespace util {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A name no one else picks: the file is made with O_EXCL, so a clash only means another try.
constexpr char kTempPrefix[] = ".ondrak-";
// A temporary file is locked a moment after it is made: one without a lock is taken for a
// dead writer's only once it is older than this.
constexpr time_t kTempGraceSeconds = 10;

// 64 random bits in base 36 take at most 13 characters, so a name has 21 at most with the prefix.
QByteArray TempName() {
  return kTempPrefix + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

// The first `count` parts only: {"a", "b", "c"} with 2 gives "a/b".
QByteArray Joined(const QByteArrayList& parts, qsizetype count) {
  QByteArray out;
  for (qsizetype i = 0; i < count; ++i) out += (i ? "/" : "") + parts[i];
  return out;
}

}  // namespace

// Move assignment empties its source before it calls this, so a descriptor moved onto itself finds
// -1 here and is not closed.
void TFd::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

// With "/" as separator, "a//b/" gives {"a", "b"}. With another separator a part could still hold
// "/", which openat would take as several names. An empty path is accepted with no parts and
// stands for the base folder itself. After a refusal `parts` holds the names before the bad one.
bool SplitBelow(QByteArrayView path, char separator, QByteArrayList& parts) {
  parts.clear();
  for (const QByteArray& part : path.toByteArray().split(separator)) {
    if (part.isEmpty()) continue;
    if (part == "." || part == ".." || part.contains('/') || part.contains('\0')) return false;
    parts << part;
  }
  return true;
}

// The walk starts on a duplicate of `base`, so closing each level on the way down leaves the
// caller's descriptor open. With no parts the duplicate itself is the result.
TFd OpenFolderBelow(int base, const QByteArrayList& parts, bool create, TWalkError* error) {
  TFd current(::fcntl(base, F_DUPFD_CLOEXEC, 0));
  for (qsizetype i = 0; current && i < parts.size(); ++i) {
    const char* name = parts[i].constData();
    int fd = ::openat(current.get(), name, kFolderFlags);
    if (fd < 0 && errno == ENOENT && create) {
      // EEXIST means someone else made the name since the first open. Opening it again with the
      // same flags still refuses it if it is a link or a file.
      if (::mkdirat(current.get(), name, 0777) == 0 || errno == EEXIST)
        fd = ::openat(current.get(), name, kFolderFlags);
    }
    if (fd < 0) {
      // O_NOFOLLOW on a link gives ELOOP, and O_DIRECTORY on a file ENOTDIR; a link to a
      // folder may give ENOTDIR too: say what it is.
      const int why = errno;
      struct stat st {};
      const bool link = ::fstatat(current.get(), name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                        S_ISLNK(st.st_mode);
      // For {"a", "b", "c"} with a link at "b" this reports ELOOP at "a/b". `why` was taken before
      // fstatat, which may change errno.
      if (error) *error = {link ? ELOOP : why, Joined(parts, i + 1)};
      return TFd();
    }
    // The parent is closed only once its child is open, so a walk holds two descriptors at most,
    // however deep it goes.
    current.reset(fd);
  }
  // A failed step has returned already: only a failed duplication of `base` gets here, and it has
  // no name to report.
  if (!current && error && !error->error) *error = {errno, {}};
  return current;
}

// The result of mkpath is not looked at: if the folder could not be made, the open fails and its
// errno is what the caller sees.
TFd OpenFolder(const QString& path, bool create) {
  if (create) QDir().mkpath(path);
  return TFd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

bool StatAt(int dirFd, const QByteArray& name, struct stat& st) {
  return ::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

TFd OpenFileAt(int dirFd, const QByteArray& name, struct stat& st) {
  // O_NONBLOCK only matters for what is refused here: regular files ignore it.
  TFd fd(::openat(dirFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd) return fd;
  // The status comes from the open descriptor, not from the name, so it describes the very file
  // that will be read even if the name is replaced meanwhile.
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return TFd();
  }
  return fd;
}

// Opening "." anew gives the listing its own read position. A duplicate of `dirFd` would share
// one, and a second listing would start where the first ended.
bool ListFolderAt(int dirFd, std::vector<TFolderEntry>& entries) {
  entries.clear();
  // fdopendir takes the descriptor over; the caller keeps its own.
  const int own = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = own < 0 ? nullptr : ::fdopendir(own);
  if (!dir) {
    if (own >= 0) ::close(own);
    return false;
  }
  // readdir returns null both at the end and on an error; only errno tells them apart, so it must
  // be 0 before each call.
  errno = 0;
  while (const dirent* d = ::readdir(dir)) {
    const QByteArray name(d->d_name);
    if (name == "." || name == "..") continue;
    TFolderEntry e{name, {}};
    // An entry that vanished since readdir named it is left out and does not fail the listing. The
    // errno it leaves is cleared below.
    if (StatAt(dirFd, name, e.st)) entries.push_back(std::move(e));
    errno = 0;
  }
  const int why = errno;
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const TFolderEntry& a, const TFolderEntry& b) { return a.name < b.name; });
  errno = why;
  return why == 0;
}

bool ReadLinkAt(int dirFd, const QByteArray& name, QByteArray& target) {
  struct stat st {};
  if (!StatAt(dirFd, name, st)) return false;
  if (!S_ISLNK(st.st_mode)) {
    errno = EINVAL;
    return false;
  }
  // st_size is the link's length on most file systems, 0 on some (procfs): grow as needed.
  qsizetype size = qMax<qsizetype>(st.st_size + 1, 256);
  // readlinkat neither ends the text with NUL nor says that it cut it, so a full buffer counts as
  // cut. A 300-byte link with st_size 0 fills the first 256 bytes, then fits in 512.
  for (;;) {
    target.resize(size);
    const ssize_t n = ::readlinkat(dirFd, name.constData(), target.data(), size_t(size));
    if (n < 0) return false;
    if (n < size) {
      target.resize(n);
      return true;
    }
    size *= 2;
  }
}

// `dirFd` is borrowed and must stay open as long as this object, since Commit and the destructor
// both use it. Only a name clash is tried again; other errors end the loop at once.
TNewFile::TNewFile(int dirFd, QByteArray name, mode_t mode)
    : dirFd_(dirFd), name_(std::move(name)) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    temp_ = TempName();
    fd_.reset(::openat(dirFd_, temp_.constData(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (fd_ || errno != EEXIST) break;
  }
  if (!fd_) {
    // An empty temp_ tells the destructor that there is nothing to remove.
    temp_.clear();
    return;
  }
  TryWriteLock(fd_.get());  // without locks (some shares), the age alone decides
}

void RemoveStaleTemporaries(int dirFd) {
  const int own = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = own < 0 ? nullptr : ::fdopendir(own);
  if (!dir) {
    if (own >= 0) ::close(own);
    return;
  }
  const time_t now = ::time(nullptr);
  while (dirent* e = ::readdir(dir)) {
    if (::strncmp(e->d_name, kTempPrefix, sizeof kTempPrefix - 1) != 0) continue;
    const int fd = ::openat(::dirfd(dir), e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    // With the clock at 110, a file last written at 100 is kept (10 is not more than 10); at 111
    // it goes if no one holds its lock. Writing moves st_mtime on, so the age counts from the last
    // write.
    const bool stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                       now - st.st_mtime > kTempGraceSeconds && !LockedElsewhere(fd);
    ::close(fd);
    if (stale) ::unlinkat(::dirfd(dir), e->d_name, 0);
  }
  ::closedir(dir);
}

TNewFile::~TNewFile() {
  if (temp_.isEmpty()) return;
  // A caller may read errno after a failed write or Commit once this object is gone; close and
  // unlinkat must not overwrite it.
  const int saved = errno;
  fd_.reset();
  ::unlinkat(dirFd_, temp_.constData(), 0);
  errno = saved;
}

// Works once: the descriptor is given up before close, so a second call returns false and nothing
// closes the number twice. If a step fails temp_ stays set, and the destructor removes the file.
bool TNewFile::Commit() {
  if (!fd_) return false;
  // A network file system may only report a failed write at close.
  if (::close(fd_.release()) != 0 && errno != EINTR) return false;
  // Both names are in one folder, so the rename is a single step: others see the old item or the
  // complete new file.
  if (::renameat(dirFd_, temp_.constData(), dirFd_, name_.constData()) != 0) return false;
  temp_.clear();
  return true;
}

// symlinkat cannot replace an existing name, hence the detour through a temporary link and a
// rename. After 16 clashes errno is still EEXIST.
bool PlaceLinkAt(int dirFd, const QByteArray& name, const QByteArray& target) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    const QByteArray temp = TempName();
    if (::symlinkat(target.constData(), dirFd, temp.constData()) != 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (::renameat(dirFd, temp.constData(), dirFd, name.constData()) == 0) return true;
    const int why = errno;
    ::unlinkat(dirFd, temp.constData(), 0);
    errno = why;
    return false;
  }
  return false;
}

bool SetTimesAt(int dirFd, const QByteArray& name, const struct timespec times[2]) {
  return ::utimensat(dirFd, name.constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

QString OutputErrorText(int error, const QString& path) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return QStringLiteral("The destination disk is full: \"%1\" could not be written.").arg(path);
    case EROFS:
      return QStringLiteral("The destination is read-only: \"%1\" could not be written.").arg(path);
    case EACCES:
    case EPERM:
      return QStringLiteral("No permission to write \"%1\".").arg(path);
    case ELOOP:
      return QStringLiteral("\"%1\" is a symbolic link: nothing is written through it.").arg(path);
    case ENOTDIR:
      return QStringLiteral("\"%1\" is a file where a folder is needed.").arg(path);
    // What the rename in TNewFile::Commit or PlaceLinkAt gives when the name holds a folder.
    case EISDIR:
      return QStringLiteral("\"%1\" is a folder: a file cannot replace it.").arg(path);
    default:
      // Both values go into one arg call: with two calls in a row, a "%2" inside the path would be
      // replaced by the error text.
      return QStringLiteral("\"%1\" could not be written: %2.")
          .arg(path, QString::fromLocal8Bit(std::strerror(error)));
  }
}

QString InputErrorText(int error, const QString& path) {
  switch (error) {
    case ENOENT:
      return QStringLiteral("\"%1\" is not on the medium any more.").arg(path);
    case ELOOP:
      return QStringLiteral("\"%1\" is a symbolic link on the medium: it is not followed.").arg(path);
    case ENOTDIR:
      return QStringLiteral("\"%1\" is a file on the medium where a folder is catalogued.").arg(path);
    // OpenFileAt sets this for a folder, a FIFO or a device.
    case EINVAL:
      return QStringLiteral("\"%1\" is not a regular file on the medium.").arg(path);
    case EACCES:
    case EPERM:
      return QStringLiteral("No permission to read \"%1\".").arg(path);
    default:
      return QStringLiteral("\"%1\" could not be read: %2.")
          .arg(path, QString::fromLocal8Bit(std::strerror(error)));
  }
}

}  // namespace util
