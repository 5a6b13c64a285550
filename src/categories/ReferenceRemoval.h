#pragma once
// Taking deleted categories and cleared flags off every folder and file of a catalog.
#include <QSet>
#include <cstdint>

class DBNode;

namespace categories {

// For every folder record and file entry below `catalogNode` (archive pseudo-folders
// included): a category number in `deleted` becomes 0, and the bits of `flagBits` are
// cleared. Disks whose data changed are marked modified; chains read only for this and
// left unchanged are released again. Returns the number of records changed. Raises the
// stream errors of reading the catalog file.
int RemoveReferences(DBNode* catalogNode, const QSet<uint8_t>& deleted, uint8_t flagBits);

}  // namespace categories
