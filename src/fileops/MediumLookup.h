#pragma once
// The mounted medium of a catalogued disk, found as FindMedia finds it.
#include <QString>
#include <optional>

#include "model/DBTree.h"

namespace fileops {

// The folder holding the root of the disk that `node` lies in; with `interactive` the
// medium is asked for (FindMedia's own questions). Nothing when it was not found.
std::optional<QString> FindDiskRoot(DBNode* node, bool interactive);

}  // namespace fileops
