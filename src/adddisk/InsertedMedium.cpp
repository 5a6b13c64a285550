/*
 * Works out what to offer for a mounted drive: its details are read once, then the open catalogs
 * are searched, the selected one first, for a disk that the medium matches.
 */
#include "adddisk/InsertedMedium.h"

#include "adddisk/AddDiskState.h"
#include "media/MediaInfo.h"
#include "media/MountTable.h"
#include "model/Model.h"

namespace adddisk {

TMediumOffer OfferForMedium(DBTree& tree, DBNode* selectedNode, const QString& mountPoint) {
  TMediumOffer offer;
  const media::TDriveList drives = media::ListDrives();
  const media::TDrive* drive = media::FindDrive(drives, mountPoint);
  if (!drive) return offer;
  offer.drive = *drive;
  std::vector<DBNode*> catalogs = tree.roots();
  if (catalogs.empty()) return offer;
  DBNode* current = CatalogAbove(selectedNode);
  if (!current) current = catalogs.front();
  std::erase(catalogs, current);
  catalogs.insert(catalogs.begin(), current);

  TDiskRec medium;
  media::ReadMediaInfo(*drive, medium);
  offer.label = medium.VolumeLabel;
  offer.catalog = current;
  // The first catalog with a match wins and its first disk is offered for an update; without a
  // match `offer` keeps the current catalog and a null disk.
  for (DBNode* catalog : catalogs) {
    const std::vector<DBNode*> disks = DisksOfMedium(catalog, medium, *drive, {});
    if (disks.empty()) continue;
    offer.catalog = catalog;
    offer.disk = disks.front();
    break;
  }
  return offer;
}

}  // namespace adddisk
