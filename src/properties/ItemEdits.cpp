/*
 * Compares edited descriptions and category bytes with what a record holds, and writes and marks
 * the disk or catalog modified only on a real difference. CategoryChoiceOf turns a stored byte
 * into menu entries and flags, Compose turns the user's choice back into a byte, and StoreCategory
 * writes it.
 */
#include "properties/ItemEdits.h"

#include "categories/CategoryAssign.h"
#include "categories/CategoryBits.h"
#include "descfiles/DescText.h"
#include "util/Text.h"

namespace properties {

namespace {

QByteArray StoredDescription(DBNode* node, TFileEntryRec* entry) {
  if (entry) return PText(entry->Description).toByteArray();
  TItemHeader* rec = node->Data;
  if (auto* f = AsFolder(rec)) return PText(f->Description).toByteArray();
  if (auto* d = AsDisk(rec)) return d->Description;
  if (auto* c = AsCatalog(rec)) return c->Description;
  return {};
}

// Looks at the whole chain because clearing one description removes the mark only if no other
// entry has one.
void RecomputeDescribedFiles(TItemHeader* holder) {
  bool any = false;
  for (TFileEntryRec* e = holder->Next; e && !any; e = e->Next) any = e->Description != nullptr;
  SetItemKind(holder, ifDescribedFiles, any);
}

}  // namespace

bool StoreDescription(DBNode* node, TFileEntryRec* entry, const QString& text) {
  if (!node) return false;
  const QByteArray stored = StoredDescription(node, entry);
  // Compared as displayed first, so text the user left alone is not normalised and rewritten. The
  // second comparison catches edits that normalising or cutting undoes.
  if (text == util::DisplayText(stored)) return false;
  const QByteArray bytes =
      util::CutUtf8(descfiles::NormalizeDescription(text).toUtf8(), kMaxDescriptionBytes);
  if (bytes == stored) return false;
  TItemHeader* rec = node->Data;
  if (entry) {
    SetEntryDescription(entry, bytes);
    RecomputeDescribedFiles(rec);
  } else if (auto* f = AsFolder(rec)) {
    SetFolderDescription(f, bytes);
  } else if (auto* d = AsDisk(rec)) {
    d->Description = bytes;
  } else if (auto* c = AsCatalog(rec)) {
    c->Description = bytes;
    MarkCatalogModified(node, true);
    return true;
  } else {
    return false;
  }
  MarkDiskModified(node, true);
  return true;
}

// An index outside the entries counts as number 0, the same as "(none)".
uint8_t TCategoryChoice::Compose(int selectedEntry) const {
  uint8_t byte = 0;
  if (selectedEntry >= 0 && selectedEntry < entries.size()) byte = entries[selectedEntry].number;
  for (const Flag& f : flags)
    if (f.checked) byte |= categories::FlagBit(f.flag);
  return byte;
}

TCategoryChoice CategoryChoiceOf(const TCatalogRec* catalog, uint8_t category) {
  TCategoryChoice c;
  c.entries.append({QStringLiteral("(none)"), 0});
  const uint8_t number = categories::CategoryNumber(category);
  if (catalog) {
    for (const TCategory& cat : catalog->Categories) {
      // The size before appending is the index this entry will get, so the first category is 1. A
      // number that is 0 or not defined in the catalog leaves "(none)" selected.
      if (cat.Number == number && number != 0) c.selected = static_cast<int>(c.entries.size());
      c.entries.append({util::DisplayText(cat.Name), cat.Number});
    }
    for (int f = 1; f <= categories::kFlagCount; ++f)
      if (!catalog->FlagNames[f - 1].isEmpty())
        c.flags.append({f, util::DisplayText(catalog->FlagNames[f - 1]),
                        (category & categories::FlagBit(f)) != 0});
  }
  // Only "(none)" is present, so the hint is added and selected at index 1; it carries number 0,
  // and Compose yields no category for it.
  if (c.entries.size() == 1) {
    c.entries.append({QStringLiteral("(no categories defined)"), 0});
    c.selected = 1;
    c.enabled = false;
  }
  return c;
}

bool StoreCategory(TItemHeader* rec, uint8_t category) {
  uint8_t* byte = categories::CategoryByte(rec);
  if (!byte || *byte == category) return false;
  *byte = category;
  // A file entry's Node is its holder, so the climb to the disk works for files and folders alike.
  MarkDiskModified(rec->Node, true);
  return true;
}

}  // namespace properties
