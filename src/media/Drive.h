#pragma once
// A drive is a mounted volume, identified by its mount point.
#include <QString>
#include <QStringList>
#include <vector>

namespace media {

struct TDrive {
  QString mountPoint;   // identity of the drive
  QString device;       // mount source: "/dev/sdb1", "server:/export", "tmpfs", ...
  QString fsType;       // as the kernel names it: "vfat", "iso9660", "fuse.sshfs", ...
  QString majorMinor;   // "8:17"
  QStringList options;  // mount and super-block options together
  // An ISO 9660 image file read in place of a mounted medium: mountPoint and device are
  // its path.
  bool image = false;

  bool operator==(const TDrive& other) const { return mountPoint == other.mountPoint; }
};

using TDriveList = std::vector<TDrive>;

// The volume lives on a device node (a disk, partition, loop device), not on a share or in
// memory.
inline bool OnDeviceNode(const TDrive& drive) { return drive.device.startsWith("/dev/"); }

// The drive mounted at `mountPoint` in `drives`, or nullptr.
const TDrive* FindDrive(const TDriveList& drives, const QString& mountPoint);

// The folder a virtual root names on the drive mounted at `mountPoint`, as the file
// system and the user see it: "\PHOTOS\1999\" of /media/stick is "/media/stick/PHOTOS/1999".
// The catalog keeps its own form of the path; this one is for opening and showing it.
QString RootFolder(const QString& mountPoint, const QByteArray& rootPath);

}  // namespace media
