#pragma once
// What a compare or check looks at in the catalog below a node: the file entries that are
// no archive members, and the archive pseudo-folders as one item each (their members are
// never looked at), with their names' numbers and the folder they lie in.
#include <QHash>
#include <QString>
#include <functional>
#include <vector>

#include "catalogio/ItemAddress.h"
#include "compare/FoldedNames.h"
#include "model/Model.h"

namespace compare {

struct TCatalogItem {
  TItemHeader* rec = nullptr;
  int name = 0;     // its name's number in TCatalogItems::names (an archive: its node text's)
  int folder = 0;   // index of the folder holding it, below the collected node
  bool taken = false;
};

class TCatalogItems {
 public:
  // Adds the items of `node` and of every folder below it, reading folder levels and
  // chains as needed (read errors are raised). `step` is told how many entries each node
  // gave (an archive pseudo-folder counts its members and itself); when it returns false
  // the collection stops and Collect returns false.
  bool Collect(DBNode* node, const std::function<bool(int64_t)>& step = {});

  // The index of a folder below the collected node by its folded catalog path ("" for the
  // node itself, "\docs\old"); -1 when the catalog has no such folder.
  int FolderId(const QString& foldedPath) const { return folderIds_.value(foldedPath, -1); }

  // The order of items in the result lists: by name without regard to case, equal names
  // by record address. Order gives the positions of `itemIndexes` in that order.
  std::vector<int> Order(const std::vector<int>& itemIndexes) const;
  void Sort(std::vector<int>& itemIndexes) const;

  std::vector<TCatalogItem> items;
  TFoldedNames names;

 private:
  bool Walk(DBNode* node, const QString& foldedPath, const std::function<bool(int64_t)>& step);
  QHash<QString, int> folderIds_;
};

// The size and stamp of an item as a file on the medium has them: an archive
// pseudo-folder's total is its archive file's size.
int64_t CatalogSize(TItemHeader* rec);
DosDateTime CatalogWriteTime(TItemHeader* rec);
uint8_t CatalogAttributes(TItemHeader* rec);
// The item inside its disk, catalog style: "\Docs\Readme.txt".
using catalogio::PathInDisk;

}  // namespace compare
