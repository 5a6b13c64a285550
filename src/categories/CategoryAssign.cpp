/*
 * Merges the categories and flags of the selected items' catalogs into two choice lists, and
 * writes a choice back into each item's category byte. Names are the common key, because each
 * catalog has its own category numbers and flag slots: the constructor goes from numbers to names,
 * and Apply goes back for each item. Indexes given to Apply refer to the lists as the constructor
 * leaves them.
 */
#include "categories/CategoryAssign.h"

#include <algorithm>

#include "categories/CategoryBits.h"
#include "util/Text.h"

namespace categories {

const char* const kClearCategories = "(Clear categories for all items )";

namespace {

// Whether the catalog defines a category of that name (exact comparison).
int NumberOf(const TCatalogRec* c, const QByteArray& name) {
  for (const TCategory& cat : c->Categories)
    if (cat.Name == name) return cat.Number;
  // 0 also stands for no category in the category byte.
  return 0;
}

bool HasFlagName(const TCatalogRec* c, const QByteArray& name) {
  return std::find(std::begin(c->FlagNames), std::end(c->FlagNames), name) !=
         std::end(c->FlagNames);
}

int IndexOfName(const QList<TChoiceEntry>& list, const QByteArray& name, int from) {
  for (int i = from; i < list.size(); ++i)
    if (list[i].name == name) return i;
  return -1;
}

}  // namespace

QString TChoiceEntry::Caption() const {
  const QString text = util::DisplayText(name);
  // The star marks a name that at least one catalog of the selection lacks.
  return everywhere ? text : QStringLiteral("* ") + text;
}

TCatalogRec* ItemCatalog(TItemHeader* rec) {
  return rec && rec->Node ? AsCatalog(rec->Node->rootNode()->Data) : nullptr;
}

// Points into the record itself, so Apply changes the item through it. Records that are neither
// file nor folder give null.
uint8_t* CategoryByte(TItemHeader* rec) {
  if (auto* f = AsFile(rec)) return &f->Category;
  if (auto* f = AsFolder(rec)) return &f->Category;
  return nullptr;
}

TCategoryAssign::TCategoryAssign(std::vector<TItemHeader*> items) : items_(std::move(items)) {
  for (TItemHeader* rec : items_) {
    DBNode* root = rec->Node ? rec->Node->rootNode() : nullptr;
    if (root && AsCatalog(root->Data) &&
        std::find(catalogs_.begin(), catalogs_.end(), root) == catalogs_.end())
      catalogs_.push_back(root);
  }
  const bool many = items_.size() >= 2;
  // Entry 0 clears; it goes again below for a single item.
  categories_.append({kClearCategories, true, TCheck::Off});
  enum { Undecided = -2, Differ = -1 };
  // Holds the entry the items agree on so far. Items at entries 2, 2 and 0 take it from Undecided
  // to 2, 2 and then Differ, which no later item can undo.
  int vote = Undecided;
  for (size_t i = 0; i < items_.size(); ++i) {
    TItemHeader* rec = items_[i];
    const TCatalogRec* c = ItemCatalog(rec);
    if (!c) continue;
    for (const TCategory& cat : c->Categories)
      if (IndexOfName(categories_, cat.Name, 1) < 0) categories_.append({cat.Name, true});
    for (int f = 0; f < kFlagCount; ++f) {
      const QByteArray& name = c->FlagNames[f];
      if (name.isEmpty()) continue;
      const TCheck state = *CategoryByte(rec) & FlagBit(f + 1) ? TCheck::On : TCheck::Off;
      // The first item with this flag name sets the state. A differing item turns it to Mixed, and
      // neither On nor Off turns it back.
      const int at = IndexOfName(flags_, name, 0);
      if (at < 0)
        flags_.append({name, true, state});
      else if (flags_[at].check != state)
        flags_[at].check = TCheck::Mixed;
    }
    if (const uint8_t* byte = CategoryByte(rec)) {
      const uint8_t number = CategoryNumber(*byte);
      int entry = -1;
      if (number == 0) {
        entry = 0;
      } else {
        for (const TCategory& cat : c->Categories)
          if (cat.Number == number) entry = IndexOfName(categories_, cat.Name, 1);
      }
      // A number the catalog does not define leaves entry at -1 and casts no vote.
      if (entry >= 0) vote = vote == Undecided || vote == entry ? entry : Differ;
    }
  }
  hasCategories_ = categories_.size() > 1;
  hasFlags_ = !flags_.isEmpty();
  // With no vote at all the clear entry gets the check.
  if (vote == Undecided) vote = 0;
  if (vote >= 0) categories_[vote].check = TCheck::On;
  for (int i = 1; i < categories_.size(); ++i) {
    TChoiceEntry& e = categories_[i];
    e.everywhere = std::all_of(catalogs_.begin(), catalogs_.end(), [&](DBNode* n) {
      return NumberOf(AsCatalog(n->Data), e.name) != 0;
    });
  }
  for (TChoiceEntry& e : flags_)
    e.everywhere = std::all_of(catalogs_.begin(), catalogs_.end(),
                               [&](DBNode* n) { return HasFlagName(AsCatalog(n->Data), e.name); });
  // Has to come last: vote and the loops from index 1 count on the clear entry at 0. A single item
  // without a category thus ends with nothing checked.
  if (!hasCategories_ || !many) categories_.removeFirst();
}

QString TCategoryAssign::HeadText() const {
  return QStringLiteral("Changing categories and flags for %1 selected item%2")
      .arg(ItemCount())
      .arg(ItemCount() >= 2 ? QStringLiteral("s") : QString());
}

bool TCategoryAssign::AnyPartial() const {
  auto partial = [](const TChoiceEntry& e) { return !e.everywhere; };
  return std::any_of(categories_.begin(), categories_.end(), partial) ||
         std::any_of(flags_.begin(), flags_.end(), partial);
}

int TCategoryAssign::CheckedCategory() const {
  for (int i = static_cast<int>(categories_.size()) - 1; i >= 0; --i)
    if (categories_[i].check == TCheck::On) return i;
  return -1;
}

int TCategoryAssign::Apply(int checked, const QList<TCheck>& flagChecks) const {
  const bool many = ItemCount() >= 2;
  int changed = 0;
  for (TItemHeader* rec : items_) {
    uint8_t* byte = CategoryByte(rec);
    const TCatalogRec* c = ItemCatalog(rec);
    if (!byte || !c) continue;
    uint8_t next = *byte;
    if (checked < 0) {
      // Nothing checked: a single item loses its category, many keep theirs.
      if (!many) next = WithNumber(next, 0);
    } else if (checked == ClearIndex()) {
      next = WithNumber(next, 0);
    } else if (checked < categories_.size()) {
      // Looked up in the item's own catalog, since one name may be number 3 in one catalog and 5
      // in another. Where the name is not defined the item gets 0 and loses its category.
      next = WithNumber(next, static_cast<uint8_t>(NumberOf(c, categories_[checked].name)));
    }
    for (int i = 0; i < flags_.size() && i < flagChecks.size(); ++i) {
      // Mixed keeps each item's own bit.
      if (flagChecks[i] == TCheck::Mixed) continue;
      for (int f = 0; f < kFlagCount; ++f) {
        if (c->FlagNames[f] != flags_[i].name) continue;
        next = flagChecks[i] == TCheck::On ? next | FlagBit(f + 1) : next & ~FlagBit(f + 1);
      }
    }
    // An unchanged item is not counted and does not mark its disk as modified.
    if (next == *byte) continue;
    *byte = next;
    MarkDiskModified(rec->Node, true);
    ++changed;
  }
  return changed;
}

}  // namespace categories
