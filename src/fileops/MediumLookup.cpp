/*
 * Finds the drive that holds a node's disk, then derives the disk's root folder from the mount
 * point and the disk record.
 */
#include "fileops/MediumLookup.h"

#include "fileops/MediumPath.h"
#include "media/FindMedia.h"

namespace fileops {

std::optional<QString> FindDiskRoot(DBNode* node, bool interactive) {
  const media::TFoundMedia found = media::FindMedia(node, interactive, false);
  if (found.result != media::TFoundMedia::fmFound) return std::nullopt;
  TDiskRec* disk = ItemDisk(node->Data);
  if (!disk) return std::nullopt;
  return DiskRootFolder(found.drive.mountPoint, *disk);
}

}  // namespace fileops
