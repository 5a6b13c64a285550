#pragma once
// Finding collected catalog items by name, and by name within a folder. Names are numbers
// here (TFoldedNames), so the lookup is plain arrays: by folder, only the items of the
// folder being looked in are entered, folder by folder.
#include <QByteArrayView>
#include <vector>

#include "compare/CatalogItems.h"

namespace compare {

class TItemLookup {
 public:
  // `byFolder`: items are found in the folder given to SetFolder, else by name alone.
  TItemLookup(const TCatalogItems& catalog, bool byFolder);

  // By folder: the folder looked in from now on (-1: one the catalog does not have).
  void SetFolder(int folder);

  // The first item whose name folds as `name` does, -1 when none; then the next ones.
  int First(QByteArrayView name) const;
  int Next(int item) const { return next_[item]; }

 private:
  // Chains the items of `itemsBackwards` (in reverse collection order) by name.
  void Enter(const std::vector<int>& itemsBackwards);

  const TCatalogItems& catalog_;
  std::vector<int> first_;  // by name number: the first item, -1 when none
  std::vector<int> next_;   // by item: the next item with its name, -1 when none
  // By folder: each folder's items in collection order, and those of the current folder.
  std::vector<int> folderFirst_, folderNext_;
  std::vector<int> entered_;
};

}  // namespace compare
