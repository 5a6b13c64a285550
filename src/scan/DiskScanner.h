#pragma once
// The disk scanner: turns a medium (a whole volume, or one folder of it as virtual root)
// into a new disk of a catalog, with a folder node per directory and a file entry per file,
// the ignore rules of the settings, description files, folder totals and cluster counts.
// The new disk is built apart from the catalog's tree and joins it in one step once
// complete, an updated disk leaving in the same step: a failed or cancelled scan leaves the
// catalog exactly as it was. The walk may run on a job's worker thread: what it does to
// the live tree (names of the catalog's disks, the old image's folders) runs on the owner's.
#include <QByteArray>
#include <QCollator>

#include "model/Model.h"
#include "scan/Clusters.h"
#include "scan/DirReader.h"
#include "scan/MediumRules.h"
#include "scan/ScanHooks.h"
#include "scan/ScanOptions.h"
#include "scan/ScanProgress.h"
#include "scan/ShownPaths.h"

namespace scan {

struct TScanOutcome {
  bool succeeded = false;
  bool cancelled = false;  // by the user (also when the drive was not made ready)
  DBNode* disk = nullptr;  // the new disk, on success
  int unreadableFolders = 0;
  int64_t ignoredItems = 0;  // files and folders the ignore rules left out
  // Folders left out, with all below them, because they lie deeper than a catalog holds;
  // the catalog path of the first.
  int cutFolders = 0;
  QByteArray firstCut;
  QString failure;  // why the scan failed, when it can tell (a damaged disk image)
  // An update: items still on the medium whose descriptions the new image lacks.
  int lostDescriptions = 0;
};

// What the user is told of the entries the ignore rules left out of a scan (none: empty).
QString IgnoredItemsText(int64_t count);

class TDiskScanner {
 public:
  TDiskScanner(TScanProgress& progress, TScanHooks& hooks)
      : shown_(progress), progress_(shown_), hooks_(hooks) {}

  // Scans the drive into the request's catalog. On success the catalog is marked modified,
  // an updated disk is removed and the new disk is returned (the caller selects it);
  // folders that could not be read are reported with a message. Neither succeeded nor
  // cancelled means the scan failed.
  TScanOutcome ScanDisk(const TScanRequest& request);

 private:
  // Walks one directory, listed by `reader` (none when it cannot be read); `node` holds
  // its record (the disk node for the root).
  // `depth` is the node's level below the disk (the disk's own is 0).
  void ScanFolder(DBNode* node, DBNode* oldNode, bool& parentDizFlag, TFolderReader* reader,
                  const QByteArray& path, int depth);
  void Walk(DBNode* oldDisk);
  // Walks a disk image's tree, read first.
  void WalkImage(DBNode* oldDisk);
  // Whether a file of this catalog name is listed as a folder.
  bool ListedAsArchive(const QByteArray& itemName) const;

  // True once the user cancelled.
  bool Cancelled();
  void SortChildren(DBNode* node);
  // A file or folder name as the catalog keeps it.
  QByteArray ItemName(const QByteArray& fsName) const;

  TShownPaths shown_;
  TScanProgress& progress_;
  TScanHooks& hooks_;
  const TScanRequest* request_ = nullptr;
  DBNode* diskNode_ = nullptr;
  TDiskRec* disk_ = nullptr;
  int64_t clusterSize_ = 0;
  TMediumRules rules_;
  TVolumeId volume_;
  TDosClock clock_;
  TClusterMeter meter_{0};
  int64_t files_ = 0, bytes_ = 0;
  int unreadable_ = 0;
  int64_t ignored_ = 0;
  int cut_ = 0;
  QByteArray firstCut_;
  QString failure_;
  bool cancelled_ = false;
  QCollator collator_;
};

}  // namespace scan
