#pragma once
// A walk over a folder tree of a medium as the scanner sees it (its ignore rules and
// names, staying on one volume), for those that compare a medium with catalog data
// rather than catalogue it.
#include <QByteArray>
#include <QString>

#include "scan/DirReader.h"
#include "scan/MediumRules.h"

namespace scan {

// A directory reached by the walk.
struct TWalkFolder {
  QByteArray fsPath;  // on the file system, without a final "/" (except for "/")
  // Below the walk's root, as a catalog names it: empty for the root, else "\Docs\Old".
  QByteArray catalogPath;
};

class TMediumVisitor {
 public:
  virtual ~TMediumVisitor() = default;
  // Every file (every entry that is no directory) of `folder`, under its catalog name.
  virtual void File(const TWalkFolder& folder, const QByteArray& name, const TDirEntry& entry) = 0;
  // Asked before every entry; true ends the walk.
  virtual bool Stop() { return false; }
};

struct TMediumWalkOutcome {
  bool rootRead = false;  // the root folder could be opened
  bool lost = false;      // the medium went away during the walk (no longer mounted or gone)
  bool stopped = false;   // the visitor ended the walk
  int unreadableFolders = 0;
};

// Walks the folder `root` (its sub-folders too with `subfolders`).
TMediumWalkOutcome WalkMedium(const QByteArray& root, const TMediumRules& rules, bool subfolders,
                              TMediumVisitor& visitor);

// Walks the folder `folder` ("" for the root, else "Docs/Old") of the ISO 9660 image file
// `image` the same way; an image that cannot be read is told in `error` and its root is
// not read.
TMediumWalkOutcome WalkImage(const QString& image, const QByteArray& folder,
                             const TMediumRules& rules, bool subfolders, TMediumVisitor& visitor,
                             QString* error = nullptr);

}  // namespace scan
