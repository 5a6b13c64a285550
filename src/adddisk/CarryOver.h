#pragma once
// Carrying descriptions over to a new image of a disk: before the walk, the descriptions,
// categories and flags of the old image (or of every disk of the catalog) are gathered;
// during the walk each new file or folder without a description takes those of an old item
// with the same name that is plainly the same thing.
#include <QByteArray>
#include <vector>

#include "model/Model.h"
#include "scan/ArchiveListing.h"

namespace adddisk {

class TCarryOverList {
 public:
  // Replaces the list with every file entry of `disks` (in this order) that has a
  // description or a category, and every folder with a description, a category or flags.
  // The progress shows each disk's name and the number found so far. Chains are read as
  // needed; a read error propagates (the list is then incomplete, the scan fails).
  void Collect(const std::vector<DBNode*>& disks, scan::TScanProgress& progress);
  // A new file entry or folder (with its holding node: the folder or disk whose chain
  // holds the entry, or the folder's own node) without a description takes the
  // description and category (folders also the flags) of its old counterpart, if any. A
  // folder's counterpart is first the updated disk's folder at the same path, `oldSamePath`,
  // whatever its time: writing a file into a folder changes the folder's time, and
  // exporting descriptions to the medium writes one into every described folder.
  void CarryOver(TItemHeader* item, DBNode* holder, DBNode* oldSamePath) const;
  void Clear();
  size_t size() const { return items_.size(); }

 private:
  struct TOldItem {
    QByteArray key;  // the name folded for comparison without regard to case
    TItemHeader* rec;
  };
  void CollectNode(DBNode* node, bool everyFolder, scan::TScanProgress& progress);
  void Add(TItemHeader* rec, QByteArrayView name);
  TItemHeader* Counterpart(const TItemHeader* item, QByteArrayView name) const;

  std::vector<TOldItem> items_;
  int visited_ = 0;  // folders walked by Collect, for a fresh count now and then
};

// The hooks of an add/update-disk scan: archives listed as folders, and the carry-over
// (from the updated disk, or from every disk of the target catalog).
class TAddDiskHooks : public scan::TArchiveListing {
 public:
  void CollectOldDescriptions(const scan::TScanRequest& request,
                              scan::TScanProgress& progress) override;
  void CarryOverDescription(TItemHeader* item, DBNode* holder, DBNode* oldSamePath) override;
  void WalkComplete(DBNode* newDisk, DBNode* oldDisk) override;
  void EndScan(bool succeeded) override;
  // After an update: what LostDescriptions counted.
  int Lost() const { return lost_; }

 private:
  TCarryOverList list_;
  int lost_ = 0;
};

}  // namespace adddisk
