#pragma once
// Reading and writing below a folder without ever being led out of it. Media are outside
// input (someone else's stick, an old disc image), and so is whatever already lies in a
// destination folder: a symbolic link there, or one swapped in while we work, must not
// send a write or a read anywhere else. The folder is held open as a descriptor and every
// path below it is opened one name at a time from there with O_NOFOLLOW (openat, mkdirat,
// renameat: every kernel Linux runs on has them). A link met where a folder is needed
// ends the walk; a link at the last name is an item of its own: it is looked at, replaced
// as a whole by a rename, never written or read through. Names are the bytes given (no
// text conversion), and paths of any length work, since no call sees more than one name.
#include <sys/stat.h>

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <ctime>
#include <utility>
#include <vector>

namespace util {

// An owned file descriptor.
class TFd {
 public:
  TFd() = default;
  explicit TFd(int fd) : fd_(fd) {}
  TFd(TFd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  TFd& operator=(TFd&& o) noexcept {
    reset(std::exchange(o.fd_, -1));
    return *this;
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  ~TFd() { reset(); }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void reset(int fd = -1);
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

// The parts of a relative path split at `separator`, empty parts dropped. False when a
// part is "." or ".." or holds "/" or NUL: such a path is refused, never resolved.
bool SplitBelow(QByteArrayView path, char separator, QByteArrayList& parts);

// Where a walk below a folder stopped: errno (ELOOP for a symbolic link where a folder is
// needed, ENOTDIR for a file there) and the path of the name that failed, relative to the
// folder the walk started from.
struct TWalkError {
  int error = 0;
  QByteArray at;
};

// The folder `parts` below the open folder `base`, each part opened without following a
// link; missing ones made (mode 0777 less the umask) with `create`. Invalid, with `error`,
// when a part cannot be opened or made.
TFd OpenFolderBelow(int base, const QByteArrayList& parts, bool create,
                    TWalkError* error = nullptr);

// The folder at `path` itself, made with its parents when `create`. Its own path is the
// user's choice and taken as given; what lies below it is opened with OpenFolderBelow.
TFd OpenFolder(const QString& path, bool create);

// The item `name` of the open folder as it is (a link is not followed). False with errno.
bool StatAt(int dirFd, const QByteArray& name, struct stat& st);

// A regular file `name` of the open folder, opened for reading without following a link
// and without blocking on a FIFO or a device: ELOOP for a link, EINVAL for anything that
// is no regular file. Invalid with errno; `st` gets the file's status.
TFd OpenFileAt(int dirFd, const QByteArray& name, struct stat& st);

struct TFolderEntry {
  QByteArray name;
  struct stat st;  // its own status: a link is not followed
};
// The entries of the open folder but "." and "..", sorted by name; false with errno.
bool ListFolderAt(int dirFd, std::vector<TFolderEntry>& entries);

// The text a link `name` of the open folder holds; false with errno.
bool ReadLinkAt(int dirFd, const QByteArray& name, QByteArray& target);

// A file being written in an open folder under a temporary name. Commit puts it in place
// under its name, replacing whatever the name held (a link included, as a whole); a file
// never committed is removed, so a failed write harms nothing.
// The file is made under a hidden temporary name of this program's (".ondrak-..."), locked
// for as long as its writer lives, and renamed into place by Commit.
class TNewFile {
 public:
  // Made with `mode` less the umask; valid() false with errno on failure.
  TNewFile(int dirFd, QByteArray name, mode_t mode);
  ~TNewFile();
  TNewFile(const TNewFile&) = delete;
  TNewFile& operator=(const TNewFile&) = delete;
  bool valid() const { return bool(fd_); }
  int fd() const { return fd_.get(); }
  // Closes the file and renames it into place; false with errno.
  bool Commit();

 private:
  int dirFd_;
  QByteArray name_;
  QByteArray temp_;
  TFd fd_;
};

// Removes from the open folder the temporary files that writers killed meanwhile left
// there; never one that a live program holds (locked), nor one made a moment ago.
void RemoveStaleTemporaries(int dirFd);

// Makes `name` in the open folder a symbolic link to `target`, replacing whatever the
// name held, never a folder. False with errno.
bool PlaceLinkAt(int dirFd, const QByteArray& name, const QByteArray& target);

// Times (access, modification) of the item `name` without following a link.
bool SetTimesAt(int dirFd, const QByteArray& name, const struct timespec times[2]);

// What the user is told when `path` could not be written or made (errno `error`): a full
// disk, a read-only file system, a missing permission, a link refused, said as such.
QString OutputErrorText(int error, const QString& path);

// The same for a failed read of `path` on a medium.
QString InputErrorText(int error, const QString& path);

}  // namespace util
