/*
 * Decides whether one item meets the search criteria. The FileValues, FolderValues and DiskValues
 * functions bring the different sources into one TItemValues. ItemMatches then asks the function
 * of each active condition and counts how many apply and how many hold. NameMatches tries the
 * cheapest comparison first and turns to Unicode conversion for names that need it. Nothing here
 * keeps state between calls, and patterns have to arrive already folded the way the names are
 * folded here.
 */
#include "search/SearchMatch.h"

#include <QtEndian>
#include <bit>
#include <cstring>

#include "catalogfile/CatalogFormat.h"
#include "model/Model.h"
#include "util/DateTime.h"
#include "util/Text.h"

namespace search {

namespace {

bool Contains(QByteArrayView haystack, QByteArrayView needle) {
  if (needle.isEmpty()) return true;
  return memmem(haystack.data(), haystack.size(), needle.data(), needle.size()) != nullptr;
}

// Bytes of the UTF-8 character starting at `p` (1 for a stray byte).
int CharBytes(const char* p, const char* end) {
  const auto lead = static_cast<unsigned char>(*p);
  int n = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // A character cut off by the end of the name counts as one byte, so Glob never steps past
  // `nEnd`.
  if (p + n > end) n = 1;
  return n;
}

// Matches without recursion by returning only to the latest star. With "*.TXT" and "A.B.TXT" the
// star first takes "A", the full stop matches, "T" fails against "B", and the star grows until it
// holds "A.B".
bool Glob(const char* m, const char* mEnd, const char* n, const char* nEnd) {
  const char* starM = nullptr;  // mask position after the last star
  const char* starN = nullptr;  // name position that star has reached
  while (n < nEnd) {
    if (m < mEnd && *m == '*') {
      starM = ++m;
      starN = n;
    } else if (m < mEnd && *m == '?') {
      ++m;
      // A question mark takes a whole UTF-8 character, not one byte of it.
      n += CharBytes(n, nEnd);
    } else if (m < mEnd && *m == *n) {
      ++m;
      ++n;
    } else if (starM) {
      // On a mismatch the last star swallows one more character and the rest of the mask starts
      // over. `starN` moves forward each time, so the loop ends.
      m = starM;
      starN += CharBytes(starN, nEnd);
      n = starN;
    } else {
      return false;
    }
  }
  while (m < mEnd && *m == '*') ++m;
  return m == mEnd;
}

bool IsAscii(QByteArrayView s) {
  for (char ch : s)
    if (static_cast<unsigned char>(ch) >= 0x80) return false;
  return true;
}

constexpr char UpperAscii(char ch) { return ch >= 'a' && ch <= 'z' ? char(ch - 32) : ch; }

DosDateTime DiskStamp(const TDiskRec* d) {
  // Zero passes through as "no stamp", which DateMatches and TimeMatches reject.
  if (d->CatalogedOn == 0) return 0;
  return util::PackDosDateTime(util::FromDayCount(d->CatalogedOn));
}

int SecondsOfDay(DosDateTime stamp) {
  // The low word holds hours from bit 11, minutes from bit 5 and halved seconds below. 13:45:30 is
  // stored as 28079 and gives 49530.
  const int t = stamp & 0xFFFF;
  return (t >> 11) * 3600 + ((t >> 5) & 63) * 60 + (t & 31) * 2;
}

bool InRange(int64_t low, int64_t value, int64_t high) { return low <= value && value <= high; }

// The relation of a value with its bounds, in the modes of dates and times.
bool Relation(int mode, int64_t low, int64_t value, int64_t high) {
  // Before and after are strict and read one bound each, while a range includes both ends. With
  // bounds 100 and 200, the value 200 is between them but not before.
  switch (mode) {
    case rmBefore:
      return value < high;
    case rmAfter:
      return value > low;
    case rmNotBetween:
      return !InRange(low, value, high);
    default:
      return InRange(low, value, high);
  }
}

// The size relations as the date modes name them.
int RangeModeOfSize(int sizeMode) {
  switch (sizeMode) {
    case smSmaller:
      return rmBefore;
    case smLarger:
      return rmAfter;
    case smNotBetween:
      return rmNotBetween;
    default:
      return rmBetween;
  }
}

}  // namespace

TFoldedFind FoldedContains(QByteArrayView name, QByteArrayView upperPattern) {
  const char* p = name.data();
  const qsizetype n = name.size();
  // Eight bytes at a time: most names are ASCII and this is the whole cost of saying so.
  uint64_t any = 0;
  qsizetype i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    any |= word;
  }
  for (; i < n; ++i) any |= static_cast<unsigned char>(p[i]);
  // Tested ahead of the empty pattern, so a name with other bytes gives NotAscii whatever the
  // pattern is.
  if (any & 0x8080808080808080ull) return TFoldedFind::NotAscii;
  const qsizetype m = upperPattern.size();
  if (m == 0) return TFoldedFind::Found;
  // Negative when the pattern is longer than the name; both loops below are then skipped and the
  // answer is NotFound.
  const qsizetype last = n - m;  // the last place the pattern can start
  auto foundAt = [&](qsizetype at) {
    qsizetype k = 0;
    while (k < m && UpperAscii(p[at + k]) == upperPattern[k]) ++k;
    return k == m;
  };
  // Places where the first letter may start, eight at a time: setting bit 5 folds letters
  // (the few other bytes it lets through fail the comparison), and a zero byte of the
  // difference marks a place (now and then a false one, never a missed one).
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  const uint64_t first = kOnes * static_cast<unsigned char>(upperPattern[0] | 0x20);
  for (i = 0; i + 8 <= n && i <= last; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    // The little-endian reading puts the first byte of the name lowest on every platform, so
    // counting zeros from the low end finds the leftmost place.
    const uint64_t diff = (qFromLittleEndian(word) | (kOnes * 0x20)) ^ first;
    // Each round clears the lowest mark. For "REP" in "MYREPORT" the lowest mark is bit 23, and 23
    // / 8 gives place 2, where the comparison succeeds.
    for (uint64_t places = (diff - kOnes) & ~diff & (kOnes * 0x80); places; places &= places - 1) {
      const qsizetype at = i + std::countr_zero(places) / 8;
      // Places come in ascending order, so the remaining ones lie too far right as well.
      if (at > last) return TFoldedFind::NotFound;
      if (foundAt(at)) return TFoldedFind::Found;
    }
  }
  // The starts left over when fewer than eight bytes remain to be read as a word.
  for (; i <= last; ++i)
    if (foundAt(i)) return TFoldedFind::Found;
  return TFoldedFind::NotFound;
}

