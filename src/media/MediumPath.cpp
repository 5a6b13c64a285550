/*
 * Joins catalog paths to mount points part by part, refusing the whole path as soon as one part is
 * unusable. The disk root is the mount point itself or, for a virtual root, RootPath resolved
 * below it.
 */
#include "media/MediumPath.h"

#include <QFile>

#include "media/FindMedia.h"
#include "model/Model.h"

namespace media {

bool UsableName(QByteArrayView part) {
  return part != "." && part != ".." && !part.contains('/') && !part.contains('\0');
}

std::optional<QString> MediumPath(const QString& base, QByteArrayView catalogPath) {
  QString path = base;
  while (path.size() > 1 && path.endsWith('/')) path.chop(1);
  for (const QByteArray& part : catalogPath.toByteArray().split('\\')) {
    if (part.isEmpty()) continue;
    if (!UsableName(part)) return std::nullopt;
    // A base of "/" keeps its slash, so "/" with "\docs\a" gives "/docs/a", without a double
    // slash.
    if (!path.endsWith('/')) path += '/';
    path += QFile::decodeName(part);
  }
  return path;
}

std::optional<QString> DiskRootFolder(const TDrive& drive, const TDiskRec& disk) {
  if (!ItemIs(disk.Kind, ifVirtualRoot)) return drive.mountPoint;
  return MediumPath(drive.mountPoint, disk.RootPath);
}

std::optional<QString> FindDiskRootFolder(DBNode* node, bool interactive) {
  const TFoundMedia found = FindMedia(node, interactive, false);
  const TDiskRec* disk = ItemDisk(node->Data);
  if (found.result != TFoundMedia::fmFound || !disk) return std::nullopt;
  return DiskRootFolder(found.drive, *disk);
}

}  // namespace media
