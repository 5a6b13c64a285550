/*
 * Flattens the catalog tree below a node into one vector of items and puts selections of it in
 * name order. Walk goes depth first, adding a node's files and archives before it enters the
 * subfolders. Repeated Collect calls add to the same items, names and folder numbers, so several
 * disks can be gathered together, and equal paths on them share a number. Order and Sort work on
 * lists of indexes and leave the items where they are.
 */
#include "compare/CatalogItems.h"

#include <algorithm>

#include "catalogfile/CatalogReader.h"
#include "compare/NewFiles.h"
#include "jobs/Job.h"

namespace compare {

bool TCatalogItems::Collect(DBNode* node, const std::function<bool(int64_t)>& step) {
  return Walk(node, QString(), step);
}

bool TCatalogItems::Walk(DBNode* node, const QString& foldedPath,
                         const std::function<bool(int64_t)>& step) {
  // Folders whose names differ only in case are one folder to the compare.
  const int id = folderIds_.value(foldedPath, static_cast<int>(folderIds_.size()));
  // The next free number is the map's size: in a fresh catalog the collected node gets 0 and its
  // first ordinary subfolder 1. A path met again keeps its number.
  folderIds_.insert(foldedPath, id);
  // Chains and folders are read in on the owner's thread, which alone changes the tree.
  std::vector<DBNode*> children;
  jobs::OnOwner([&] {
    EnsureFiles(node);
    EnsureSubfolders(node, false, false);
    children = node->children();
  });
  int64_t count = 0;
  for (TFileEntryRec* e = node->Data->Next; e; e = e->Next) {
    if (ItemIs(e, ifArchive)) continue;
    items.push_back({e, names.Add(e->name()), id});
    ++count;
  }
  std::vector<DBNode*> folders;
  for (DBNode* child : children) {
    TFolderRec* f = AsFolder(child->Data);
    if (!f) continue;
    if (ItemIs(f, ifArchive)) {
      items.push_back({f, names.Add(child->Text), id});
      // An archive with 40 members is one item but adds 41 to the count.
      count += 1 + f->FileCount;
    } else {
      folders.push_back(child);
    }
  }
  // Told before the descent, so a cancel keeps the deeper folders from being read. Items added so
  // far remain.
  if (step && !step(count)) return false;
  for (DBNode* child : folders)
    if (!Walk(child, foldedPath + '\\' + FoldedName(child->Text), step)) return false;
  return true;
}

int64_t CatalogSize(TItemHeader* rec) {
  if (TFileEntryRec* e = AsFile(rec)) return e->Size;
  if (TFolderRec* f = AsFolder(rec)) return f->TotalSize / 10000;
  return 0;
}

DosDateTime CatalogWriteTime(TItemHeader* rec) {
  if (TFileEntryRec* e = AsFile(rec)) return e->WriteTime;
  if (TFolderRec* f = AsFolder(rec)) return f->WriteTime;
  return 0;
}

uint8_t CatalogAttributes(TItemHeader* rec) {
  if (TFileEntryRec* e = AsFile(rec)) return e->Attributes;
  if (TFolderRec* f = AsFolder(rec)) return f->Attributes;
  return 0;
}

// Returns positions, not item indexes: for {7, 3, 5} with name ranks 2, 0, 1 the result is {1, 2,
// 0}, from which Sort makes {3, 5, 7}.
std::vector<int> TCatalogItems::Order(const std::vector<int>& itemIndexes) const {
  // The keys side by side, so that the sort compares numbers it has at hand.
  struct TKey {
    int rank, at;
    const TItemHeader* rec;
  };
  std::vector<TKey> keys;
  keys.reserve(itemIndexes.size());
  for (size_t at = 0; at < itemIndexes.size(); ++at) {
    const TCatalogItem& item = items[itemIndexes[at]];
    keys.push_back({names.Rank(item.name), static_cast<int>(at), item.rec});
  }
  std::sort(keys.begin(), keys.end(), [](const TKey& a, const TKey& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    // std::less gives a total order even for pointers to unrelated objects, for which a plain <
    // promises none.
    return std::less<const TItemHeader*>()(a.rec, b.rec);
  });
  std::vector<int> order;
  order.reserve(keys.size());
  for (const TKey& k : keys) order.push_back(k.at);
  return order;
}

void TCatalogItems::Sort(std::vector<int>& itemIndexes) const {
  std::vector<int> sorted;
  sorted.reserve(itemIndexes.size());
  for (int at : Order(itemIndexes)) sorted.push_back(itemIndexes[at]);
  itemIndexes = std::move(sorted);
}

}  // namespace compare
