#pragma once
// Disk names are unique within a catalog.
#include <QByteArray>

class DBNode;

namespace scan {

// `wanted` when no other disk of the catalog of `node` has that name (`node` is the
// catalog, or a disk that does not count as a clash); else the first free name of the
// base name (`wanted` without a " (n)" suffix, n > 1), then the base with " (2)",
// " (3)", ...
QByteArray UniqueDiskName(const QByteArray& wanted, DBNode* node);

}  // namespace scan
