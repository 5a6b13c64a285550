#pragma once
// The places where the archive listing and the carry-over of old descriptions join the
// walk. Without them an archive is catalogued as a plain file and nothing is carried over.
#include <QByteArray>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "model/Model.h"
#include "scan/ScanOptions.h"
#include "scan/ScanProgress.h"

namespace scan {

// An archive file met by the walk.
struct TArchiveFile {
  QByteArray path;  // on the file system
  QByteArray name;  // as catalogued
  uint8_t attributes = 0;
  int64_t size = 0;
  DosDateTime creationTime = 0, writeTime = 0, accessTime = 0;
};

// The directory being walked, as the archive listing sees it.
struct TScanDirectory {
  DBNode* node = nullptr;        // the directory's node (the disk node for the root)
  TFolderRec* folder = nullptr;  // its record, nullptr for the root
  TDiskRec* disk = nullptr;
  DBNode* diskNode = nullptr;
  QByteArray path;  // on the file system
  int64_t clusterSize = 0;
  int64_t clusters = 0;           // clusters of what it holds so far
  bool subfolderDizFlag = false;  // SubfolderDizFlag
  QByteArray pendingDizText;      // FILE_ID.DIZ text for the archive's own file entry
  // The directory entry of another file of this directory (a volume of a set), by its
  // name on the file system; none when it is not a regular file.
  std::function<std::optional<TArchiveFile>(const QByteArray& fsName)> entryOf;
  // ListedVolumes: archive and volume files of this directory already catalogued as
  // pseudo-folders (paths on the file system).
  std::vector<QByteArray> listedVolumes;
  // The old image's children of this directory sorted by text, once the quick archive
  // scan first needs them.
  std::vector<DBNode*> oldChildren;
  bool oldChildrenSorted = false;
};

class TScanHooks {
 public:
  virtual ~TScanHooks() = default;
  // Before the walk, with KeepCurrentCheck on.
  virtual void CollectOldDescriptions(const TScanRequest&, TScanProgress&) {}
  // The walk is about to start (after the old descriptions were collected).
  virtual void BeginScan(const TScanRequest&, TScanProgress&) {}
  // A new file entry or folder record without description, with its holding node and,
  // for a folder of an update, the old image's folder at the same path (else nullptr).
  virtual void CarryOverDescription(TItemHeader*, DBNode*, DBNode* /*oldSamePath*/) {}
  // True when the archive was catalogued as a pseudo-folder (counted in the directory and
  // the disk); false catalogues it as a plain file.
  virtual bool ListArchive(TScanDirectory&, const TArchiveFile&, DBNode* /*oldNode*/) {
    return false;
  }
  // The walk is complete and the new disk whole; an updated disk's old image is still in
  // the tree (none for a new disk).
  virtual void WalkComplete(DBNode* /*newDisk*/, DBNode* /*oldDisk*/) {}
  // The scan ended; `succeeded` false when its disk is about to be removed again.
  virtual void EndScan(bool /*succeeded*/) {}
};

}  // namespace scan
