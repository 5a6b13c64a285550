#pragma once
// Moving or copying a disk, with everything below it, from its catalog into another one.
// The tree drag of the main window, the catalog manager and ondrak-cli all go through it.
#include <QByteArray>

class DBNode;

namespace browse {

enum class TDiskTransfer { Move, Copy };

// Reads the whole disk from its catalog's file first, then builds a complete copy of it
// as a new last child of `targetCatalog`, named by the disk naming rule (a " (n)" suffix
// dropped, then made unique there). The copy's records have no file offsets: the target
// writes the disk in full at its next save and never reads the source's file.
// On Move the list entries (search results, user list, duplicates) that held the source's
// records now hold the copy's, and only then is the source deleted.
// Raises EStreamError (a read error, a damaged chain, memory running out) with both
// catalogs as they were. Marks what changed as modified and returns the new node.
DBNode* TransferDisk(DBNode* diskNode, DBNode* targetCatalog, TDiskTransfer how);

}  // namespace browse
