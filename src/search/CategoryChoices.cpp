/*
 * Keeps the tick lists of categories and flags in step with the open catalogs and turns them into
 * a filter. The lists work by name across all catalogs, while the filter holds bits for each
 * catalog, since one name may have different numbers in different catalogs.
 */
#include "search/CategoryChoices.h"

#include <QSet>

#include "model/Model.h"

namespace search {

const char* const kWithoutCategory = "(Items without category)";

namespace {

// The first keepFirst entries are neither removed nor matched against names. Removal runs from the
// end so that the indexes still to be visited stay valid.
void Merge(QList<TChoice>& list, const QList<QByteArray>& defined, qsizetype keepFirst) {
  const QSet<QByteArray> names(defined.begin(), defined.end());
  for (qsizetype i = list.size() - 1; i >= keepFirst; --i)
    if (!names.contains(list[i].name)) list.removeAt(i);
  for (const QByteArray& name : defined) {
    bool present = false;
    for (qsizetype i = keepFirst; i < list.size() && !present; ++i) present = list[i].name == name;
    if (!present) list.append({name, false});
  }
}

bool Ticked(const QList<TChoice>& list, const QByteArray& name, qsizetype from) {
  for (qsizetype i = from; i < list.size(); ++i)
    if (list[i].name == name) return list[i].ticked;
  return false;
}

}  // namespace

void MergeChoices(const DBTree& tree, QList<TChoice>& categories, QList<TChoice>& flags) {
  QList<QByteArray> categoryNames, flagNames;
  for (DBNode* root : tree.roots()) {
    const TCatalogRec* cat = AsCatalog(root->Data);
    if (!cat) continue;
    for (const TCategory& k : cat->Categories)
      if (!categoryNames.contains(k.Name)) categoryNames << k.Name;
    for (const QByteArray& f : cat->FlagNames)
      if (!f.isEmpty() && !flagNames.contains(f)) flagNames << f;
  }
  // Entry 0 must exist before the merge, which protects it; if it is alone afterwards, no catalog
  // defines a category and the list is emptied.
  if (categories.isEmpty()) categories.append({kWithoutCategory, false});
  Merge(categories, categoryNames, 1);
  if (categories.size() == 1) categories.clear();
  Merge(flags, flagNames, 0);
}

TCategoryFilter FreezeCategoryFilter(const DBTree& tree, const QList<TChoice>& categories,
                                     const QList<TChoice>& flags) {
  TCategoryFilter f;
  f.noneTicked = !categories.isEmpty() && categories[0].ticked;
  for (DBNode* root : tree.roots()) {
    const TCatalogRec* cat = AsCatalog(root->Data);
    if (!cat) continue;
    TCatalogMarks marks;
    // Number 3 sets bit 3, value 8. Numbers from 32 up have no bit in the mask and are left out.
    // The search starts at 1 to pass over the entry for items without category.
    for (const TCategory& k : cat->Categories)
      if (k.Number < 32 && Ticked(categories, k.Name, 1)) marks.categories |= 1u << k.Number;
    // Flags 0, 1 and 2 become 0x20, 0x40 and 0x80.
    for (int i = 0; i < 3; ++i)
      if (!cat->FlagNames[i].isEmpty() && Ticked(flags, cat->FlagNames[i], 0))
        marks.flags |= uint8_t(0x20 << i);
    f.marks.insert(cat, marks);
  }
  return f;
}

}  // namespace search
