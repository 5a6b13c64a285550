/*
 * Serves reads by position from one open file. Small ones are copied from a window that ReadSome
 * refills when the range is not inside it; larger ones go straight to the file through ReadDirect
 * and leave the window as it is.
 */
#include "archives/ArcStream.h"

#include <cstring>

#include "archives/ArcErrors.h"

namespace archives {

namespace {
constexpr qint64 kWindowSize = 64 * 1024;
constexpr qint64 kWindowedReadMax = 4096;
}  // namespace

bool TArcStream::Open(const QString& path) {
  Close();
  path_ = path;
  file_.setFileName(path);
  // Unbuffered, since the window already does the buffering.
  if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
  size_ = file_.size();
  return true;
}

void TArcStream::Close() {
  file_.close();
  size_ = 0;
  window_.clear();
  windowPos_ = -1;
}

void TArcStream::Fail() const { throw EArchiveError(aeReadError, path_); }

qint64 TArcStream::ReadDirect(qint64 pos, char* out, qint64 n) {
  if (!file_.seek(pos)) Fail();
  qint64 done = 0;
  // A read may return less than asked, so it repeats until the count is reached or the file ends.
  while (done < n) {
    qint64 got = file_.read(out + done, n - done);
    if (got < 0) Fail();
    if (got == 0) break;
    done += got;
  }
  return done;
}

qint64 TArcStream::ReadSome(qint64 pos, void* out, qint64 n) {
  if (pos < 0 || n < 0 || !file_.isOpen()) Fail();
  if (pos >= size_) return 0;
  n = qMin(n, size_ - pos);
  char* dst = static_cast<char*>(out);
  if (n > kWindowedReadMax) return ReadDirect(pos, dst, n);
  // A window filled at 0 covers bytes 0 to 65535; 29 bytes at 65520 would pass its end, so it is
  // refilled from 65520.
  if (windowPos_ < 0 || pos < windowPos_ || pos + n > windowPos_ + window_.size()) {
    qint64 len = qMin(kWindowSize, size_ - pos);
    window_.resize(len);
    windowPos_ = pos;
    qint64 got = ReadDirect(pos, window_.data(), len);
    window_.resize(got);
    if (got < n) n = got;
  }
  std::memcpy(dst, window_.constData() + (pos - windowPos_), size_t(n));
  return n;
}

void TArcStream::Read(qint64 pos, void* out, qint64 n) {
  if (!Holds(pos, n) || ReadSome(pos, out, n) != n) Fail();
}

QByteArray TArcStream::ReadBytes(qint64 pos, qint64 n) {
  // Checked before allocating, so a huge length from a damaged header throws instead of claiming
  // memory.
  if (!Holds(pos, n)) Fail();
  QByteArray bytes(n, Qt::Uninitialized);
  Read(pos, bytes.data(), n);
  return bytes;
}

}  // namespace archives
