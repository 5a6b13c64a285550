/*
 * Both functions describe the same whole-file write lock to fcntl, one to take it, the other to
 * ask about it.
 */
#include "util/FileLock.h"

#include <fcntl.h>

#include <cerrno>

namespace {

// Zeroed l_start and l_len reach from the first byte to the end, however far the file grows; F_OFD
// commands also require l_pid to be 0.
struct flock WholeFile() {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  return fl;
}

}  // namespace

int TryWriteLock(int fd) {
  struct flock fl = WholeFile();
  if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return 1;
  return errno == EAGAIN || errno == EACCES ? 0 : -1;
}

// A failed query also gives false, so RemoveStaleTemporaries then goes by age alone.
bool LockedElsewhere(int fd) {
  struct flock fl = WholeFile();
  return ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}
