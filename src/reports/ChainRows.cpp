/*
 * Maps report rows to chains by binary search and holds the entries of one chain at a time. Add
 * every chain before the first lookup: found_ and current_ point into chains_, whose elements may
 * move as it grows.
 */
#include "reports/ChainRows.h"

#include <algorithm>

#include "catalogfile/CatalogReader.h"
#include "jobs/Job.h"

namespace reports {

void TChainRows::Add(DBNode* holder, int first, int count) {
  if (count > 0) chains_.push_back({holder, first, count});
}

const TChainRows::TChain* TChainRows::Find(int row) const {
  // A report asks for the rows of one chain after another.
  if (found_ && row >= found_->first && row < found_->first + found_->count) return found_;
  auto it = std::upper_bound(chains_.begin(), chains_.end(), row,
                             [](int r, const TChain& c) { return r < c.first; });
  if (it == chains_.begin()) return nullptr;
  --it;
  // With chains at 5 (count 3) and 10 (count 2), row 8 steps back to the first, but 8 >= 5 + 3, so
  // it lies in the gap.
  if (row >= it->first + it->count) return nullptr;
  found_ = &*it;
  return found_;
}

DBNode* TChainRows::Holder(int row) const {
  const TChain* c = Find(row);
  return c ? c->node : nullptr;
}

TItemHeader* TChainRows::Item(int row) {
  const TChain* c = Find(row);
  if (!c) return nullptr;
  if (c != current_) {
    Release();
    // Must be asked before the read below, or a chain that was already in memory could not be told
    // apart and Release would drop it.
    readHere_ = !ChainLoaded(c->node->Data);
    current_ = c;
    // Read in (and let go) on the owner's thread of a job writing the report.
    jobs::OnOwner([&] { EnsureWholeFiles(c->node); });
    for (TFileEntryRec* e = c->node->Data->Next; e && int(entries_.size()) < c->count; e = e->Next)
      entries_.push_back(e);
  }
  const size_t k = static_cast<size_t>(row - c->first);
  return k < entries_.size() ? entries_[k] : nullptr;
}

void TChainRows::Release() {
  if (current_ && readHere_) jobs::OnOwner([this] { ReleaseItems(current_->node, false, true); });
  current_ = nullptr;
  readHere_ = false;
  entries_.clear();
}

}  // namespace reports
