#pragma once
// One directory of what a walk reads, listed: a directory of a mounted volume, or a folder
// of a disk image read without mounting it. The walk sees both alike, so one walk applies
// the same rules, names and archive and description reading to either.
#include <QByteArrayView>
#include <cstdint>
#include <memory>

#include "model/Types.h"

namespace scan {

struct TDirEntry {
  QByteArrayView name;  // valid until the next entry is read
  bool isDirectory = false;
  // A regular file whose contents can be read at the directory's path (of an image: one
  // the walk asked to have its contents at hand).
  bool isRegular = false;
  bool otherVolume = false;  // a directory where another volume is mounted
  uint8_t attributes = 0;
  int64_t size = 0;
  int64_t allocated = -1;  // bytes the file occupies on the volume; -1 when not told
  DosDateTime creationTime = 0, writeTime = 0, accessTime = 0;
};

class TFolderReader {
 public:
  virtual ~TFolderReader() = default;
  // The next entry ("." and ".." are passed over); false at the end of the listing or
  // when it broke off.
  virtual bool Next(TDirEntry& entry) = 0;
  // The entry `name` of the directory, as the listing gives it; false when it is gone or
  // cannot be examined.
  virtual bool Examine(const char* name, TDirEntry& entry) = 0;
  // The listing broke off, or an entry could not be examined.
  virtual bool Incomplete() const = 0;
  // The listing is done; sub-folders can still be opened.
  virtual void EndListing() = 0;
  // The sub-directory `name`, ready to be listed; nullptr when it cannot be read.
  virtual std::unique_ptr<TFolderReader> OpenFolder(const char* name) = 0;
};

// The DOS attributes a file system without them gets: directory 16, read-only when the
// owner may not write, hidden for names starting with ".", and the symbolic-link flag.
uint8_t DerivedAttributes(uint32_t mode, const char* name);

}  // namespace scan
