#include "search/SectionLooker.h"

#include <sched.h>

#include <algorithm>

#include "catalogfile/CatalogFormat.h"
#include "search/SearchMatch.h"
#include "util/SharedFile.h"
#include "util/StreamErrors.h"

namespace search {

namespace {
// Looks handed in ahead of the walk per thread looking, and the bytes they may hold
// together (a section larger than that is still taken, alone). A subtree counts as the
// windows its reader fills.
constexpr int kAheadPerThread = 4;
constexpr int kLeastAhead = 8;
constexpr int64_t kAheadBytes = 32 << 20;
constexpr int64_t kSubtreeBytes = 320 << 10;
// Looks are small: beyond a few threads, handing them over costs more than it gains.
constexpr int kMostWorkers = 4;

int ProcessorsToUse() {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int n = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 2;
  return std::max(1, n);
}
}  // namespace

TSectionLooker::TSectionLooker(const TSearchCriteria& criteria, const std::atomic<bool>& cancelled)
    : c_(criteria),
      nameOnly_(NameIsOnlyCondition(criteria)),
      cancelled_(cancelled),
      maxWorkers_(std::clamp(ProcessorsToUse() - 1, 1, kMostWorkers)),
      ahead_(std::max(kLeastAhead, kAheadPerThread * (maxWorkers_ + 1))) {}

TSectionLooker::~TSectionLooker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (std::thread& t : workers_) t.join();
}

bool TSectionLooker::HasRoom() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return outstanding_ == 0 || (outstanding_ < ahead_ && outstandingBytes_ < kAheadBytes);
}

std::shared_ptr<TSectionLook> TSectionLooker::Submit(const TChainSection& section,
                                                     const TCatalogRec* catalog) {
  auto look = std::make_shared<TSectionLook>();
  look->section = section;
  look->catalog = catalog;
  return Queue(std::move(look), section.size);
}

std::shared_ptr<TSectionLook> TSectionLooker::Submit(const TSubtreeSection& subtree,
                                                     bool skipsUndescribed,
                                                     const TCatalogRec* catalog) {
  auto look = std::make_shared<TSectionLook>();
  look->subtree = subtree;
  look->skipsUndescribed = skipsUndescribed;
  look->catalog = catalog;
  return Queue(std::move(look), kSubtreeBytes);
}

std::shared_ptr<TSectionLook> TSectionLooker::Queue(std::shared_ptr<TSectionLook> look,
                                                    int64_t bytes) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!spare_.empty()) {
      look->bytes = std::move(spare_.back().bytes);
      look->folderBytes = std::move(spare_.back().folderBytes);
      spare_.pop_back();
    }
    queue_.push_back(look);
    ++outstanding_;
    outstandingBytes_ += bytes;
    // The walk's thread takes one look while it waits; more wait for a thread of their own.
    if (outstanding_ > int(workers_.size()) + 1 && int(workers_.size()) < maxWorkers_)
      workers_.emplace_back([this] { Serve(); });
    // Waking a thread costs more than a small look: only an idle one is woken.
    if (idle_ > 0) queued_.notify_one();
  }
  return look;
}

void TSectionLooker::Wait(TSectionLook& look) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!look.done)
    if (!DoNext(lock)) {
      walkWaits_ = true;
      finished_.wait(lock);
      walkWaits_ = false;
    }
}

void TSectionLooker::Recycle(std::shared_ptr<TSectionLook> look) {
  std::lock_guard<std::mutex> lock(mutex_);
  --outstanding_;
  outstandingBytes_ -= look->subtree.file ? kSubtreeBytes : look->section.size;
  if (look.use_count() == 1 && spare_.size() < size_t(ahead_))
    spare_.push_back({std::move(look->bytes), std::move(look->folderBytes)});
}

void TSectionLooker::Serve() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_)
    if (!DoNext(lock)) {
      ++idle_;
      queued_.wait(lock);
      --idle_;
    }
}

bool TSectionLooker::DoNext(std::unique_lock<std::mutex>& lock) {
  if (queue_.empty()) return false;
  const std::shared_ptr<TSectionLook> look = std::move(queue_.front());
  queue_.pop_front();
  lock.unlock();
  if (look->subtree.file)
    LookAtSubtree(*look);
  else
    Look(*look);
  lock.lock();
  look->done = true;
  if (walkWaits_) finished_.notify_all();
  return true;
}

bool TSectionLooker::EntryMatches(const catalogformat::TRawEntry& e, uint8_t entryKind,
                                  const TCatalogRec* catalog) const {
  return nameOnly_ ? NameMatches(c_, e.name) : ItemMatches(c_, FileValues(e, entryKind, catalog));
}

void TSectionLooker::Look(TSectionLook& look) const {
  const TChainSection& s = look.section;
  // Read in whole: a section cut short by the file's end is damaged as well.
  if (look.bytes.size() < static_cast<size_t>(s.size)) look.bytes.resize(static_cast<size_t>(s.size));
  const int64_t got = s.file->readAt(look.bytes.data(), s.size, s.offset);
  look.damaged = got < s.size;
  try {
    catalogformat::TSectionBytes in{look.bytes.data(), look.bytes.data() + std::max<int64_t>(got, 0)};
    for (int32_t i = 0; in.p < in.end && !cancelled_; ++i) {
      const catalogformat::TRawEntry e = catalogformat::TakeEntry(in, s.wide);
      ++look.entries;
      if (EntryMatches(e, s.entryKind, look.catalog)) look.hits.push_back(i);
    }
  } catch (const EStreamError&) {
    look.damaged = true;
  }
}

void TSectionLooker::LookAtSubtree(TSectionLook& look) const {
  TSubtreeReader reader(look.subtree, look.folderBytes, look.bytes);
  std::vector<int32_t> path;  // the child index at each depth down to the current folder
  TRawFolder f;
  while (!cancelled_ && reader.Next(f)) {
    if (size_t(f.depth) == path.size()) {
      path.push_back(0);
    } else {
      path.resize(size_t(f.depth) + 1);
      ++path.back();
    }
    bool found = false;
    if (FolderIsCandidate(c_, f.kind)) {
      ++look.entries;
      TItemValues v;
      v.kind = f.kind;
      v.name = f.name;
      v.attributes = f.attributes;
      v.size = f.totalSize / 10000;
      v.stamps[0] = f.creationTime;
      v.stamps[1] = f.writeTime;
      v.stamps[2] = f.accessTime;
      v.description = f.description;
      v.category = f.category;
      v.catalog = look.catalog;
      found = ItemMatches(c_, v);
    }
    if (ExaminesFiles(c_, f.kind, look.skipsUndescribed) && !MembersLeftOut(c_, f.kind) &&
        f.hasFiles) {
      // A section the records' reader would fail on is left to it, to tell of the damage.
      QByteArrayView bytes;
      if (!f.filesSound || !reader.Files(f, bytes)) {
        found = true;
      } else {
        const uint8_t entryKind = ikFile | (f.kind & ifArchive);
        try {
          catalogformat::TSectionBytes in{bytes.data(), bytes.data() + bytes.size()};
          while (in.p < in.end) {
            const catalogformat::TRawEntry e = catalogformat::TakeEntry(in, look.subtree.wide);
            ++look.entries;
            if (!found && EntryMatches(e, entryKind, look.catalog)) found = true;
          }
        } catch (const EStreamError&) {
          found = true;
        }
      }
    }
    if (found) {
      look.found.push_back(f.depth);
      look.found.insert(look.found.end(), path.begin(), path.end());
    }
  }
  look.irregular = reader.Irregular();
}

}  // namespace search
