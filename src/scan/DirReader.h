#pragma once
// Listing one directory of a medium: the directory's entries with one statx each, read
// relative to the directory's descriptor. Symbolic links are entries of their own, never
// followed; a directory where another volume is mounted is marked, so the walk can stay
// on its volume.
#include <cstdint>
#include <memory>

#include "scan/DosClock.h"
#include "scan/FolderReader.h"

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

class TDirReader final : public TFolderReader {
 public:
  TDirReader(TDosClock& clock, TAttributeSource attributes, const TVolumeId& volume)
      : clock_(clock), attributeSource_(attributes), volume_(volume) {}
  ~TDirReader() override;
  TDirReader(const TDirReader&) = delete;
  TDirReader& operator=(const TDirReader&) = delete;

  // Opens the directory `name` inside the directory `parentFd` (or the path `name` with
  // AT_FDCWD), following a link only with `followLink`. False when it cannot be read.
  bool Open(int parentFd, const char* name, bool followLink = false);
  bool Next(TDirEntry& entry) override;
  bool Incomplete() const override { return incomplete_; }
  int Fd() const { return fd_; }
  // The listing's buffer goes, the descriptor stays for opening sub-folders.
  void EndListing() override { buffer_.reset(); }
  std::unique_ptr<TFolderReader> OpenFolder(const char* name) override;

  // The mount of an open directory.
  static TVolumeId VolumeOf(int fd);

  bool Examine(const char* name, TDirEntry& entry) override;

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
