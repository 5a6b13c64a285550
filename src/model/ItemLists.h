#pragma once
// The three long-lived item lists (search results, user list, duplicates) borrow record
// pointers. Each record remembers its index in each list modulo 32768 (its list slot), so
// that freeing a record clears it from a list of any length with a few direct probes.
#include <functional>
#include <vector>

#include "model/Types.h"

struct TItemHeader;

class TItemList {
 public:
  explicit TItemList(TItemListId id) : id_(id) {}
  TItemListId id() const { return id_; }
  const std::vector<TItemHeader*>& items() const { return items_; }
  int count() const { return static_cast<int>(items_.size()); }
  TItemHeader* at(int i) const { return items_[i]; }

  void Add(TItemHeader* rec);
  // Empties the list and gives every record it held the slot -1.
  void Clear();
  // Clears the record from the list when its slot leads to it (index, +32768, ...).
  void ReleaseSlot(TItemHeader* rec);
  // Makes the entry that refers to `from` (found through its slot) refer to `to`, which
  // takes over the slot; the owner repaints at the next CompactIfChanged.
  void HandOver(TItemHeader* from, TItemHeader* to);
  // Drops the cleared entries, renumbers the slots and tells the owner (repaint).
  void CompactIfChanged();
  // Takes the list's own items in a new order (a sort) and renumbers the slots.
  void SetOrder(std::vector<TItemHeader*> items);
  // Removes the entries at `rows` (ascending or not); their records get the slot -1.
  void RemoveRows(const std::vector<int>& rows);

  // Called after the list changed under its owner (records freed).
  std::function<void()> OnCompacted;

 private:
  TItemListId id_;
  std::vector<TItemHeader*> items_;
  bool changed_ = false;
};

TItemList& ItemList(TItemListId id);

// Releases every list slot of `rec`; a catalog only has a user-list slot.
void ReleaseListSlots(TItemHeader* rec);
// `to` takes `from`'s place in every list that holds `from` (a record replaced by its copy).
void HandOverListSlots(TItemHeader* from, TItemHeader* to);
// After a deletion: compacts each list that lost entries.
void CompactItemLists();

// While the program shuts down the windows skip their refreshes. Freed records leave the
// lists all the same: a list that is not emptied first never keeps a freed record.
void SetShuttingDown(bool on);
bool ShuttingDown();
