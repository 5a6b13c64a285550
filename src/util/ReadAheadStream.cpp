/*
 * Reads a file through one buffer that mirrors the bytes from bufferStart_ on, with bufferPos_
 * marking the next byte to hand out. seek only moves these numbers; read and atEnd call refill
 * once the buffer is used up, and copyTo empties it and then goes past it. File reads use pread at
 * explicit offsets, so the descriptor's own position plays no part.
 */
#include "util/ReadAheadStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "util/SharedFile.h"
#include "util/StreamErrors.h"
#include "util/WriteStream.h"

TReadAheadStream::TReadAheadStream(const QString& fileName, int bufferSize)
    : fileName_(fileName), bufferSize_(std::clamp(bufferSize, 1, kMaxBufferSize)) {
  fd_ = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw EReadBufferError();
  struct stat st;
  // open accepts a folder for reading, so it is refused here. The destructor does not run when a
  // constructor throws, which is why the descriptor is closed by hand.
  if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd_);
    throw EReadBufferError();
  }
  rememberIdentity();
  buffer_ = std::make_unique<char[]>(bufferSize_);
}

void TReadAheadStream::rememberIdentity() {
  // If the file cannot be examined, the identity is the default one with all fields 0.
  identity_ = IdentityOfDescriptor(fd_).value_or(TFileIdentity());
}

TReadAheadStream::~TReadAheadStream() {
  if (fd_ >= 0) ::close(fd_);
}

// With bufferStart_ 1000 and bufferFill_ 500, a seek to 1500 keeps the buffer and the next read
// refills from there; 1501 drops it. A position past the end is accepted, and reading there yields
// nothing.
void TReadAheadStream::seek(int64_t pos) {
  if (pos >= bufferStart_ && pos <= bufferStart_ + bufferFill_) {
    bufferPos_ = static_cast<int>(pos - bufferStart_);
    return;
  }
  bufferStart_ = pos;
  bufferPos_ = bufferFill_ = 0;
}

std::shared_ptr<const TSharedFile> TReadAheadStream::shared() {
  // A null result is not remembered: the next call tries again.
  if (!shared_) shared_ = TSharedFile::Share(fd_);
  return shared_;
}

int64_t TReadAheadStream::size() const {
  struct stat st;
  return ::fstat(fd_, &st) == 0 ? st.st_size : 0;
}

// Call only with the buffer used up: the start moves on by the whole fill, so unread bytes would
// be skipped. position() stays the same, even when the read throws.
bool TReadAheadStream::refill() {
  bufferStart_ += bufferFill_;
  bufferPos_ = bufferFill_ = 0;
  for (;;) {
    ssize_t n = ::pread(fd_, buffer_.get(), bufferSize_, bufferStart_);
    if (n >= 0) {
      bufferFill_ = static_cast<int>(n);
      return n > 0;
    }
    if (errno != EINTR)
      throw EOSReadError(QString("Read error in %1: %2").arg(fileName_, strerror(errno)));
  }
}

int64_t TReadAheadStream::read(void* dest, int64_t count) {
  char* out = static_cast<char*>(dest);
  int64_t done = 0;
  while (done < count) {
    if (bufferPos_ >= bufferFill_ && !refill()) break;
    int64_t n = std::min<int64_t>(count - done, bufferFill_ - bufferPos_);
    std::memcpy(out + done, buffer_.get() + bufferPos_, n);
    bufferPos_ += static_cast<int>(n);
    done += n;
  }
  return done;
}

void TReadAheadStream::readExact(void* dest, int64_t count) {
  if (read(dest, count) != count) throw EReadError();
}

bool TReadAheadStream::copyTo(TWriteStream& out, int64_t count) {
  // What the buffer holds first, then large blocks straight from the file: copying
  // whole disk blocks of a catalog is the bulk of a save.
  int64_t n = std::min<int64_t>(count, bufferFill_ - bufferPos_);
  out.write(buffer_.get() + bufferPos_, n);
  bufferPos_ += static_cast<int>(n);
  count -= n;
  if (count == 0) return true;
  constexpr int64_t kChunk = 1 << 20;
  auto chunk = std::make_unique<char[]>(std::min(count, kChunk));
  // The buffer is used up here, so this is the first byte not yet copied.
  int64_t pos = position();
  while (count > 0) {
    ssize_t got = ::pread(fd_, chunk.get(), std::min(count, kChunk), pos);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw EOSReadError(QString("Read error in %1: %2").arg(fileName_, strerror(errno)));
    }
    if (got == 0) break;
    out.write(chunk.get(), got);
    pos += got;
    count -= got;
  }
  // Moves the stream past what was copied, also when the file ended early, so the next read goes
  // on from there.
  seek(pos);
  return count == 0;
}

// May read from the file to find out, without moving position(); the bytes it gets serve the next
// read.
bool TReadAheadStream::atEnd() {
  if (bufferPos_ < bufferFill_) return false;
  return !refill();
}