// Name and description are views: the bytes behind them must outlive the returned values.
TItemValues FileValues(const TFileEntryRec* e, const TCatalogRec* catalog) {
  TItemValues v;
  v.kind = e->Kind;
  v.name = e->name();
  v.attributes = e->Attributes;
  v.size = e->Size;
  v.stamps[0] = e->CreationTime;
  v.stamps[1] = e->WriteTime;
  v.stamps[2] = e->AccessTime;
  v.description = PText(e->Description);
  v.category = e->Category;
  v.catalog = catalog;
  return v;
}

TItemValues FileValues(const catalogformat::TRawEntry& e, uint8_t kind,
                       const TCatalogRec* catalog) {
  TItemValues v;
  v.kind = kind;
  v.name = e.name;
  v.attributes = e.attributes;
  v.size = e.size;
  v.stamps[0] = e.creationTime;
  v.stamps[1] = e.writeTime;
  v.stamps[2] = e.accessTime;
  v.description = e.description;
  v.category = e.category;
  v.catalog = catalog;
  return v;
}

TItemValues FolderValues(const TFolderRec* f, uint8_t kind, QByteArrayView name,
                         const TCatalogRec* catalog) {
  TItemValues v;
  v.kind = kind;
  v.name = name;
  v.attributes = f->Attributes;
  // Scaled down to the bytes that `size` holds; the division drops the remainder, so 25000 becomes
  // 2.
  v.size = f->TotalSize / 10000;
  v.stamps[0] = f->CreationTime;
  v.stamps[1] = f->WriteTime;
  v.stamps[2] = f->AccessTime;
  v.description = PText(f->Description);
  v.category = f->Category;
  v.catalog = catalog;
  return v;
}

