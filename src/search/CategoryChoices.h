#pragma once
// The category and flag lists of the search window: the names defined in the open
// catalogs with their ticks, and the filter the walk gets from them.
#include <QByteArray>
#include <QList>

#include "model/DBTree.h"
#include "search/SearchCriteria.h"

namespace search {

struct TChoice {
  QByteArray name;
  bool ticked = false;
};

// The first entry of a non-empty category list.
extern const char* const kWithoutCategory;  // "(Items without category)"

// Merges the names of every open catalog into the two lists: new names are appended,
// existing entries keep their ticks, names no catalog defines any more go. The category
// list starts with kWithoutCategory, and is emptied when nothing else is left.
void MergeChoices(const DBTree& tree, QList<TChoice>& categories, QList<TChoice>& flags);

// The ticks as category numbers and flag bits of each open catalog (names compared
// exactly).
TCategoryFilter FreezeCategoryFilter(const DBTree& tree, const QList<TChoice>& categories,
                                     const QList<TChoice>& flags);

}  // namespace search
