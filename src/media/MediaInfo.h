#pragma once
// The disk record image of the medium in a drive.
#include "media/Drive.h"
#include "model/Records.h"

namespace media {

// Makes `disk` the image of a freshly catalogued disk of the drive's medium: the initial
// values of a new disk record with the drive's media kind and the current time, then the
// volume's label, file system, serial number, name length, compression and geometry.
// Never fails: an unreadable volume gives "(unknown)", "Unknown" and serial 0.
void ReadMediaInfo(const TDrive& drive, TDiskRec& disk);

}  // namespace media
