#pragma once
// An item of a catalog found by its address, DISK PATH ("\" or empty for the disk
// itself, PATH with "\" or "/" between its parts), and the address of an item. PATH may go
// on through an archive's pseudo-folder into its members, whose names keep their own
// backslashes ("\Docs\Backup.zip\Src" is the members below Src\ of Backup.zip). ondrak-cli
// addresses every item so; the program keeps its user list so between runs.
#include <QByteArray>
#include <QString>

#include "model/Model.h"

namespace catalogio {

// The disk of `catalog` called `name` (as stored or as shown); nullptr when none is.
DBNode* FindDisk(DBNode* catalog, const QString& name);

// An item inside a disk: the disk, a folder or an archive pseudo-folder, or a file entry
// (or archive member) of `node`'s chain. `node` is nullptr when nothing has the path.
struct TItemAddress {
  DBNode* node = nullptr;
  TFileEntryRec* entry = nullptr;
  // Inside an archive: the member folder PATH names below the pseudo-folder, ending with
  // a backslash ("Src\"); empty when PATH names the node itself or an entry.
  QByteArray memberFolder;
  TItemHeader* record() const { return entry ? entry : (node ? node->Data : nullptr); }
};

// Resolves PATH below a disk, reading folder levels and chains on the way.
TItemAddress ResolvePath(DBNode* disk, const QString& path);
// The folder (or the disk) at PATH; nullptr when PATH names no folder.
DBNode* FindFolder(DBNode* disk, const QString& path);

// The item inside its disk, catalog style: "\Docs\Readme.txt" ("\" for the disk).
QByteArray PathInDisk(TItemHeader* rec);

}  // namespace catalogio
