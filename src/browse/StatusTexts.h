#pragma once
// The texts of the main window's status bar.
#include <QString>
#include <vector>

#include "model/Model.h"

namespace browse {

// Panel 0: "Modified" or "Loaded" for the catalog of the selected node, "Empty" without.
QString CatalogStateText(DBNode* selected);
// Panel 1: one item described. A folder's sub-folders are counted among the children its
// node has (the caller reads its next level first).
QString ItemStatusText(TItemHeader* rec);
// Panel 2: "Selected: " the selected lines, or "Total: " every line, with their bytes.
QString TotalsText(const std::vector<TItemHeader*>& records, bool selection);

}  // namespace browse
