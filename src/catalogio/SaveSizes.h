#pragma once
// Sizes a save plans with.
#include <cstdint>

class DBNode;

namespace catalogio {

// Bytes the catalog's file is expected to take: 38 + 102 per disk + 31 per file + 39 per
// folder. The temporary file goes beside the target when that drive has room for more
// than one and a half times this.
int64_t EstimateCatalogSize(DBNode* catalogNode);

// The wait window's total for saving the catalog (bytes x 10000, as the folder totals):
// per disk the totals of its first-level folders, or its capacity when it has none;
// never 0.
double SaveProgressTotal(DBNode* catalogNode);

}  // namespace catalogio
