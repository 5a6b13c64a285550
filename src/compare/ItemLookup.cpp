/*
 * Links catalog items that share a name number into chains held in plain arrays, so that First and
 * then Next step through duplicates in collection order. By folder, First finds nothing until
 * SetFolder has entered a folder's items.
 */
#include "compare/ItemLookup.h"

#include <algorithm>
#include <numeric>

namespace compare {

TItemLookup::TItemLookup(const TCatalogItems& catalog, bool byFolder)
    : catalog_(catalog), first_(catalog.names.Count(), -1), next_(catalog.items.size(), -1) {
  const int count = static_cast<int>(catalog.items.size());
  if (!byFolder) {
    std::vector<int> all(count);
    // Filled through reverse iterators: three items give 2, 1, 0. Enter puts each item at the head
    // of its chain, so backward input leaves the chains in forward order.
    std::iota(all.rbegin(), all.rend(), 0);
    Enter(all);
    return;
  }
  folderNext_.assign(count, -1);
  for (int i = count - 1; i >= 0; --i) {
    const size_t folder = catalog.items[i].folder;
    if (folder >= folderFirst_.size()) folderFirst_.resize(folder + 1, -1);
    folderNext_[i] = folderFirst_[folder];
    folderFirst_[folder] = i;
  }
}

void TItemLookup::Enter(const std::vector<int>& itemsBackwards) {
  for (int i : itemsBackwards) {
    int& head = first_[catalog_.items[i].name];
    next_[i] = head;
    head = i;
  }
}

void TItemLookup::SetFolder(int folder) {
  // Clearing just the heads set for the previous folder avoids a pass over all names.
  for (int i : entered_) first_[catalog_.items[i].name] = -1;
  entered_.clear();
  if (folder < 0 || folder >= static_cast<int>(folderFirst_.size())) return;
  for (int i = folderFirst_[folder]; i >= 0; i = folderNext_[i]) entered_.push_back(i);
  std::reverse(entered_.begin(), entered_.end());
  Enter(entered_);
}

int TItemLookup::First(QByteArrayView name) const {
  const int id = catalog_.names.Find(name);
  return id < 0 ? -1 : first_[id];
}

}  // namespace compare
