#include "fileops/FileData.h"

#include <unistd.h>

#include <QByteArray>
#include <algorithm>
#include <cerrno>

namespace fileops {

namespace {

// A piece between two progress reports: large enough for the kernel's copy to run at full
// speed, small enough for a cancel to be felt at once.
constexpr off_t kPiece = 8 << 20;

class TPieceCopier {
 public:
  TPieceCopier(int in, int out) : in_(in), out_(out) {}

  // Copies [from, from + length); false with `result` set.
  bool Copy(off_t from, off_t length, TDataCopy& result) {
    off_t inPos = from, outPos = from;
    while (length > 0) {
      ssize_t n = -1;
      if (kernelCopy_) {
        n = ::copy_file_range(in_, &inPos, out_, &outPos, size_t(length), 0);
        if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS ||
                      errno == EOPNOTSUPP || errno == EPERM)) {
          kernelCopy_ = false;
          continue;
        }
        if (n < 0) {
          // copy_file_range does not tell which side failed; a read of the source does.
          const int why = errno;
          char probe;
          result = {false, ::pread(in_, &probe, 1, inPos) < 0, why};
          return false;
        }
        if (n == 0) break;  // the source became shorter: the rest stays a hole
      } else {
        if (buffer_.isEmpty()) buffer_.resize(1 << 20);
        const ssize_t got = ::pread(in_, buffer_.data(), size_t(std::min<off_t>(length, buffer_.size())), inPos);
        if (got < 0) {
          if (errno == EINTR) continue;
          result = {false, true, errno};
          return false;
        }
        if (got == 0) break;
        for (ssize_t done = 0; done < got;) {
          const ssize_t put = ::pwrite(out_, buffer_.constData() + done, size_t(got - done), outPos);
          if (put < 0) {
            if (errno == EINTR) continue;
            result = {false, false, errno};
            return false;
          }
          done += put;
          outPos += put;
        }
        inPos += got;
        n = got;
      }
      length -= n;
    }
    return true;
  }

 private:
  int in_, out_;
  bool kernelCopy_ = true;
  QByteArray buffer_;
};

}  // namespace

TDataCopy CopyFileData(int in, int out, off_t size, off_t allocated,
                       const std::function<bool(off_t)>& progress) {
  TDataCopy result;
  TPieceCopier copier(in, out);
  const bool dense = allocated >= size;
  off_t written = 0;
  for (off_t pos = 0; pos < size;) {
    off_t data = dense ? pos : ::lseek(in, pos, SEEK_DATA);
    if (data < 0 && errno == ENXIO) break;  // only a hole is left
    off_t hole = dense ? size : data < 0 ? size : ::lseek(in, data, SEEK_HOLE);
    if (data < 0 || hole < 0) {  // no hole support: all data
      data = pos;
      hole = size;
    }
    hole = std::min(hole, size);
    if (data > pos && progress && !progress(data - pos)) return {false, false, 0};
    for (off_t at = data; at < hole;) {
      const off_t piece = std::min(kPiece, hole - at);
      if (!copier.Copy(at, piece, result)) return result;
      at += piece;
      written = at;
      if (progress && !progress(piece)) return {false, false, 0};
    }
    pos = hole > pos ? hole : size;  // never round again on the same spot
  }
  // A hole at the end is made by the file's length.
  if (written < size && ::ftruncate(out, size) != 0) return {false, false, errno};
  return result;
}

}  // namespace fileops