// Attributes and category stay zero; ItemMatches counts conditions on them as failed for a disk
// instead of reading these.
TItemValues DiskValues(const TDiskRec* d, uint8_t kind, QByteArrayView name, int64_t bytes,
                       const TCatalogRec* catalog) {
  TItemValues v;
  v.kind = kind;
  v.name = name;
  v.size = bytes;
  v.stamps[0] = v.stamps[1] = v.stamps[2] = DiskStamp(d);
  v.description = QByteArrayView(d->Description);
  v.catalog = catalog;
  return v;
}

bool MaskMatches(QByteArrayView mask, QByteArrayView name) {
  const char* m = mask.data();
  const char* n = name.data();
  if (Glob(m, m + mask.size(), n, n + name.size())) return true;
  // Only a name without any full stop gets the second try, so "*." matches "README" but not
  // "A.TXT".
  if (name.contains('.')) return false;
  QByteArray dotted = name.toByteArray() + '.';
  return Glob(m, m + mask.size(), dotted.constData(), dotted.constData() + dotted.size());
}

// The result may point into `name` or into `buffer`, so both must stay alive and unchanged while
// it is used.
QByteArrayView ComparableName(QByteArrayView name, bool caseSensitive, QByteArray& buffer) {
  if (IsAscii(name)) {
    if (caseSensitive) return name;
    qsizetype i = 0;
    while (i < name.size() && !(name[i] >= 'a' && name[i] <= 'z')) ++i;
    // Without a lower-case letter the name is its own folded form and no copy is made.
    if (i == name.size()) return name;
    buffer = name.toByteArray();
    for (; i < buffer.size(); ++i)
      if (buffer[i] >= 'a' && buffer[i] <= 'z') buffer[i] = char(buffer[i] - 32);
    return buffer;
  }
  const QString text = util::DisplayText(name.data(), name.size());
  buffer = (caseSensitive ? text : util::CaselessText(text)).toUtf8();
  return buffer;
}

bool NameMatches(const TSearchCriteria& c, QByteArrayView name) {
  QByteArray buffer;
  // Masks and extensions ignore the case setting: they are compared upper-cased in either state.
  const bool cs = c.NameCaseSensitive && (c.NameMode == nmPart || c.NameMode == nmExact);
  if (!cs && c.NameMode == nmPart) {
    // The common search: answered on the name's own bytes, without a copy.
    const TFoldedFind found = FoldedContains(name, c.NamePattern);
    if (found != TFoldedFind::NotAscii) return found == TFoldedFind::Found;
  }
  // Most names are ASCII: upper-cased on the stack, without an allocation per name.
  char ascii[256];
  QByteArrayView n;
  if (!cs && name.size() <= qsizetype(sizeof ascii) && IsAscii(name)) {
    for (qsizetype i = 0; i < name.size(); ++i) ascii[i] = UpperAscii(name[i]);
    n = QByteArrayView(ascii, name.size());
  } else {
    // Reached by case-sensitive searches, names over 256 bytes and names with non-ASCII bytes.
    n = ComparableName(name, cs, buffer);
  }
  switch (c.NameMode) {
    case nmPart:
      return Contains(n, c.NamePattern);
    case nmMask:
      return MaskMatches(c.NamePattern, n);
    case nmExact:
      return n == QByteArrayView(c.NamePattern);
    default: {
      const qsizetype dot = n.lastIndexOf('.');
      if (dot < 0 || dot == n.size() - 1) return false;
      QByteArray ext = n.sliced(dot).toByteArray();
      // The end mark makes the extension match whole: "MAIN.C" looks for ".C\x01", which does not
      // occur in ".CPP\x01". The leading full stop does the same at the front, keeping ".C" out of
      // ".DOC".
      ext += '\x01';
      return Contains(c.NamePattern, ext);
    }
  }
}

bool DescriptionMatches(const TSearchCriteria& c, QByteArrayView description) {
  switch (c.DescMode) {
    case dmAny:
      return !description.isEmpty();
    case dmNone:
      return description.isEmpty();
    default:
      // An item without a description fails here even if the pattern is empty, which Contains
      // would accept.
      if (description.isEmpty()) return false;
      return Contains(DescriptionPattern(util::DisplayText(description.data(), description.size()),
                                         c.DescCaseSensitive),
                      c.DescPattern);
  }
}

