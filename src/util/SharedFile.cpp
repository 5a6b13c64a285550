/*
 * Duplicates a descriptor and reads it at explicit offsets, so readers neither depend on nor move
 * a file position.
 */
#include "util/SharedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

std::shared_ptr<const TSharedFile> TSharedFile::Share(int fd) {
  const int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return nullptr;
  return std::shared_ptr<const TSharedFile>(new TSharedFile(own));
}

TSharedFile::~TSharedFile() { ::close(fd_); }

int64_t TSharedFile::readAt(void* dest, int64_t count, int64_t offset) const {
  char* out = static_cast<char*>(dest);
  int64_t done = 0;
  while (done < count) {
    // One call may deliver less than asked, so the loop goes on behind the bytes already received.
    const ssize_t n = ::pread(fd_, out + done, static_cast<size_t>(count - done), offset + done);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    done += n;
  }
  return done;
}
