#pragma once
// Whether the files of a folder on any drive are catalogued already: each file is looked
// up by name in the chosen disks and found the same, found by name only, or not found.
#include <QString>
#include <vector>

#include "compare/NewFiles.h"
#include "model/Model.h"
#include "scan/MediumRules.h"

namespace compare {

// The window's three lists in this mode.
enum TCheckList : int { kcNotFound = 0, kcFound = 1, kcChanged = 2 };

struct TCheckOptions {
  // What must be equal besides the name.
  bool sameSize = true;  // SameSizeCheck
  bool sameDate = true;  // SameDateCheck
  bool sameAttr = false; // SameAttrCheck
  bool subfolders = true;  // SubfoldersCheck
};

// One file of the folder found in the catalog under its name.
struct TCheckMatch {
  int file = 0;  // index into TCheckResult::files
  TItemHeader* rec = nullptr;
  bool equal = false;  // by the options; else found by name only
};

struct TCheckResult {
  bool cancelled = false;
  TNewFiles files;                   // every file checked, in walk order
  std::vector<TCheckMatch> matches;  // in file order; a file found twice has two
  // The window's lists: files not found (sorted by name); the catalog records found
  // equal, and found by name only, each once per list, sorted by name and record.
  TNewFiles notFound;
  std::vector<TItemHeader*> found, changed;

  int Count(int list) const;
  bool Empty() const { return files.files.empty(); }
};

// `folder` with one final "/", as the messages name it.
QString CheckFolderText(const QString& folder);
// The window's heading, and the message when the folder holds no file.
QString CheckHeading(const QString& folder);
QString NoFilesText(const QString& folder);

// Checks the files of `folder` against `disks` (disk nodes), with the wait window of the
// Ui services ("Loading catalog data...", progress and Cancel). Catalog read errors are
// raised.
TCheckResult CheckFiles(const QString& folder, const std::vector<DBNode*>& disks,
                        const TCheckOptions& options, const scan::TMediumRules& rules);

// The rules of a check walk of `folder`: every entry (nothing is ignored), names as a scan
// of its volume would give them.
scan::TMediumRules CheckRulesOf(const QString& folder);

}  // namespace compare
