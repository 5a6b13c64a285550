#include "diskmgmt/CatalogManager.h"

#include "browse/SizeText.h"
#include "model/DiskNames.h"
#include "model/Model.h"
#include "uiservices/UiServices.h"
#include "util/StreamErrors.h"
#include "util/Text.h"

namespace diskmgmt {

namespace {

ScaledBytes TotalCapacity(const std::vector<DBNode*>& disks) {
  ScaledBytes sum = 0;
  for (DBNode* d : disks)
    if (TDiskRec* rec = d->Data ? AsDisk(d->Data) : nullptr) sum += DiskSize(rec, dsTotal);
  return sum;
}

QString ShortSize(ScaledBytes c) { return browse::FormatSize(static_cast<double>(c) / 10000.0); }

}  // namespace

QString PaneStatusText(bool leftPane, const std::vector<DBNode*>& disks,
                       const std::vector<DBNode*>& selected) {
  return QString("%1%2 disks, total capacity %3 (%4 selected, %5)")
      .arg(leftPane ? "Left pane: " : "Right pane: ")
      .arg(disks.size())
      .arg(ShortSize(TotalCapacity(disks)))
      .arg(selected.size())
      .arg(ShortSize(TotalCapacity(selected)));
}

std::vector<DBNode*> TransferDisks(const std::vector<DBNode*>& disks, DBNode* targetCatalog,
                                   browse::TDiskTransfer how,
                                   const std::function<void(const QString&)>& diskStatus) {
  const QString verb = how == browse::TDiskTransfer::Move ? "Mov" : "Copy";
  ui::Ui().SetStatus(verb + "ing disks between catalogs, please wait", true);
  ui::Ui().ShowWait(verb + "ing disks to other catalog...", false, false);
  std::vector<DBNode*> added;
  for (DBNode* disk : disks) {
    if (diskStatus)
      diskStatus(verb + "ing data for disk \"" + util::DisplayText(disk->Text) + "\"...");
    try {
      added.push_back(browse::TransferDisk(disk, targetCatalog, how));
    } catch (const EStreamError& e) {
      ui::Ui().HideWait(true);
      ui::Ui().MessageBox("Error", e.message(), ui::mbOK, ui::MsgIcon::Error);
      ui::Ui().HideWait(false);
      break;
    }
  }
  ui::Ui().CloseWait();
  ui::Ui().SetStatus({}, false);
  if (diskStatus) diskStatus({});
  return added;
}

bool RenameDisk(DBNode* diskNode, const QByteArray& newName) {
  if (newName.isEmpty()) return false;
  diskNode->Text = UniqueDiskName(newName, diskNode->parent(), diskNode);
  MarkDiskModified(diskNode, true);
  diskNode->tree()->NotifyChanged(diskNode);
  return true;
}

void DeleteDisks(const std::vector<DBNode*>& disks) {
  for (auto it = disks.rbegin(); it != disks.rend(); ++it) {
    MarkDiskModified(*it, true);
    DeleteItemNode(*it);
  }
}

}  // namespace diskmgmt
