#pragma once
// The order of catalog items in every list: the up item first, then disks, folders and
// file entries, each kind by the list's key; a stable sort that the user can halt.
#include <QCollator>
#include <QHash>
#include <functional>
#include <vector>

#include "model/Model.h"

namespace browse {

struct TSortSpec {
  int key = 1;                   // a column position (0-7, 10-13)
  bool reverse = false;          // the whole order negated, except the up item's place
  bool archivesAsFiles = false;  // not ArchivesSortCheck: archives sort among the files
  // Disk lines' key where a list shows other fields for disks (the search results);
  // -1: the same key. A key no disk field has makes disks compare equal.
  int diskKey = -1;
};

class TItemComparer {
 public:
  explicit TItemComparer(const TSortSpec& spec);

  // <0 when a goes before b, >0 after, 0 when the key does not tell them apart.
  int Compare(TItemHeader* a, TItemHeader* b) const;

  // Sorts stably (equal items keep their order). `halt` is asked now and then; when it
  // returns true the sort stops and the list is left partly sorted (false is returned).
  bool Sort(std::vector<TItemHeader*>& items, const std::function<bool()>& halt = {}) const;

 private:
  struct Keyed;
  // `repeated` keeps the collation keys of texts that repeat (extensions) during a sort.
  Keyed Prepare(TItemHeader* rec, QHash<QString, QCollatorSortKey>* repeated = nullptr) const;
  int CompareKeyed(const Keyed& a, const Keyed& b) const;

  TSortSpec spec_;
  QCollator collator_;
};

}  // namespace browse
