/*
 * Reads one directory's entries from the kernel in blocks and fills in each entry's type, size,
 * times and attributes through the open descriptor. Open comes first, then Next is called until it
 * returns false; subfolders are opened relative to this reader, so no full path is built. An entry
 * that cannot be examined is left out and, unless it has vanished, recorded in incomplete_, as is
 * a listing that breaks off.
 */
#include "scan/DirReader.h"

#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "model/Records.h"

namespace scan {

namespace {

constexpr int kBufferBytes = 32768;
constexpr unsigned kStatxMask =
    STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_BLOCKS | STATX_ATIME | STATX_MTIME | STATX_BTIME |
    STATX_MNT_ID;
// A link is described itself rather than its target, automounts are not triggered, and a network
// file system may answer from its cache instead of asking its server.
constexpr int kStatxFlags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC;

struct linux_dirent64 {
  ino64_t d_ino;
  off64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[];
};

}  // namespace

TDirReader::~TDirReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool TDirReader::Open(int parentFd, const char* name, bool followLink) {
  fd_ =
      ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
  if (fd_ < 0) return false;
  buffer_.reset(new char[kBufferBytes]);
  return true;
}

std::unique_ptr<TFolderReader> TDirReader::OpenFolder(const char* name) {
  auto sub = std::make_unique<TDirReader>(clock_, attributeSource_, volume_);
  if (!sub->Open(fd_, name)) return nullptr;
  return sub;
}

TVolumeId TDirReader::VolumeOf(int fd) {
  struct statx sx;
  TVolumeId id;
  if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_MNT_ID, &sx) == 0) {
    id.devMajor = sx.stx_dev_major;
    id.devMinor = sx.stx_dev_minor;
    id.hasMountId = sx.stx_mask & STATX_MNT_ID;
    id.mountId = sx.stx_mnt_id;
  }
  return id;
}

bool TDirReader::Next(TDirEntry& entry) {
  while (true) {
    if (at_ >= filled_) {
      if (ended_ || !buffer_) return false;
      const long got = ::syscall(SYS_getdents64, fd_, buffer_.get(), kBufferBytes);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        ended_ = true;
        // A result of 0 is the regular end; a negative one also ends the listing but marks it
        // incomplete.
        incomplete_ |= got < 0;
        return false;
      }
      filled_ = static_cast<int>(got);
      at_ = 0;
    }
    auto* d = reinterpret_cast<linux_dirent64*>(buffer_.get() + at_);
    at_ += d->d_reclen;
    const char* name = d->d_name;
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
    if (Examine(name, entry)) return true;
  }
}

bool TDirReader::Examine(const char* name, TDirEntry& entry) {
  struct statx sx;
  if (::statx(fd_, name, kStatxFlags, kStatxMask, &sx) != 0) {
    // An entry that vanished since the listing was read is simply gone.
    if (errno != ENOENT) incomplete_ = true;
    return false;
  }
  // This is a view into the read buffer, valid only until Next refills it, so a caller that keeps
  // the name must copy it.
  entry.name = QByteArrayView(name, static_cast<qsizetype>(std::strlen(name)));
  entry.isDirectory = S_ISDIR(sx.stx_mode);
  entry.isRegular = S_ISREG(sx.stx_mode);
  // Device numbers alone miss a bind mount of the same file system, which the mount ID or the
  // mount-root attribute reveals. Both are consulted only where the kernel reports them.
  entry.otherVolume =
      entry.isDirectory &&
      (sx.stx_dev_major != volume_.devMajor || sx.stx_dev_minor != volume_.devMinor ||
       (volume_.hasMountId && (sx.stx_mask & STATX_MNT_ID) && sx.stx_mnt_id != volume_.mountId) ||
       ((sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
        (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT)));
  entry.size = static_cast<int64_t>(sx.stx_size);
  // stx_blocks counts units of 512 bytes whatever the file system's block size, so 8 blocks are
  // 4096 bytes; -1 means unknown.
  entry.allocated = (sx.stx_mask & STATX_BLOCKS) ? static_cast<int64_t>(sx.stx_blocks) * 512 : -1;
  entry.creationTime = (sx.stx_mask & STATX_BTIME) ? clock_.Pack(sx.stx_btime.tv_sec) : 0;
  entry.writeTime = clock_.Pack(sx.stx_mtime.tv_sec);
  entry.accessTime = clock_.Pack(sx.stx_atime.tv_sec);
  uint8_t attributes = DerivedAttributes(sx.stx_mode, name);
  if (attributeSource_ == TAttributeSource::Fat && (entry.isDirectory || entry.isRegular))
    attributes = FatAttributes(name, attributes);
  entry.attributes = attributes;
  return true;
}

// Read-only (1) follows the owner's write bit and hidden (2) a leading dot: a folder .cache with
// mode 0755 gives 16 + 2 = 18.
uint8_t DerivedAttributes(uint32_t mode, const char* name) {
  uint8_t attributes = 0;
  if (S_ISDIR(mode)) attributes |= 16;
  if (!(mode & S_IWUSR)) attributes |= 1;
  if (name[0] == '.') attributes |= 2;
  if (S_ISLNK(mode)) attributes |= kAttrSymLink;
  return attributes;
}

uint8_t TDirReader::FatAttributes(const char* name, uint8_t derived) {
  // O_NONBLOCK keeps the open from hanging should the name have become a FIFO since it was
  // examined.
  const int fd = ::openat(fd_, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return derived;
  uint32_t attributes = 0;
  const bool ok = ::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attributes) == 0;
  ::close(fd);
  return ok ? static_cast<uint8_t>(attributes) : derived;
}

}  // namespace scan
