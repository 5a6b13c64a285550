#pragma once
// Moving a disk, with everything below it, from its catalog into another one.
#include <QByteArray>

class DBNode;

namespace browse {

// Reads the whole disk from its catalog's file first (a read error is raised and leaves
// both catalogs as they were), then hands its records over to a new last child of
// `targetCatalog`, named uniquely there, and deletes the source node. The records stay the
// same objects, so lists that hold them keep them. The moved disk no longer refers to the
// source's file: it is written in full at the next save. Both catalogs are marked
// modified. Returns the new node.
DBNode* MoveDiskToCatalog(DBNode* diskNode, DBNode* targetCatalog);

}  // namespace browse
