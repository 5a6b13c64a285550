#pragma once
// Whether the files of a folder on any drive are catalogued already: each file is looked
// up by name in the chosen disks and found the same, found by name only, or not found.
#include <QString>
#include <functional>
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

// A catalogued file found under the name of a checked file.
struct TCheckMatch {
  TItemHeader* rec = nullptr;
  bool equal = false;  // by the options; else found by name only
};

struct TCheckResult {
  bool cancelled = false;
  TNewFiles files;  // every file checked, in walk order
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

// Told of every checked file (`files.at(file)`), in walk order, with the catalogued files
// of its name (none: not found). A common name can have a great many, in every folder of
// every disk: they are told, never kept.
using TFileMatches = std::function<void(const TNewFiles& files, int file,
                                        const std::vector<TCheckMatch>& matches)>;

// Checks the files of `folder` against `disks` (disk nodes), with the wait window of the
// Ui services ("Loading catalog data...", progress and Cancel). Catalog read errors are
// raised.
TCheckResult CheckFiles(const QString& folder, const std::vector<DBNode*>& disks,
                        const TCheckOptions& options, const scan::TMediumRules& rules,
                        const TFileMatches& told = {});

// The rules of a check walk of `folder`: every entry (nothing is ignored), names as a scan
// of its volume would give them.
scan::TMediumRules CheckRulesOf(const QString& folder);

}  // namespace compare
