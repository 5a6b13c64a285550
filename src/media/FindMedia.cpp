#include "media/FindMedia.h"

#include "media/DriveReady.h"
#include "media/InsertMediaPrompt.h"
#include "media/LastSeen.h"
#include "media/MediaInfo.h"
#include "media/MediaKindProbe.h"
#include "media/MountTable.h"
#include "media/SystemAccess.h"
#include "model/Model.h"
#include "uiservices/UiServices.h"
#include "util/Text.h"

namespace media {

namespace {

DBNode* DiskNodeAbove(DBNode* node) {
  for (; node; node = node->parent())
    if (node->Data && ItemIs(node->Data, ikDisk)) return node;
  return nullptr;
}

// The drives that could hold a disk of this kind.
TDriveList Candidates(MediaKindCode diskKind) {
  TDriveList out;
  for (const TDrive& d : ListDrives())
    if (DriveAcceptsMedia(MediaKindOf(d), diskKind)) out.push_back(d);
  return out;
}

// The first match in ListDrives order wins. Drives that are not ready are skipped without a
// question, and the catalogued record is left untouched because each medium is read into a scratch
// one.
std::optional<TDrive> SearchPass(const TDiskRec& disk) {
  for (const TDrive& d : Candidates(disk.MediaKind)) {
    if (!CheckDriveReady(d, false)) continue;
    TDiskRec scratch;
    ReadMediaInfo(d, scratch);
    if (MediaMatches(disk, scratch, d)) return d;
  }
  return std::nullopt;
}

}  // namespace

bool SameMediumIdentity(const TDiskRec& disk, const TDiskRec& scratch) {
  return scratch.SerialNumber == disk.SerialNumber && scratch.VolumeLabel == disk.VolumeLabel &&
         SameMediaFamily(disk.MediaKind, scratch.MediaKind);
}

// The order of the cases matters: a disk with a virtual root is decided by that folder alone, even
// when it is also compressed.
bool MediaMatches(const TDiskRec& disk, const TDiskRec& scratch, const TDrive& drive) {
  if (!SameMediumIdentity(disk, scratch)) return false;
  if (ItemIs(disk.Kind, ifVirtualRoot)) {
    return System().FolderReadable(RootFolder(drive.mountPoint, disk.RootPath));
  }
  if (ItemIs(disk.Kind, ifCompressed)) return true;
  // The first factor is widened to 64 bits before multiplying: 8 * 512 * 1000000 is already beyond
  // a signed 32-bit int.
  return DiskSize(&disk, dsTotal) / 10000 ==
         qint64(scratch.SectorsPerCluster) * scratch.BytesPerSector * scratch.TotalClusters;
}

TFoundMedia FindMedia(DBNode* node, bool interactive, bool allowManual) {
  ui::Ui().ProcessEvents();
  DBNode* diskNode = DiskNodeAbove(node);
  if (!diskNode) return {};
  const TDiskRec& disk = *AsDisk(diskNode->Data);
  const bool removable = !IsNonRemovableKind(disk.MediaKind);

  // Drives of removable media exist only while a medium is mounted, so their absence
  // leads to the Insert Media question rather than to "no such device".
  if (!removable && Candidates(disk.MediaKind).empty()) {
    if (interactive)
      ui::Ui().MessageBox(
          QStringLiteral("No such device"),
          QStringLiteral(
              "Sorry, there is no such device installed that could accept this media type."),
          ui::mbOK, ui::MsgIcon::Information);
    return {};
  }
  const QString kindName = MediaKindName(disk.MediaKind, disk.Kind);
  for (;;) {
    if (std::optional<TDrive> found = SearchPass(disk)) {
      NoteMediumSeen(disk, {found->mountPoint, found->image});
      return TFoundMedia{TFoundMedia::fmFound, *found};
    }
    if (!interactive) return {};
    if (!removable) {
      // Named with its label and where it was last seen; looked for again on Retry, as a
      // removable one is on OK; OK leaves the choice to the user where that is allowed.
      QString text = NotMountedText(diskNode);
      if (allowManual) text += QStringLiteral("\rOK lets you select it yourself.");
      const ui::MsgButton answer = ui::Ui().MessageBox(
          QStringLiteral("Disk Not Mounted"), text,
          ui::mbRetry | ui::mbCancel | (allowManual ? ui::mbOK : ui::mbNone), ui::MsgIcon::Warning);
      if (answer == ui::mbRetry) continue;
      return {answer == ui::mbOK ? TFoundMedia::fmManualSelect : TFoundMedia::fmNone, {}};
    }
    const TInsertMediaRequest request{util::DisplayText(diskNode->Text),
                                      QStringLiteral("(Media type: ") + kindName + ')',
                                      allowManual};
    switch (AskInsertMedia(request)) {
      case InsertMediaAnswer::OK:
        break;
      case InsertMediaAnswer::Cancel:
        return {};
      case InsertMediaAnswer::ManualSelect:
        return {TFoundMedia::fmManualSelect, {}};
    }
  }
}

}  // namespace media
