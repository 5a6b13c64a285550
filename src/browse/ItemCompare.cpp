/*
 * Orders catalog items in two stages: Prepare reduces an item to a Keyed (rank, collation keys,
 * numbers), and CompareKeyed then looks only at those values. Sort prepares each item once and
 * merges indices over the prepared keys, while Compare prepares both of its items anew on each
 * call. A new sort field therefore needs a value set in Prepare and, if it fits none of the
 * present members, a step in CompareKeyed.
 */
#include "browse/ItemCompare.h"

#include <optional>

#include "browse/ItemTexts.h"

namespace browse {

namespace {

// The order of the kinds; catalogs (only the user list holds them) come first.
int KindRank(TItemHeader* rec, bool archivesAsFiles) {
  switch (ItemKind(rec)) {
    case ikCatalog:
      return 0;
    case ikDisk:
      return 1;
    case ikFolder:
      // An archive that is a folder record shares rank 3 with the files when archivesAsFiles is
      // set, so the key alone decides between them.
      return archivesAsFiles && ItemIs(rec, ifArchive) ? 3 : 2;
    default:
      return 3;
  }
}

template <typename T>
int Cmp(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

// One item with what its key compares, worked out once per sort: the texts as collation
// keys, numbers as they are.
struct TItemComparer::Keyed {
  TItemHeader* rec = nullptr;
  bool up = false;
  int rank = 0;
  // Unset when the sort key has no text for this item; CompareKeyed skips a text that either side
  // lacks.
  std::optional<QCollatorSortKey> text1, text2;
  int64_t number = 0;
  double real = 0;
};

TItemComparer::TItemComparer(const TSortSpec& spec) : spec_(spec) {
  collator_.setCaseSensitivity(Qt::CaseInsensitive);
  collator_.setNumericMode(false);
}

TItemComparer::Keyed TItemComparer::Prepare(TItemHeader* rec,
                                            QHash<QString, QCollatorSortKey>* repeated) const {
  Keyed k;
  k.rec = rec;
  k.up = rec == UpItem();
  k.rank = KindRank(rec, spec_.archivesAsFiles);
  // Folded first: the collator of the C locale (LANG=C.UTF-8) compares code points and
  // ignores its case setting.
  auto text = [&](const QString& s) { return std::optional(collator_.sortKey(s.toCaseFolded())); };
  const int key = spec_.key;
  if (auto* d = AsDisk(rec)) {
    // Positions mean other fields for disks, as in AppendDiskText: cpDate is the total size,
    // cpTime the free space, cpAttr the cataloging date. Sizes stay unscaled here, since the rank
    // keeps disks from being compared with other kinds.
    switch (spec_.diskKey >= 0 ? spec_.diskKey : key) {
      case cpName:
        k.text1 = text(ItemName(rec));
        break;
      case cpExt:
        k.number = d->MediaKind;
        break;
      case cpSize:
        k.text1 = text(ItemText(rec, cpSize));
        break;
      case cpDate:
        k.number = DiskSize(d, dsTotal);
        break;
      case cpTime:
        k.number = DiskSize(d, dsFree);
        break;
      case cpAttr:
        k.real = d->CatalogedOn;
        break;
      case cpDescription:
        k.text1 = text(ItemDescription(rec));
        break;
      default:
        break;
    }
    return k;
  }
  if (AsCatalog(rec)) {
    if (key == cpName) k.text1 = text(ItemName(rec));
    if (key == cpDescription) k.text1 = text(ItemDescription(rec));
    return k;
  }
  auto* file = AsFile(rec);
  auto* folder = AsFolder(rec);
  // From here on the record must be a file entry or a folder: folder is read whenever file is
  // null.
  const DosDateTime written = file ? file->WriteTime : folder->WriteTime;
  switch (key) {
    case cpName:
      k.text1 = text(ItemName(rec));
      break;
    case cpExt: {
      const QString name = ItemName(rec);
      const QString ext = ExtensionOf(name);
      if (!repeated) {
        k.text1 = text(ext);
      } else {
        // The cache is looked up by the extension as written, so "TXT" and "txt" take two entries,
        // whose keys compare equal because text() folds case.
        auto it = repeated->find(ext);
        if (it == repeated->end()) it = repeated->insert(ext, *text(ext));
        k.text1 = *it;
      }
      // Items with the same extension are ordered by their full name.
      k.text2 = text(name);
      break;
    }
    case cpSize:
      k.number = file ? file->Size : folder->TotalSize / 10000;
      break;
    case cpDate:
      k.number = written;
      break;
    case cpTime:
      // The low half of the packed stamp is the time of day, so items of different dates mix.
      k.number = written & 0xFFFF;
      break;
    case cpAttr:
      k.number = file ? file->Attributes : folder->Attributes;
      break;
    case cpDescription:
      k.text1 = text(ItemDescription(rec));
      break;
    case cpCategory:
    case cpDiskName:
    case cpMediaType:
    case cpPath:
      k.text1 = text(ItemText(rec, key));
      break;
    default:
      break;
  }
  return k;
}

int TItemComparer::CompareKeyed(const Keyed& a, const Keyed& b) const {
  // Decided before the rank and before reverse is applied, which keeps the up item first in both
  // directions.
  if (a.up || b.up) return a.up == b.up ? 0 : (a.up ? -1 : 1);
  int r = Cmp(a.rank, b.rank);
  if (r == 0 && a.text1 && b.text1) r = a.text1->compare(*b.text1);
  if (r == 0 && a.text2 && b.text2) r = a.text2->compare(*b.text2);
  if (r == 0) r = Cmp(a.number, b.number);
  if (r == 0) r = Cmp(a.real, b.real);
  // Negating leaves 0 as it is, so equal items keep their order in a reversed sort too.
  return spec_.reverse ? -r : r;
}

int TItemComparer::Compare(TItemHeader* a, TItemHeader* b) const {
  return CompareKeyed(Prepare(a), Prepare(b));
}

bool TItemComparer::Sort(std::vector<TItemHeader*>& items,
                         const std::function<bool()>& halt) const {
  const size_t n = items.size();
  if (n < 2) return true;
  std::vector<Keyed> keyed;
  keyed.reserve(n);
  QHash<QString, QCollatorSortKey> repeated;
  for (TItemHeader* rec : items) keyed.push_back(Prepare(rec, &repeated));

  // Bottom-up merge sort over indices: stable, n log n, and every pass leaves a complete
  // list behind, so a halt between two merges keeps every item.
  std::vector<size_t> order(n), buffer(n);
  for (size_t i = 0; i < n; ++i) order[i] = i;
  bool finished = true;
  for (size_t width = 1; width < n && finished; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      // Clamping to n handles the short end: with n = 5 and width = 2, lo = 4 gives mid = hi = 5,
      // an empty right run, and the last item is just copied.
      const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      size_t i = lo, j = mid, out = lo;
      // The right run wins only when strictly smaller; taking it on a tie would break stability.
      while (i < mid && j < hi)
        buffer[out++] =
            CompareKeyed(keyed[order[j]], keyed[order[i]]) < 0 ? order[j++] : order[i++];
      while (i < mid) buffer[out++] = order[i++];
      while (j < hi) buffer[out++] = order[j++];
      std::copy(buffer.begin() + lo, buffer.begin() + hi, order.begin() + lo);
      if (halt && halt()) {
        finished = false;
        break;
      }
    }
  }
  // Runs after a halt as well, so the caller gets the merges done so far.
  for (size_t i = 0; i < n; ++i) items[i] = keyed[order[i]].rec;
  return finished;
}

}  // namespace browse
