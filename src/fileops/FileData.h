#pragma once
// The bytes of one file copied from descriptor to descriptor: holes stay holes (found with
// SEEK_DATA and SEEK_HOLE), data goes through copy_file_range where the kernel can do it
// between the two file systems, and through read and write where it cannot.
#include <sys/types.h>

#include <functional>

namespace fileops {

struct TDataCopy {
  bool ok = true;
  bool readFailed = false;  // else the write failed
  int error = 0;            // errno
};

// Copies `size` bytes of `in` to the empty file `out`, which ends up `size` bytes long.
// `progress` gets the bytes of each piece as it is done (and may return false to stop:
// then ok is false with error 0).
// `allocated` (st_blocks * 512) tells a file without holes, copied without looking for any.
TDataCopy CopyFileData(int in, int out, off_t size, off_t allocated,
                       const std::function<bool(off_t)>& progress);

}  // namespace fileops
