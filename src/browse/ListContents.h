#pragma once
// What the file list shows for a tree node, before sorting.
#include <vector>

#include "model/Model.h"

namespace browse {

// The records of `node`'s child nodes in tree order (disks of a catalog, sub-folders of a
// disk or folder), then the entries of its file chain when that is loaded. A folder
// begins with the up item when `withUpItem`.
std::vector<TItemHeader*> ListedRecords(DBNode* node, bool withUpItem);

// Gives the up item the listed folder's write time and its "Back to" description.
void PrepareUpItem(DBNode* folderNode);

}  // namespace browse
