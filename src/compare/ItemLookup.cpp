#include "compare/ItemLookup.h"

namespace compare {

TItemLookup::TItemLookup(const std::vector<TCatalogItem>& items, bool byFolder)
    : byFolder_(byFolder), next_(items.size(), -1) {
  first_.reserve(static_cast<qsizetype>(items.size()));
  // Backwards, so that each name's chain runs in collection order.
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
    int& head = first_[TKey{byFolder ? items[i].folder : 0, items[i].key}];
    next_[i] = head ? head - 1 : -1;
    head = i + 1;
  }
}

int TItemLookup::First(const QString& key, int folder) const {
  return first_.value(TKey{byFolder_ ? folder : 0, key}, 0) - 1;
}

}  // namespace compare
