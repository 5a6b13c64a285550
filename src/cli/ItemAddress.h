#pragma once
// What every cli command that reads catalogs shares: opening catalog files, and finding
// an item given as DISK PATH ("\" for the disk itself, PATH with "\" or "/" between its
// parts, archives being folders on the way).
#include <QString>

#include "model/Model.h"

namespace cli {

// Opens a catalog file into `tree` (lazily, as the program does); on failure prints the
// reason and returns nullptr.
DBNode* OpenCatalog(DBTree& tree, const QString& fileName);

// The disk of `catalog` called `name` (as stored or as shown); nullptr when none is.
DBNode* FindDisk(DBNode* catalog, const QString& name);

// An item inside a disk: the disk or a folder node, or a file entry of `node`'s chain.
struct TItemAddress {
  DBNode* node = nullptr;
  TFileEntryRec* entry = nullptr;
  TItemHeader* record() const { return entry ? entry : (node ? node->Data : nullptr); }
};

// Resolves PATH below a disk, reading folder levels and chains on the way. A last part
// that names a file gives its entry; nothing when a part does not exist.
TItemAddress ResolvePath(DBNode* disk, const QString& path);
// The folder (or the disk) at PATH; nullptr when PATH names no folder.
DBNode* FindFolder(DBNode* disk, const QString& path);

// Resolves DISK PATH in a catalog, printing why when it cannot.
TItemAddress ResolveItem(DBNode* catalog, const QString& disk, const QString& path);

}  // namespace cli
