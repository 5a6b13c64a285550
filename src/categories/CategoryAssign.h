#pragma once
// What the "Set Categories and Flags" dialog shows and does: the category and flag names
// of the catalogs that own the chosen items, which of them the items share, and giving
// the items the category and flags the user chose. Items may come from several catalogs.
#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

#include "model/Model.h"

namespace categories {

enum class TCheck { Off, On, Mixed };

struct TChoiceEntry {
  QByteArray name;
  bool everywhere = true;  // defined in every catalog of the items (else shown with "* ")
  TCheck check = TCheck::Off;
  QString Caption() const;  // the name, with "* " when not defined everywhere
};

class TCategoryAssign {
 public:
  // `items`: the selected records (the up item and empty entries already left out).
  explicit TCategoryAssign(std::vector<TItemHeader*> items);

  int ItemCount() const { return static_cast<int>(items_.size()); }
  // "Changing categories and flags for N selected item(s)".
  QString HeadText() const;
  bool HasCategories() const { return hasCategories_; }
  bool HasFlags() const { return hasFlags_; }
  // No catalog of the items defines a category or a flag: the dialog asks instead.
  bool NothingDefined() const { return !hasCategories_ && !hasFlags_; }
  // Some name is not defined in every catalog (the warning line is shown).
  bool AnyPartial() const;

  // The category entries: with two or more items the first is the "clear" entry; the
  // entry all items share is checked (none when they differ).
  const QList<TChoiceEntry>& Categories() const { return categories_; }
  // The index of the "clear" entry, or -1 when there is none (one item).
  int ClearIndex() const { return ItemCount() >= 2 && hasCategories_ ? 0 : -1; }
  int CheckedCategory() const;
  const QList<TChoiceEntry>& Flags() const { return flags_; }

  // Gives every folder and file item the category `checked` names (an index of
  // Categories(), -1 when none is checked) and the flags of the entries that are not
  // mixed (`flagChecks` by Flags() index). Marks the disks of changed items modified.
  // Returns the number of items changed.
  int Apply(int checked, const QList<TCheck>& flagChecks) const;

 private:
  std::vector<TItemHeader*> items_;
  std::vector<DBNode*> catalogs_;
  QList<TChoiceEntry> categories_;
  QList<TChoiceEntry> flags_;
  bool hasCategories_ = false;
  bool hasFlags_ = false;
};

// The caption of the first category entry of two or more items.
extern const char* const kClearCategories;  // "(Clear categories for all items )"

// The catalog of the item's node.
TCatalogRec* ItemCatalog(TItemHeader* rec);
// The category byte of a folder or file record, nullptr for other records.
uint8_t* CategoryByte(TItemHeader* rec);

}  // namespace categories
