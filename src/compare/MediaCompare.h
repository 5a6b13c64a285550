#pragma once
// A catalogued disk or folder compared with the medium it was catalogued from: every file
// on the medium is new, the same or changed; every catalogued file the medium no longer
// has is deleted. Only files are compared (an archive catalogued as a pseudo-folder is
// one file); nothing in the catalog changes.
#include <QString>
#include <vector>

#include "compare/NewFiles.h"
#include "model/Model.h"
#include "scan/MediumRules.h"

namespace compare {

// The four lists, in the order the window shows them.
enum TCompareList : int { clNew = 0, clSame = 1, clChanged = 2, clDeleted = 3 };

// A catalogued item met on the medium, with the medium file's size and stamp.
struct TMatch {
  TItemHeader* rec = nullptr;
  int64_t size = 0;
  DosDateTime writeTime = 0;
};

enum class TCompareEnd {
  ceDone,
  ceCancelled,   // by the user
  ceUnreadable,  // the medium's folder could not be read at all
  ceLost,        // the medium went away during the compare
};

struct TCompareResult {
  TCompareEnd end = TCompareEnd::ceDone;
  TNewFiles newFiles;  // sorted by name
  std::vector<TMatch> same, changed;  // sorted by name, then record
  std::vector<TItemHeader*> deleted;  // sorted by name, then record
  int unreadableFolders = 0;
  QString imageError;  // why an image that could not be read was not

  // Nothing new, changed or deleted.
  bool Unchanged() const { return newFiles.files.empty() && changed.empty() && deleted.empty(); }
  int Count(int list) const;
  // The catalog records of the lists 1 to 3.
  std::vector<TItemHeader*> Records(int list) const;
};

// What the compare shows while it runs (the desktop's progress window, or nothing). A
// compare run as a background job calls it on the owner's thread (TCompareJob).
class TCompareProgress {
 public:
  virtual ~TCompareProgress() = default;
  virtual void SetText(const QString& /*text*/) {}
  // New, changed, unchanged and deleted files so far.
  virtual void SetCounts(int /*newFiles*/, int /*changed*/, int /*same*/, int /*deleted*/) {}
  virtual bool CancelRequested() const { return false; }
};

// Compares the disk or folder at `node` with `mediumFolder`, the folder of the medium that
// holds what `node` catalogues, walked with `rules`. With `image` the medium is that ISO 9660
// image file and `mediumFolder` a folder in it ("/Docs"). Catalog read errors are raised.
TCompareResult CompareWithMedium(DBNode* node, const QByteArray& mediumFolder,
                                 const scan::TMediumRules& rules, TCompareProgress& progress,
                                 const QString& image = QString());

}  // namespace compare
