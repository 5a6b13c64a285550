#pragma once
// The items a copy works through: files, plain folders and archives (copied as files) in
// disk and path order, with everything a selected folder's copy already covers left out.
#include <vector>

#include "model/Model.h"

namespace fileops {

// A folder that is not an archive pseudo-folder.
bool IsPlainFolder(TItemHeader* rec);
// Whether the item can be copied: a folder, or a file entry that is not an archive member.
bool IsCopyable(TItemHeader* rec);

// The copyable items sorted by disk name, then by the path of the folder that holds
// them (a folder by its own path), folders before files on the same path; an item below a
// selected folder is dropped when that folder's copy includes it (its direct files, and
// with `withSubfolders` everything below it). Ancestry is that of the catalog tree, so
// "\DOC" never covers "\DOCS".
std::vector<TItemHeader*> PrepareCopyList(const std::vector<TItemHeader*>& items,
                                          bool withSubfolders);

}  // namespace fileops
