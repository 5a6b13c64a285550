#pragma once
// Finding collected catalog items by name, and by name within a folder.
#include <QHash>
#include <vector>

#include "compare/CatalogItems.h"

namespace compare {

class TItemLookup {
 public:
  // `byFolder`: items are found by folder and name, else by name alone.
  TItemLookup(const std::vector<TCatalogItem>& items, bool byFolder);

  // The first item with the name (in the folder), -1 when none; then the next ones.
  int First(const QString& key, int folder = 0) const;
  int Next(int item) const { return next_[item]; }

 private:
  struct TKey {
    int folder;
    QString name;
    bool operator==(const TKey& o) const { return folder == o.folder && name == o.name; }
  };
  // Names repeat in many folders: the folder must spread them over the whole hash.
  friend size_t qHash(const TKey& k, size_t seed) { return qHashMulti(seed, k.folder, k.name); }

  bool byFolder_;
  QHash<TKey, int> first_;  // item index + 1
  std::vector<int> next_;
};

}  // namespace compare
