#pragma once
// Whether a drive can be read now, asking the user to make it ready when wanted.
#include <optional>

#include "media/Drive.h"

namespace media {

// The volume mounted at the drive's mount point now, when its root can be listed. (The
// medium may have changed since the drive was listed, so its device is taken afresh.)
std::optional<TDrive> ReadyDrive(const TDrive& drive);

// True when the volume can be read. With `ask` the "Drive Not Ready" question (Retry,
// Cancel) repeats until it can or the user cancels.
bool CheckDriveReady(const TDrive& drive, bool ask);

}  // namespace media
