#pragma once
// The drive list, read from the kernel's mount table (/proc/self/mountinfo format).
#include <QByteArray>

#include "media/Drive.h"

namespace media {

// Every volume a user would catalogue, ordered by mount point. Pseudo and system file
// systems are left out; of several mounts on one mount point only the visible (last) one
// counts.
TDriveList ParseMountInfo(const QByteArray& mountInfo);

// Whether a mount is one the drive list shows.
bool IsUserVolume(const QString& mountPoint, const QString& fsType);

// The drives of the machine now, from the installed system access.
TDriveList ListDrives();

}  // namespace media
