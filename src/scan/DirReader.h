#pragma once
// Listing one directory of a medium: the directory's entries with one statx each, read
// relative to the directory's descriptor. Symbolic links are entries of their own, never
// followed; a directory where another volume is mounted is marked, so the walk can stay
// on its volume.
#include <QByteArrayView>
#include <cstdint>
#include <memory>

#include "model/Types.h"
#include "scan/DosClock.h"

namespace scan {

// Where DOS attributes come from: FAT keeps real ones; elsewhere they are derived
// (directory, read-only when the owner may not write, hidden for names starting with ".").
enum class TAttributeSource { Derived, Fat };

// The mount a walk stays on.
struct TVolumeId {
  uint32_t devMajor = 0, devMinor = 0;
  uint64_t mountId = 0;
  bool hasMountId = false;
};

struct TDirEntry {
  QByteArrayView name;  // valid until the next entry is read
  bool isDirectory = false;
  bool isRegular = false;
  bool otherVolume = false;  // a directory where another volume is mounted
  uint8_t attributes = 0;
  int64_t size = 0;
  DosDateTime creationTime = 0, writeTime = 0, accessTime = 0;
};

class TDirReader {
 public:
  TDirReader(TDosClock& clock, TAttributeSource attributes, const TVolumeId& volume)
      : clock_(clock), attributeSource_(attributes), volume_(volume) {}
  ~TDirReader();
  TDirReader(const TDirReader&) = delete;
  TDirReader& operator=(const TDirReader&) = delete;

  // Opens the directory `name` inside the directory `parentFd` (or the path `name` with
  // AT_FDCWD), following a link only with `followLink`. False when it cannot be read.
  bool Open(int parentFd, const char* name, bool followLink = false);
  // The next entry ("." and ".." are passed over); false at the end of the listing or
  // when it broke off.
  bool Next(TDirEntry& entry);
  // The listing broke off, or an entry could not be examined.
  bool Incomplete() const { return incomplete_; }
  int Fd() const { return fd_; }
  // The listing is done: its buffer goes, the descriptor stays for opening sub-folders.
  void EndListing() { buffer_.reset(); }

  // The mount of an open directory.
  static TVolumeId VolumeOf(int fd);

  // The entry `name` of the open directory, as the listing gives it; false when it is
  // gone or cannot be examined.
  bool Examine(const char* name, TDirEntry& entry);

 private:
  uint8_t FatAttributes(const char* name, uint8_t derived);

  TDosClock& clock_;
  TAttributeSource attributeSource_;
  const TVolumeId& volume_;  // the walk's, known once its root is open
  int fd_ = -1;
  std::unique_ptr<char[]> buffer_;
  int filled_ = 0, at_ = 0;
  bool ended_ = false, incomplete_ = false;
};

}  // namespace scan
