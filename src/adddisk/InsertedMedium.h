#pragma once
// What the program offers for a removable medium that has just been mounted: adding it to
// the current catalog, or updating the catalogued disk it is recognised as.
#include <QByteArray>
#include <QString>

#include "media/Drive.h"
#include "model/DBTree.h"

namespace adddisk {

struct TMediumOffer {
  media::TDrive drive;
  QByteArray label;           // the medium's volume label
  DBNode* catalog = nullptr;  // where the medium goes; nullptr: nothing to offer
  DBNode* disk = nullptr;     // the catalogued disk the medium is: an update is offered
};

// The offer for the medium mounted at `mountPoint`. The current catalog is that of
// `selectedNode`, else the first one open; a medium catalogued as a whole volume is looked
// for in it first, then in the other open catalogs. Nothing is offered without an open
// catalog, nor when the mount point is no drive (unmounted again, or not a user volume):
// `drive` stays empty then.
TMediumOffer OfferForMedium(DBTree& tree, DBNode* selectedNode, const QString& mountPoint);

}  // namespace adddisk
