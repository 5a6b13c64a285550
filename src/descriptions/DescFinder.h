#pragma once
// The description assistant's finder: the catalogued files that are likely to describe an
// item (read-me files, FILE_ID.DIZ and the like), by the user's list of names and masks,
// in the item's folder and optionally a few sub-folder levels below.
#include <QString>
#include <QStringList>
#include <vector>

#include "model/Model.h"

namespace descriptions {

struct TDescCandidate {
  QString text;  // the path relative to the item's folder: "README.TXT", ".\Sub\FILE_ID.DIZ"
  TFileEntryRec* entry = nullptr;
};

struct TFinderOptions {
  QStringList masks;       // names and masks, the first the most wanted
  bool subfolders = false;  // look below the item's folder, too
  int maxLevels = 2;        // that many sub-folder levels
};

// The candidates in `node` (a disk or folder; a catalog has none): by the position of the
// first mask that matches, then by relative path and name. Members of archives that
// cannot be extracted are left out. Catalog read errors propagate as EStreamError.
std::vector<TDescCandidate> FindDescriptionFiles(DBNode* node, const TFinderOptions& options);

}  // namespace descriptions
