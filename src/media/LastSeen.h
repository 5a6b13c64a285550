#pragma once
// Where each medium was last seen: the mount point it was found at, or the image file it
// was read from. Kept in the user's data folder by the medium's identity (serial and label),
// so that a missing medium can be named with its place, and a disk catalogued from an
// image can be read from that image again while it is there.
#include <QString>
#include <optional>

#include "model/DBTree.h"
#include "model/Records.h"

namespace media {

struct TLastSeen {
  QString place;  // a mount point, or an image file
  bool image = false;
};

void NoteMediumSeen(const TDiskRec& disk, const TLastSeen& seen);
std::optional<TLastSeen> LastSeen(const TDiskRec& disk);

// The image file the disk was last read from, when it is still there and still that
// medium (same serial and label).
std::optional<QString> LastSeenImage(const TDiskRec& disk);

// "Disk "NAME" (label LABEL, last seen at PLACE) is not mounted." for the disk that
// `node` is in; the parts nobody knows are left out.
QString NotMountedText(DBNode* node);

}  // namespace media
