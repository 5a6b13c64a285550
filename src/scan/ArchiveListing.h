#pragma once
// Archives as folders: the scan hooks that catalogue an archive of an enabled type as a
// pseudo-folder (a folder flagged ifArchive) holding one file entry per member, one
// pseudo-folder per volume of a set, with the descriptions found inside the archive. An
// archive that cannot be read completely, or has no member to show, stays a plain file
// and nothing of it is left in the tree.
#include <QString>
#include <memory>
#include <vector>

#include "archives/DescMembers.h"
#include "scan/ArchiveQuickScan.h"
#include "scan/ScanHooks.h"

namespace scan {

class TArchiveListing : public TScanHooks {
 public:
  void BeginScan(const TScanRequest& request, TScanProgress& progress) override;
  bool ListArchive(TScanDirectory& dir, const TArchiveFile& file, DBNode* oldNode) override;
  void EndScan(bool succeeded) override;

 private:
  // What reading one archive found.
  struct TRead {
    archives::TArcType type = archives::atNA;
    std::vector<DBNode*> folders;  // one per volume file, the archive's own first
    int members = 0;               // entries appended
    QByteArray comment;            // the archive's comment, when wanted
    // Top-level description members seen, with their sizes (-1: none).
    qint64 dizSize = -1, bbsSize = -1, descriptIonSize = -1;
    bool ok = false;
  };
  TRead Read(TScanDirectory& dir, const TArchiveFile& file, bool commentWanted);
  // The pseudo-folder of one volume file below the directory.
  DBNode* AddVolumeFolder(TScanDirectory& dir, const TArchiveFile& volume);
  void RemoveFolders(TScanDirectory& dir, const std::vector<DBNode*>& folders);
  // FILE_ID.DIZ, FILES.BBS, DESCRIPT.ION and the comment, in the user's order.
  void ImportDescriptions(TScanDirectory& dir, const TArchiveFile& file, TRead& read);

  const TScanOptions* options_ = nullptr;
  TScanProgress* progress_ = nullptr;
  TReusedArchives reused_;
  std::unique_ptr<archives::TDescMembers> descMembers_;
};

}  // namespace scan
