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

int64_t LookBytes(const TSectionLook& look) {
  return look.parts.empty() ? 0 : look.parts.back().at + look.parts.back().section.size;
}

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

std::shared_ptr<TSectionLook> TSectionLooker::Submit(std::vector<TSectionPart> parts,
                                                     const TCatalogRec* catalog) {
  auto look = std::make_shared<TSectionLook>();
  int64_t bytes = 0;
  for (TSectionPart& part : parts) {
    part.at = bytes;
    bytes += part.section.size;
  }
  look->parts = std::move(parts);
  look->catalog = catalog;
  return Queue(std::move(look), bytes);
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
  outstandingBytes_ -= look->subtree.file ? kSubtreeBytes : LookBytes(*look);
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
  const size_t total = size_t(LookBytes(look));
  if (look.bytes.size() < total) look.bytes.resize(total);
  // Sections that follow one another in the file (the chains of a level, as saved) are
  // read with one call.
  for (size_t first = 0; first < look.parts.size() && !cancelled_;) {
    size_t last = first;
    const TChainSection& s = look.parts[first].section;
    int64_t size = s.size;
    while (last + 1 < look.parts.size()) {
      const TChainSection& next = look.parts[last + 1].section;
      if (next.file != s.file || next.offset != s.offset + size) break;
      size += next.size;
      ++last;
    }
    const int64_t got = s.file->readAt(look.bytes.data() + look.parts[first].at, size, s.offset);
    for (size_t i = first; i <= last; ++i) {
      TSectionPart& part = look.parts[i];
      // Read in whole: a section cut short by the file's end is damaged as well.
      const int64_t partGot = std::clamp<int64_t>(got - (part.at - look.parts[first].at), 0, part.section.size);
      part.damaged = partGot < part.section.size;
      LookAtPart(look, part);
    }
    first = last + 1;
  }
}

void TSectionLooker::LookAtPart(TSectionLook& look, TSectionPart& part) const {
  const char* p = look.bytes.data() + part.at;
  const int64_t got = part.damaged ? 0 : part.section.size;
  try {
    catalogformat::TSectionBytes in{p, p + got};
    for (int32_t i = 0; in.p < in.end && !cancelled_; ++i) {
      const catalogformat::TRawEntry e = catalogformat::TakeEntry(in, part.section.wide);
      ++part.entries;
      if (EntryMatches(e, part.section.entryKind, look.catalog)) part.hits.push_back(i);
    }
  } catch (const EStreamError&) {
    part.damaged = true;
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
    QByteArrayView bytes;  // the folder's files section, when it was read whole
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
      if (!f.filesSound || !reader.Files(f, bytes)) {
        found = true;
        bytes = {};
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
      // Handed over with the folder, so that its records are made without reading it again.
      look.found.push_back(bytes.isNull() ? -1 : int32_t(look.foundBytes.size()));
      look.found.push_back(int32_t(bytes.size()));
      look.foundBytes.insert(look.foundBytes.end(), bytes.begin(), bytes.end());
    }
  }
  look.irregular = reader.Irregular();
}

}  // namespace search
