#pragma once
#include "media/Drive.h"

namespace media {

// Unmounts and ejects the drive's medium through UDisks2, or, where that service is not
// there, with the CD-ROM eject request. Gives whether the medium was ejected.
bool EjectMedia(const TDrive& drive);

}  // namespace media
