#pragma once
// Reading catalog files: the header, disk records and first folder level when a catalog
// is opened, and deeper levels and file chains on demand from the file kept open.
#include <QString>

#include "model/Model.h"

// Reads the catalog file into a new catalog node appended to `tree`, leaving the file
// open in the catalog's Stream. Raises EInvalidCatalog or a stream error; nothing is
// left in the tree then.
DBNode* ReadCatalogFile(DBTree& tree, const QString& fileName);

// Adds the next level (recursive: all levels) of sub-folders of a disk or folder from the
// catalog file; withFiles also loads the file chains of the node and the new folders.
void EnsureSubfolders(DBNode* node, bool recursive, bool withFiles);

// Reads the file chain of a disk or folder if it is not loaded yet. Returns the record,
// or nullptr when the chain is in no file the catalog has open. A damaged chain keeps the
// entries read completely and tells the user; a system read error (failing medium)
// leaves the chain unloaded and raises EOSReadError.
TItemHeader* EnsureFiles(DBNode* node);
