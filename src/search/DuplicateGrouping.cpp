#include "search/DuplicateGrouping.h"

#include <QHashFunctions>
#include <algorithm>
#include <tuple>

#include "media/MediaKinds.h"
#include "search/SearchMatch.h"
#include "util/Abort.h"

namespace search {

namespace {

// Sorting a million items takes some 20 million comparisons: looking at the flag every
// few thousand keeps Cancel prompt at no measurable cost.
class TCancelPoll {
 public:
  explicit TCancelPoll(const std::atomic<bool>& cancelled) : cancelled_(cancelled) {}
  void operator()() {
    // The flag is read on every 4096th call. The exception may leave a sort half done, which does
    // no harm as the candidates were passed by value.
    if ((++count_ & 4095) == 0 && cancelled_.load(std::memory_order_relaxed)) throw EAbort();
  }

 private:
  const std::atomic<bool>& cancelled_;
  uint32_t count_ = 0;
};

// The name a candidate was collected with, from its record.
QByteArrayView CandidateName(const TDupCandidate& c) {
  if (const TFileEntryRec* e = AsFile(c.rec)) return e->name();
  return c.rec->Node ? QByteArrayView(c.rec->Node->Text) : QByteArrayView();
}

bool SameName(const TDupCandidate& a, const TDupCandidate& b) {
  QByteArray bufferA, bufferB;
  return ComparableName(CandidateName(a), false, bufferA) ==
         ComparableName(CandidateName(b), false, bufferB);
}

// <0, 0, >0 on the checked criteria only, names by their hash.
int CompareKeys(const TDupCandidate& a, const TDupCandidate& b, const TDupKeys& keys) {
  if (a.kindClass != b.kindClass) return a.kindClass < b.kindClass ? -1 : 1;
  if (keys.size && a.size != b.size) return a.size < b.size ? -1 : 1;
  if (keys.name && a.nameHash != b.nameHash) return a.nameHash < b.nameHash ? -1 : 1;
  if (keys.date && a.date != b.date) return a.date < b.date ? -1 : 1;
  if (keys.attributes && a.attributes != b.attributes) return a.attributes < b.attributes ? -1 : 1;
  return 0;
}

struct TListedGroup {
  uint8_t bucket, kindClass;
  ScaledBytes size;
  // The order value of the group's first member, which settles ties between groups.
  uint32_t first;
  std::vector<TItemHeader*> members;
};

void AddGroup(const TDupCandidate& first, std::vector<TItemHeader*> members,
              std::vector<TListedGroup>& out) {
  out.push_back({first.bucket, first.kindClass, first.size, first.order, std::move(members)});
}

// The groups among candidates of equal keys, in collection order: the one name they all
// have, unless hashes of different names met.
void GroupRun(const TDupCandidate* run, size_t n, const TDupKeys& keys, TCancelPoll& poll,
              std::vector<TListedGroup>& out) {
  std::vector<TItemHeader*> members;
  if (!keys.name || std::all_of(run + 1, run + n, [&](const TDupCandidate& c) {
        poll();
        return SameName(run[0], c);
      })) {
    members.reserve(n);
    for (size_t i = 0; i < n; ++i) members.push_back(run[i].rec);
    AddGroup(run[0], std::move(members), out);
    return;
  }
  std::vector<bool> taken(n, false);
  for (size_t x = 0; x < n; ++x) {
    if (taken[x]) continue;
    members = {run[x].rec};
    for (size_t y = x + 1; y < n; ++y) {
      poll();
      if (!taken[y] && SameName(run[x], run[y])) {
        taken[y] = true;
        members.push_back(run[y].rec);
      }
    }
    if (members.size() > 1) AddGroup(run[x], std::move(members), out);
  }
}

void GroupItems(std::vector<TDupCandidate>& items, const TDupKeys& keys, TCancelPoll& poll,
                const std::function<void(int64_t)>& progress, std::vector<TListedGroup>& out) {
  std::sort(items.begin(), items.end(), [&](const TDupCandidate& a, const TDupCandidate& b) {
    poll();
    const int r = CompareKeys(a, b, keys);
    return r != 0 ? r < 0 : a.order < b.order;
  });
  for (size_t p = 0; p < items.size();) {
    size_t q = p + 1;
    while (q < items.size() && CompareKeys(items[p], items[q], keys) == 0) ++q;
    if (q - p > 1) GroupRun(&items[p], q - p, keys, poll, out);
    if (progress && (p >> 14) != (q >> 14)) progress(int64_t(q));
    poll();
    p = q;
  }
}

// Disks of one serial number, label and capacity are grouped against their first member,
// as media families do not make a partition (a plain removable disk belongs with ZIP and
// with JAZ cartridges, which do not belong together).
void GroupDisks(std::vector<TDupDisk>& disks, std::vector<TListedGroup>& out) {
  auto identity = [](const TDupDisk& d) { return std::tie(d.serial, d.label, d.size); };
  std::sort(disks.begin(), disks.end(), [&](const TDupDisk& a, const TDupDisk& b) {
    return std::tuple(a.serial, a.label, a.size, a.order) < std::tuple(b.serial, b.label, b.size, b.order);
  });
  for (size_t p = 0; p < disks.size();) {
    size_t q = p + 1;
    while (q < disks.size() && identity(disks[q]) == identity(disks[p])) ++q;
    // Marks disks that already joined an earlier group of this run. In the order ZIP, plain
    // removable, JAZ, the ZIP disk takes the removable one, and JAZ stays alone and is dropped.
    // With the removable disk first, all three form one group.
    std::vector<bool> taken(q - p, false);
    for (size_t x = p; x < q; ++x) {
      if (taken[x - p]) continue;
      TListedGroup g{disks[x].bucket, 0, disks[x].size, disks[x].order, {disks[x].rec}};
      for (size_t y = x + 1; y < q; ++y)
        if (!taken[y - p] && media::SameMediaFamily(disks[x].mediaKind, disks[y].mediaKind)) {
          taken[y - p] = true;
          g.members.push_back(disks[y].rec);
        }
      if (g.members.size() > 1) out.push_back(std::move(g));
    }
    p = q;
  }
}

}  // namespace

uint64_t NameHash(QByteArrayView name) {
  QByteArray buffer;
  const QByteArrayView folded = ComparableName(name, false, buffer);
  // Never 0, the hash of candidates not compared by name.
  return uint64_t(qHashBits(folded.data(), size_t(folded.size()), 0)) | 1;
}

uint8_t NameBucket(QByteArrayView name) {
  // Letters give 0 to 25 regardless of case, so "readme" gives 17, and digits share 26. Empty
  // names and other first characters go to the last bucket.
  if (name.isEmpty()) return kDuplicateBuckets - 1;
  const char c = name[0];
  if (c >= 'A' && c <= 'Z') return uint8_t(c - 'A');
  if (c >= 'a' && c <= 'z') return uint8_t(c - 'a');
  if (c >= '0' && c <= '9') return 26;
  return kDuplicateBuckets - 1;
}

std::vector<std::vector<TItemHeader*>> GroupDuplicates(
    std::vector<TDupCandidate> items, std::vector<TDupDisk> disks, const TDupKeys& keys,
    const std::atomic<bool>& cancelled, const std::function<void(int64_t done)>& progress) {
  TCancelPoll poll(cancelled);
  std::vector<TListedGroup> groups;
  GroupDisks(disks, groups);
  GroupItems(items, keys, poll, progress, groups);
  std::sort(groups.begin(), groups.end(), [&](const TListedGroup& a, const TListedGroup& b) {
    poll();
    return std::tie(a.bucket, a.kindClass, a.size, a.first) <
           std::tie(b.bucket, b.kindClass, b.size, b.first);
  });
  std::vector<std::vector<TItemHeader*>> out;
  out.reserve(groups.size());
  for (TListedGroup& g : groups) out.push_back(std::move(g.members));
  return out;
}

}  // namespace search
