#pragma once
// What tells one version of a file from another without reading it: the device and inode
// (a file put in place by a rename is a new inode), its size, and the modification and
// status change times to the nanosecond. The status change time cannot be set back by
// programs that restore the modification time, and moves the file's own rename too.
#include <sys/types.h>

#include <QString>
#include <cstdint>
#include <optional>

struct TFileIdentity {
  dev_t dev = 0;
  ino_t ino = 0;
  int64_t size = 0;
  int64_t mtimeNs = 0;
  int64_t ctimeNs = 0;
  bool operator==(const TFileIdentity&) const = default;
};

// The file at `path` now (links followed); nothing when it does not exist or cannot be
// examined.
std::optional<TFileIdentity> IdentityOfPath(const QString& path);
// The file open on `fd`.
std::optional<TFileIdentity> IdentityOfDescriptor(int fd);
