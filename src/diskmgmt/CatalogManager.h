#pragma once
// The catalog manager's operations on the disks of open catalogs: moving and copying them
// between catalogs, renaming and deleting them, and the status line of a disk pane. The
// dialog and ondrak-cli both act through these.
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

#include "browse/DiskMove.h"

class DBNode;

namespace diskmgmt {

// "Left pane: 3 disks, total capacity 1.95 GB (1 selected, 650 MB)".
QString PaneStatusText(bool leftPane, const std::vector<DBNode*>& disks,
                       const std::vector<DBNode*>& selected);

// Moves or copies `disks`, in order, into `targetCatalog` inside the wait window.
// `diskStatus` receives the text naming the disk being transferred. A failure stops the
// transfer with one error box; the disk it happened on stays where it was, those done
// before stay done. Returns the new disk nodes.
std::vector<DBNode*> TransferDisks(const std::vector<DBNode*>& disks, DBNode* targetCatalog,
                                   browse::TDiskTransfer how,
                                   const std::function<void(const QString&)>& diskStatus = {});

// Gives the disk `newName`, or its unique form when another disk of the catalog has it,
// and marks it modified. An empty name changes nothing and returns false.
bool RenameDisk(DBNode* diskNode, const QByteArray& newName);

// Removes the disks with all their records, from the last to the first; their catalogs
// are saved without them.
void DeleteDisks(const std::vector<DBNode*>& disks);

}  // namespace diskmgmt
