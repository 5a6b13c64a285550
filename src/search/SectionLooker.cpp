/*
 * Reads chain sections from the catalog file ahead of the walk and notes which of their entries
 * match the criteria. Submit queues a look; the worker in Serve and the caller in Wait both take
 * the oldest one through DoNext, which lets go of the mutex while Look reads and matches. A look's
 * results may be read only after Wait has returned for it. It counts against the limits that
 * HasRoom tests until Recycle takes it back.
 */
#include "search/SectionLooker.h"

#include <algorithm>

#include "catalogfile/CatalogFormat.h"
#include "search/SearchMatch.h"
#include "util/SharedFile.h"
#include "util/StreamErrors.h"

namespace search {

namespace {
// Sections looked at ahead of the walk, and the bytes they may hold together (a section
// larger than that is still taken, alone).
constexpr int kAhead = 8;
constexpr int64_t kAheadBytes = 32 << 20;
}  // namespace

TSectionLooker::TSectionLooker(const TSearchCriteria& criteria, const std::atomic<bool>& cancelled)
    : c_(criteria), nameOnly_(NameIsOnlyCondition(criteria)), cancelled_(cancelled) {}

TSectionLooker::~TSectionLooker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex so that the worker cannot miss it between its test and its wait.
    stopping_ = true;
  }
  queued_.notify_all();
  if (worker_.joinable()) worker_.join();
}

bool TSectionLooker::HasRoom() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // The size of the next section is not known here, so the sum may pass the bound: with 30 MiB
  // held, one of 10 MiB still goes in, and at 40 MiB nothing more does.
  return outstanding_ == 0 || (outstanding_ < kAhead && outstandingBytes_ < kAheadBytes);
}

std::shared_ptr<TSectionLook> TSectionLooker::Submit(const TChainSection& section,
                                                     const TCatalogRec* catalog) {
  auto look = std::make_shared<TSectionLook>();
  look->section = section;
  look->catalog = catalog;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!spare_.empty()) {
      look->bytes = std::move(spare_.back());
      spare_.pop_back();
    }
    queue_.push_back(look);
    ++outstanding_;
    outstandingBytes_ += section.size;
    if (outstanding_ > 1 && !worker_.joinable()) worker_ = std::thread([this] { Serve(); });
  }
  queued_.notify_one();
  return look;
}

void TSectionLooker::Wait(TSectionLook& look) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The caller works through the queue instead of idling, and sleeps only when its look is already
  // in the worker's hands.
  while (!look.done)
    if (!DoNext(lock)) finished_.wait(lock);
}

void TSectionLooker::Recycle(std::shared_ptr<TSectionLook> look) {
  std::lock_guard<std::mutex> lock(mutex_);
  --outstanding_;
  outstandingBytes_ -= look->section.size;
  // The buffer is taken only from the last owner; whoever still holds the look keeps its bytes.
  if (look.use_count() == 1 && spare_.size() < size_t(kAhead)) spare_.push_back(std::move(look->bytes));
}

void TSectionLooker::Serve() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_)
    if (!DoNext(lock)) queued_.wait(lock);
}

bool TSectionLooker::DoNext(std::unique_lock<std::mutex>& lock) {
  if (queue_.empty()) return false;
  const std::shared_ptr<TSectionLook> look = std::move(queue_.front());
  queue_.pop_front();
  lock.unlock();
  Look(*look);
  lock.lock();
  look->done = true;
  finished_.notify_all();
  return true;
}

void TSectionLooker::Look(TSectionLook& look) const {
  const TChainSection& s = look.section;
  // Read in whole: a section cut short by the file's end is damaged as well.
  if (look.bytes.size() < static_cast<size_t>(s.size)) look.bytes.resize(static_cast<size_t>(s.size));
  // A count below zero is marked as damage too, and leaves no bytes to parse.
  const int64_t got = s.file->readAt(look.bytes.data(), s.size, s.offset);
  look.damaged = got < s.size;
  try {
    catalogformat::TSectionBytes in{look.bytes.data(), look.bytes.data() + std::max<int64_t>(got, 0)};
    // Counts matches and misses alike, so that a hit is the entry's position in the chain.
    for (int32_t i = 0; in.p < in.end && !cancelled_; ++i) {
      const catalogformat::TRawEntry e = catalogformat::TakeEntry(in, s.wide);
      ++look.entries;
      if (nameOnly_ ? NameMatches(c_, e.name)
                    : ItemMatches(c_, FileValues(e, s.entryKind, look.catalog)))
        look.hits.push_back(i);
    }
  } catch (const EStreamError&) {
    look.damaged = true;
  }
}

}  // namespace search
