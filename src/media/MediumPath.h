#pragma once
// Where a catalogued item lies on a medium that is present: the catalog's path (backslash
// separated, as ItemPath gives it) below a folder of the file system. A catalog is outside
// input, so a name that would lead elsewhere ("." or "..", or one holding a "/") is refused
// rather than followed.
#include <QByteArrayView>
#include <QString>
#include <optional>

#include "media/Drive.h"
#include "model/DBTree.h"
#include "model/Records.h"

namespace media {

// Whether one part of a catalog path can be used as a file-system name: not "." or "..",
// and without "/" or NUL.
bool UsableName(QByteArrayView part);

// `base` followed by the parts of `catalogPath`; nullopt when a part is refused.
std::optional<QString> MediumPath(const QString& base, QByteArrayView catalogPath);

// The folder of the medium in `drive` that holds the disk's root: the mount point, or
// for a disk catalogued from a folder that folder. nullopt when its RootPath is refused.
std::optional<QString> DiskRootFolder(const TDrive& drive, const TDiskRec& disk);

// The folder holding the root of the disk that `node` is in, when its medium is present
// (FindMedia), else the image file the disk was last read from while it is still there;
// with `interactive` the user is asked to insert the medium or to select a folder or an
// image file (Manual Select). An image file is given as its path. nullopt when not found.
std::optional<QString> FindDiskRootFolder(DBNode* node, bool interactive);

}  // namespace media
