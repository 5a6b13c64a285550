/*
 * Keeps three lists of records, with each record storing its place in each list so that it can be
 * found without a full search. Releasing a record only leaves a null hole; CompactItemLists later
 * closes the holes, renumbers the records and calls OnCompacted. The lists do not own the records,
 * so a record must give up its slots before it is freed.
 */
#include "model/ItemLists.h"

#include <algorithm>

#include "model/Records.h"

namespace {
bool g_shuttingDown = false;
// A slot is the position modulo this, so it fits an int16_t and leaves -1 for "not listed".
// Position 40000 is stored as 7232, and a lookup tries 7232, then 40000, and so on.
constexpr int kSlotModulus = 32768;
}  // namespace

void TItemList::Add(TItemHeader* rec) {
  rec->ListSlot[id_] = static_cast<int16_t>(items_.size() % kSlotModulus);
  items_.push_back(rec);
}

void TItemList::Clear() {
  for (TItemHeader* rec : items_)
    if (rec) rec->ListSlot[id_] = -1;
  items_.clear();
  changed_ = false;
}

void TItemList::ReleaseSlot(TItemHeader* rec) {
  int slot = rec->ListSlot[id_];
  if (slot < 0) return;
  for (size_t i = slot; i < items_.size(); i += kSlotModulus) {
    if (items_[i] == rec) {
      // Erasing here would shift the later entries and make their stored slots wrong.
      items_[i] = nullptr;
      changed_ = true;
      break;
    }
  }
  rec->ListSlot[id_] = -1;
}

void TItemList::HandOver(TItemHeader* from, TItemHeader* to) {
  const int slot = from->ListSlot[id_];
  if (slot < 0) return;
  for (size_t i = slot; i < items_.size(); i += kSlotModulus) {
    if (items_[i] == from) {
      items_[i] = to;
      to->ListSlot[id_] = static_cast<int16_t>(slot);
      // No hole arises, but the flag makes the next compaction call OnCompacted.
      changed_ = true;
      break;
    }
  }
  from->ListSlot[id_] = -1;
}

void TItemList::CompactIfChanged() {
  if (!changed_) return;
  // Cleared before the callback, so that a release made during it is still noted for the next
  // round.
  changed_ = false;
  items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
  for (size_t i = 0; i < items_.size(); ++i)
    items_[i]->ListSlot[id_] = static_cast<int16_t>(i % kSlotModulus);
  if (OnCompacted) OnCompacted();
}

// `items` must hold no null, and a record left out of it keeps its old slot number.
void TItemList::SetOrder(std::vector<TItemHeader*> items) {
  items_ = std::move(items);
  for (size_t i = 0; i < items_.size(); ++i)
    items_[i]->ListSlot[id_] = static_cast<int16_t>(i % kSlotModulus);
}

void TItemList::RemoveRows(const std::vector<int>& rows) {
  // Rows are blanked first and closed up afterwards, so the numbers still to come stay right; a
  // row given twice meets null and is skipped. OnCompacted is not called here.
  for (int row : rows) {
    if (row < 0 || row >= count() || !items_[row]) continue;
    items_[row]->ListSlot[id_] = -1;
    items_[row] = nullptr;
  }
  items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
  for (size_t i = 0; i < items_.size(); ++i)
    items_[i]->ListSlot[id_] = static_cast<int16_t>(i % kSlotModulus);
}

TItemList& ItemList(TItemListId id) {
  // The id is the index, so this order must follow the values of TItemListId.
  static TItemList lists[3] = {TItemList(ilSearchResults), TItemList(ilUserList),
                               TItemList(ilDuplicates)};
  return lists[id];
}

void ReleaseListSlots(TItemHeader* rec) {
  // A catalog's record is sought in the user list alone, so it must not be put in the other two.
  if (ItemIs(rec->Kind, ikCatalog)) {
    ItemList(ilUserList).ReleaseSlot(rec);
    return;
  }
  for (int k = 0; k < 3; ++k) ItemList(static_cast<TItemListId>(k)).ReleaseSlot(rec);
}

void HandOverListSlots(TItemHeader* from, TItemHeader* to) {
  for (int k = 0; k < 3; ++k) ItemList(static_cast<TItemListId>(k)).HandOver(from, to);
}

void CompactItemLists() {
  for (int k = 0; k < 3; ++k) ItemList(static_cast<TItemListId>(k)).CompactIfChanged();
}

void SetShuttingDown(bool on) { g_shuttingDown = on; }
bool ShuttingDown() { return g_shuttingDown; }
