/*
 * Carries out the work of the catalog manager on disk nodes: it builds the texts shown, moves or
 * copies disks, and renames or deletes them. TransferDisks wraps browse::TransferDisk in the
 * status line and wait window and takes its texts from ManagerTransferTexts unless the caller
 * brings its own. Renaming and its refusal message both rest on UniqueDiskName, so they agree on
 * when a name is taken.
 */
#include "diskmgmt/CatalogManager.h"

#include <QStringList>

#include "browse/SizeText.h"
#include "model/DiskNames.h"
#include "model/Model.h"
#include "uiservices/UiServices.h"
#include "util/StreamErrors.h"
#include "util/Text.h"

namespace diskmgmt {

namespace {

// The disks a delete question names; more are left at "...".
constexpr int kNamedDisks = 10;

// Sums in scaled units, so rounding happens once, in ShortSize. A node without data or without a
// disk record adds nothing.
ScaledBytes TotalCapacity(const std::vector<DBNode*>& disks) {
  ScaledBytes sum = 0;
  for (DBNode* d : disks)
    if (TDiskRec* rec = d->Data ? AsDisk(d->Data) : nullptr) sum += DiskSize(rec, dsTotal);
  return sum;
}

// Scaled sizes are bytes times 10000: 15,360,000 stands for 1536 bytes.
QString ShortSize(ScaledBytes c) { return browse::FormatSize(static_cast<double>(c) / 10000.0); }

}  // namespace

QString PaneStatusText(bool leftPane, const std::vector<DBNode*>& disks,
                       const std::vector<DBNode*>& selected) {
  return QString("%1%2, total capacity %3 (%4 selected, %5)")
      .arg(leftPane ? "Left pane: " : "Right pane: ")
      .arg(util::CountText(static_cast<int64_t>(disks.size()), "disk"))
      .arg(ShortSize(TotalCapacity(disks)))
      .arg(selected.size())
      .arg(ShortSize(TotalCapacity(selected)));
}

TTransferTexts ManagerTransferTexts(browse::TDiskTransfer how) {
  // The stem is cut so that "ing" fits both: "Mov" gives "Moving", "Copy" gives "Copying".
  const QString verb = how == browse::TDiskTransfer::Move ? "Mov" : "Copy";
  return {verb + "ing disks between catalogs, please wait", verb + "ing disks to other catalog...",
          verb + "ing data for disk \"%1\"..."};
}

std::vector<DBNode*> TransferDisks(const std::vector<DBNode*>& disks, DBNode* targetCatalog,
                                   browse::TDiskTransfer how,
                                   const std::function<void(const QString&)>& diskStatus,
                                   const std::optional<TTransferTexts>& texts) {
  const TTransferTexts told = texts ? *texts : ManagerTransferTexts(how);
  ui::Ui().SetStatus(told.status, true);
  ui::Ui().ShowWait(told.wait, false, false);
  std::vector<DBNode*> added;
  for (DBNode* disk : disks) {
    if (diskStatus) diskStatus(told.disk.arg(util::DisplayText(disk->Text)));
    try {
      added.push_back(browse::TransferDisk(disk, targetCatalog, how));
    } catch (const EStreamError& e) {
      // The wait window is put out of the way while the error box is up, then brought back, so
      // that CloseWait below ends it on either path.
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

QString DeleteQuestion(const std::vector<DBNode*>& disks) {
  if (disks.empty()) return {};
  // The first disk's parent speaks for the whole list, which must therefore come from one catalog.
  const QString catalog = util::DisplayText(disks.front()->parent()->Text);
  if (disks.size() == 1)
    return QString("Please confirm deleting the disk \"%1\" with all its data from the catalog "
                   "\"%2\".")
        .arg(util::DisplayText(disks.front()->Text), catalog);
  QStringList names;
  for (DBNode* d : disks) {
    // Tested before adding: 10 disks are all named, while 12 give ten names and "...".
    if (names.size() == kNamedDisks) {
      names << "...";
      break;
    }
    names << '"' + util::DisplayText(d->Text) + '"';
  }
  return QString("Please confirm deleting %1 with all their data from the catalog \"%2\": %3.")
      .arg(util::CountText(static_cast<int64_t>(disks.size()), "disk"), catalog,
           names.join(", "));
}

QString TakenNameMessage(DBNode* diskNode, const QByteArray& newName) {
  // UniqueDiskName hands the name back unchanged when it is free; the node itself is passed along
  // so that its own present name does not count as taken.
  if (UniqueDiskName(newName, diskNode->parent(), diskNode) == newName) return {};
  return QString("The catalog \"%1\" already holds a disk named \"%2\". Please give the disk "
                 "\"%3\" another name.")
      .arg(util::DisplayText(diskNode->parent()->Text), util::DisplayText(newName),
           util::DisplayText(diskNode->Text));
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
    // Marked first, while the node still exists and leads to its catalog.
    MarkDiskModified(*it, true);
    DeleteItemNode(*it);
  }
}

}  // namespace diskmgmt
