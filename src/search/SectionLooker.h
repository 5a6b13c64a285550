#pragma once
// Chains not loaded are looked at in the catalog file on two threads, the walk's own and
// one more: while the walk takes the hits of one section, the next sections are being read
// and matched. Results are taken in the order the sections were handed in.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "catalogfile/CatalogReader.h"
#include "search/SearchCriteria.h"

namespace search {

// One section to look at, and what was found in it.
struct TSectionLook {
  TChainSection section;
  const TCatalogRec* catalog = nullptr;
  std::vector<char> bytes;     // the section as read
  std::vector<int32_t> hits;   // positions of the matching entries in the chain
  int64_t entries = 0;         // entries looked at
  bool damaged = false;        // cut short by the file's end, or an entry is malformed
  bool done = false;           // guarded by the looker's mutex
};

class TSectionLooker {
 public:
  // The criteria and the flag must outlive the looker; a cancel stops a look between
  // entries (its result then counts for nothing).
  TSectionLooker(const TSearchCriteria& criteria, const std::atomic<bool>& cancelled);
  ~TSectionLooker();

  // Whether another section may be handed in now: a few are looked at ahead, within a
  // bound on the bytes they hold.
  bool HasRoom() const;
  std::shared_ptr<TSectionLook> Submit(const TChainSection& section, const TCatalogRec* catalog);
  // Waits for the look, doing queued ones meanwhile; then `look` is the caller's alone.
  void Wait(TSectionLook& look);
  // The look is no longer needed: its buffer serves a later one.
  void Recycle(std::shared_ptr<TSectionLook> look);

 private:
  void Serve();
  void Look(TSectionLook& look) const;
  // Takes the oldest queued look and does it; false when none is queued. `lock` is held
  // on entry and on return.
  bool DoNext(std::unique_lock<std::mutex>& lock);

  const TSearchCriteria& c_;
  const bool nameOnly_;
  const std::atomic<bool>& cancelled_;
  mutable std::mutex mutex_;
  std::condition_variable queued_, finished_;
  std::deque<std::shared_ptr<TSectionLook>> queue_;  // not started yet
  int outstanding_ = 0;                              // handed in, not recycled
  int64_t outstandingBytes_ = 0;
  std::vector<std::vector<char>> spare_;  // buffers of recycled looks
  bool stopping_ = false;
  std::thread worker_;  // started with the second outstanding look
};

}  // namespace search
