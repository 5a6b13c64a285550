#pragma once
// Finding the drive that holds a catalogued disk, asking for the medium when it is
// removable.
#include "media/Drive.h"
#include "model/DBTree.h"
#include "model/Records.h"

namespace media {

struct TFoundMedia {
  enum Result { fmNone = 0, fmManualSelect = 1, fmFound = 2 };
  Result result = fmNone;
  TDrive drive;  // with fmFound
};

// Same serial number, exactly the same label and media kinds of one family: the identity
// every recognition of a medium starts with.
bool SameMediumIdentity(const TDiskRec& disk, const TDiskRec& scratch);

// Whether the medium read into `scratch` from `drive` is the catalogued `disk`: same
// serial, label and media family, and then the virtual root folder present, or a
// compressed disk, or the same capacity.
bool MediaMatches(const TDiskRec& disk, const TDiskRec& scratch, const TDrive& drive);

// `node` is any node inside a catalogued disk. fmManualSelect when the user chose Manual
// Select (or, with `allowManual`, a disk that is not removable was not found); fmNone
// when nothing was found or the user cancelled.
TFoundMedia FindMedia(DBNode* node, bool interactive, bool allowManual);

}  // namespace media
