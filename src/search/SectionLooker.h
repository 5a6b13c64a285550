#pragma once
// Chains not loaded, and subtrees of which nothing is read yet, are looked at in the
// catalog file on the walk's own thread and a few more (as processors allow): while the
// walk takes the hits of one, the next ones are being read and matched. Results are taken
// in the order they were handed in.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "catalogfile/CatalogReader.h"
#include "catalogfile/SubtreeReader.h"
#include "search/SearchCriteria.h"

namespace catalogformat {
struct TRawEntry;
}

namespace search {

// One chain's section to look at, and what was found in it.
struct TSectionPart {
  TChainSection section;
  int64_t at = 0;              // where its bytes lie in the look's buffer
  std::vector<int32_t> hits;   // positions of the matching entries in the chain
  int64_t entries = 0;         // entries looked at
  bool damaged = false;        // cut short by the file's end, or an entry is malformed
};

// The sections of a few chains (the children of one folder) or one subtree to look at,
// and what was found in them.
struct TSectionLook {
  std::vector<TSectionPart> parts;
  TSubtreeSection subtree;      // a subtree instead (no parts then)
  bool skipsUndescribed = false;
  const TCatalogRec* catalog = nullptr;
  std::vector<char> bytes;      // the sections as read (a subtree: the window on its files)
  std::vector<char> folderBytes;  // a subtree: the window on its folder records
  // A subtree: the folders to make records for (a hit in the folder or its files, or a
  // files section to be read as records to know), in the file's order, each as its depth
  // d below the node, the child index taken at each of the d + 1 levels, and where its
  // files section lies in foundBytes (offset and size; -1, 0 when it was not read whole).
  std::vector<int32_t> found;
  std::vector<char> foundBytes;
  int64_t entries = 0;          // a subtree's entries and candidate folders looked at
  bool irregular = false;       // a subtree whose records only the level reading can judge
  int unfinished = 0;           // the walk's: parts whose hits it has not taken yet
  bool done = false;            // guarded by the looker's mutex

  QByteArrayView Bytes(const TSectionPart& part) const {
    return QByteArrayView(bytes.data() + part.at, part.section.size);
  }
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
  // Sections of chains, looked at together.
  std::shared_ptr<TSectionLook> Submit(std::vector<TSectionPart> parts, const TCatalogRec* catalog);
  std::shared_ptr<TSectionLook> Submit(const TSubtreeSection& subtree, bool skipsUndescribed,
                                       const TCatalogRec* catalog);
  // Waits for the look, doing queued ones meanwhile; then `look` is the caller's alone.
  void Wait(TSectionLook& look);
  // The look is no longer needed: its buffer serves a later one.
  void Recycle(std::shared_ptr<TSectionLook> look);

 private:
  std::shared_ptr<TSectionLook> Queue(std::shared_ptr<TSectionLook> look, int64_t bytes);
  void Serve();
  void Look(TSectionLook& look) const;
  void LookAtPart(TSectionLook& look, TSectionPart& part) const;
  void LookAtSubtree(TSectionLook& look) const;
  // Whether an entry of a chain matches, from its bytes.
  bool EntryMatches(const catalogformat::TRawEntry& e, uint8_t entryKind,
                    const TCatalogRec* catalog) const;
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
  struct TBuffers {
    std::vector<char> bytes, folderBytes;
  };
  std::vector<TBuffers> spare_;  // buffers of recycled looks
  bool stopping_ = false;
  int idle_ = 0;           // threads waiting for a look to be queued
  bool walkWaits_ = false;  // the walk waits for a look to be done
  const int maxWorkers_;          // processors this process may run on, less the walk's (a few)
  std::vector<std::thread> workers_;  // started as looks wait for them
  int ahead_;                     // looks handed in and not recycled, at most
};

}  // namespace search