bool CategoryMatches(const TCategoryFilter& f, const TCatalogRec* catalog, uint8_t category) {
  // Zero means no category and is answered without looking at the catalog.
  if (category == 0) return f.noneTicked;
  const auto it = f.marks.constFind(catalog);
  if (it == f.marks.constEnd()) return false;
  // The low five bits pick one bit of `categories`; failing that, a shared bit among the top three
  // is enough. Category 0x45 matches through bit 5 of `categories` or through 0x40 in `flags`.
  if (it->categories & (1u << (category & 31))) return true;
  return (category & it->flags & 0xE0) != 0;
}

bool SizeMatches(const TSearchCriteria& c, int64_t size) {
  return Relation(RangeModeOfSize(c.SizeMode), c.SizeLow, size, c.SizeHigh);
}

bool DateMatches(const TSearchCriteria& c, DosDateTime stamp) {
  // A missing stamp fails even rmNotBetween, where zero would otherwise count as outside the
  // range.
  if (stamp == 0) return false;
  const bool inside = c.DateLow <= stamp && stamp <= c.DateHigh;
  // Only rmNotBetween is told apart; the other modes all test DateLow to DateHigh, both ends
  // included.
  return c.DateMode == rmNotBetween ? !inside : inside;
}

bool TimeMatches(const TSearchCriteria& c, DosDateTime stamp) {
  if (stamp == 0) return false;
  return Relation(c.TimeMode, c.TimeLow, SecondsOfDay(stamp), c.TimeHigh);
}

// Must mirror the conditions ItemMatches counts. The walk calls NameMatches alone when this is
// true, so a condition added there but not here would be ignored for files.
bool NameIsOnlyCondition(const TSearchCriteria& c) {
  return c.ByName && !c.AttrActive && !c.NamePattern.isEmpty() && !c.ByDescription &&
         !c.ByCategory && !(c.BySize && c.SizeMode != smNone) && c.DateField == dfNone &&
         c.TimeField == dfNone;
}

bool ItemMatches(const TSearchCriteria& c, const TItemValues& v) {
  int conditions = 0, fulfilled = 0;
  auto add = [&](bool ok) {
    ++conditions;
    if (ok) ++fulfilled;
  };
  const bool disk = ItemIs(v.kind, ikDisk);
  if (c.ByName) {
    // A disk has no attributes: it never meets a condition on them.
    if (disk && c.AttrActive) add(false);
    if (!disk && c.AttrActive) {
      // The two arrays run in parallel. Each state that is not ignored counts as its own
      // condition, so with MatchAny a single fitting attribute is enough.
      const TTriState states[4] = {c.AttrArchive, c.AttrHidden, c.AttrSystem, c.AttrReadOnly};
      const uint8_t bits[4] = {0x20, 0x02, 0x04, 0x01};
      for (int i = 0; i < 4; ++i)
        if (states[i] != tsIgnored) add(((v.attributes & bits[i]) != 0) == (states[i] == tsSet));
    }
    if (!c.NamePattern.isEmpty()) add(NameMatches(c, v.name));
  }
  if (c.ByDescription) add(DescriptionMatches(c, v.description));
  // A disk fails this condition, whereas a date that does not apply to an archive member is left
  // out of the count.
  if (c.ByCategory) add(!disk && CategoryMatches(c.Categories, v.catalog, v.category));
  if (c.BySize && c.SizeMode != smNone) add(SizeMatches(c, v.size));
  // Archive members keep other data in the creation and access fields (on a disk the
  // same bit says the capacity came from the files: its one stamp stands for all three).
  const bool archived = !disk && (v.kind & ifArchive) != 0;
  if (c.DateField != dfNone && (!archived || c.DateField == dfModified))
    add(DateMatches(c, v.stamps[c.DateField - 1]));
  if (c.TimeField != dfNone && (!archived || c.TimeField == dfModified))
    add(TimeMatches(c, v.stamps[c.TimeField - 1]));
  // Without this, an item to which nothing applies would pass as 0 == 0, such as an archive member
  // when only the creation date is asked for.
  if (conditions == 0) return false;
  return c.MatchAny ? fulfilled > 0 : fulfilled == conditions;
}

}  // namespace search
