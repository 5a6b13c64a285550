#pragma once
// What an update dropped: the files and folders that are still on the medium, at the same
// path, but whose new image has no description where the old one had one.
#include "model/Model.h"

namespace adddisk {

// Counted between the disk's old image `oldDisk` and its complete new image `newDisk`
// (both in the tree). Archive members are not counted: they follow their archive.
int LostDescriptions(DBNode* oldDisk, DBNode* newDisk);

}  // namespace adddisk
