/*
 * Gathers small writes in a buffer and passes them to the file in order; written_ counts the bytes
 * the file has taken and fill_ those still waiting. The destructor closes the descriptor without
 * flushing, so the writer must end with close() to get the last bytes out.
 */
#include "util/WriteStream.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "util/StreamErrors.h"

TWriteStream::TWriteStream(const QString& fileName) : fileName_(fileName) {
  fd_ = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
               0666);
  if (fd_ < 0) fail(errno);
  buffer_ = std::make_unique<char[]>(kBufferSize);
}

TWriteStream::~TWriteStream() {
  if (fd_ >= 0) ::close(fd_);
}

void TWriteStream::fail(int err) {
  throw EWriteError(QString("Error writing %1: %2").arg(fileName_, strerror(err)));
}

void TWriteStream::write(const void* data, int64_t count) {
  if (count <= 0) return;
  const char* in = static_cast<const char*>(data);
  // With 30000 bytes waiting, 2768 more still fit exactly, 5000 more cause a flush and are then
  // buffered, and 40000 more are written directly after the flush.
  if (fill_ + count > kBufferSize) {
    flush();
    if (count >= kBufferSize) {
      // Large copies go straight to the file.
      while (count > 0) {
        ssize_t n = ::write(fd_, in, count);
        if (n < 0) {
          if (errno == EINTR) continue;
          fail(errno);
        }
        in += n;
        count -= n;
        written_ += n;
      }
      return;
    }
  }
  std::memcpy(buffer_.get() + fill_, in, count);
  fill_ += static_cast<int>(count);
}

void TWriteStream::flush() {
  const char* p = buffer_.get();
  while (fill_ > 0) {
    ssize_t n = ::write(fd_, p, fill_);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    p += n;
    fill_ -= static_cast<int>(n);
    written_ += n;
  }
}

void TWriteStream::patch(int64_t pos, const void* data, int64_t count) {
  flush();
  // pwrite leaves the file position alone, so later writes still append at the end.
  if (::pwrite(fd_, data, count, pos) != count) fail(errno ? errno : EIO);
}

void TWriteStream::sync() {
  flush();
  if (::fsync(fd_) != 0) fail(errno);
}

void TWriteStream::close() {
  flush();
  int fd = fd_;
  // Cleared first, so the destructor does not close the descriptor again if this close fails.
  fd_ = -1;
  if (::close(fd) != 0) fail(errno);
}
