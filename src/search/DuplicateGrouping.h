#pragma once
// Grouping of the items a duplicate search collected. Items equal on exactly the chosen
// criteria form a group, tested against one another through one sort of all candidates
// (n log n however many items share a size). Disks are duplicates by their identity as
// a medium (serial number, label, media family, capacity), whatever the criteria say.
// Groups are listed by the first character of their first member's name (A-Z, digits,
// others), then by kind (disks, folders, files), then by size.
#include <QByteArray>
#include <atomic>
#include <functional>
#include <vector>

#include "model/Model.h"

namespace search {

// The 28 buckets: 0-25 "A".."Z" (either case), 26 digits, 27 every other first character.
constexpr int kDuplicateBuckets = 28;
uint8_t NameBucket(QByteArrayView name);

// A file entry or folder as the grouping compares it, taken when it is collected: a key
// of fixed size (40 bytes), the name only as a hash of its case-folded form. Names are
// compared, from the records, only among candidates whose keys are all equal.
struct TDupCandidate {
  TItemHeader* rec = nullptr;  // a file entry, or a folder (its name is its node's text)
  uint64_t nameHash = 0;       // NameHash(); 0 unless compared by name
  ScaledBytes size = 0;  // a file's size x 10000, so that files meet archive folders
  DosDateTime date = 0;
  uint32_t order = 0;  // collection order
  uint8_t bucket = 0;
  uint8_t kindClass = 1;  // 1 folders, 2 files (and archives when they sort among the files)
  uint8_t attributes = 0;
};

// The hash of the name as the grouping compares names (case-folded).
uint64_t NameHash(QByteArrayView name);

struct TDupDisk {
  TItemHeader* rec = nullptr;
  QByteArray label;
  ScaledBytes size = 0;
  uint32_t serial = 0;
  uint32_t order = 0;
  uint8_t bucket = 0;
  uint8_t mediaKind = 255;
};

struct TDupKeys {
  bool name = true, size = true, date = false, attributes = false;
};

// The groups in listing order, each with its members in collection order. Polls
// `cancelled` while it sorts and throws EAbort when it is set. `progress` is told how
// many of the candidates have been grouped.
std::vector<std::vector<TItemHeader*>> GroupDuplicates(
    std::vector<TDupCandidate> items, std::vector<TDupDisk> disks, const TDupKeys& keys,
    const std::atomic<bool>& cancelled, const std::function<void(int64_t done)>& progress = {});

}  // namespace search
