#pragma once
// Everything the add/update-disk dialog knows and decides apart from its widgets: the mode,
// the target catalog, the medium in the selected drive, the catalogued disks that medium
// may be, the options, the status line and the questions of OK. The desktop dialog shows
// it; ondrak-cli drives it with answers from its options.
#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "media/Drive.h"
#include "model/DBTree.h"
#include "model/Records.h"
#include "scan/ScanOptions.h"
#include "settings/TSettingsValues.h"

namespace settings {
class TSettings;
}

namespace adddisk {

enum class TAddDiskMode { amNewDisk, amUpdateDisk };

// The items of ImportDescCombo: where carried-over descriptions come from in update mode.
enum TCarrySource : int { csUpdatedDisk = 0, csAllDisks = 1 };

// The options panel, named after its controls.
struct TAddDiskOptions {
  // ImportDizCheck, ImportBBSCheck, Import4DOSCheck, ImportCommentCheck, by source code
  // (settings::TDescSource).
  std::array<bool, settings::kDescSources> importSources = {};
  bool browseArchives = true;       // BrowseArchiveCheck
  bool archiveDescOnly = false;     // ArchiveDescOnly
  bool archiveQuickScan = false;    // ArchiveQuickScan
  bool ejectMedia = false;          // EjectMediaCheck
  bool keepCurrent = false;         // KeepCurrentCheck
  int carrySource = csUpdatedDisk;  // ImportDescCombo
  bool saveAsDefault = false;       // DefaultCheck
};

// The answer of the "Select Disk" dialog.
enum class TDiskSelectAnswer { dsUpdate, dsAddNew, dsCancel };
// Shows the "Select Disk" dialog for the matching disks; with dsUpdate `chosen` is one of
// them.
using TSelectDisk =
    std::function<TDiskSelectAnswer(const std::vector<DBNode*>& disks, DBNode*& chosen)>;

// The answer of the "Change Serial Number?" dialog.
struct TSerialAnswer {
  bool change = false;
  bool dontAskAgain = false;  // "Don't ask this question again, always change serial number"
};
using TAskSerial = std::function<TSerialAnswer()>;

// The catalog node `node` belongs to (itself for a catalog), or nullptr.
DBNode* CatalogAbove(DBNode* node);

// The disks of `catalog` that the medium read into `medium` from `drive` is, catalogued
// from the folder `virtualRoot` ("\PATH\", empty for the whole volume), in tree order.
std::vector<DBNode*> DisksOfMedium(DBNode* catalog, const TDiskRec& medium,
                                   const media::TDrive& drive, const QByteArray& virtualRoot);

// What OK leads to.
enum class TOkStep {
  okClose,        // the dialog closes with OK; Request() tells what to scan
  okStay,         // the dialog stays open
  okShowOptions,  // stays open with the options panel shown and KeepCurrentCheck focused
};

class TAddDiskState {
 public:
  TAddDiskState(DBTree& tree, settings::TSettings& settings);

  // --- showing the dialog
  // Resets everything from the settings: the mode, the disk to update (update mode), the
  // catalog list with the catalog of `selectedNode` preselected (in update mode the
  // updated disk's own catalog, which cannot change), no drive, no target disk.
  void Prepare(TAddDiskMode mode, DBNode* updateDisk, DBNode* selectedNode);

  TAddDiskMode Mode() const { return mode_; }
  // The disk being updated (update mode), else the disk the medium was recognised as.
  DBNode* TargetDisk() const { return target_; }
  // New-disk mode: the catalogued disks that match the medium, in tree order.
  const std::vector<DBNode*>& MatchingDisks() const { return matches_; }

  // DatabaseList: the open catalogs in tree order and the chosen one.
  const std::vector<DBNode*>& Catalogs() const { return catalogs_; }
  int CatalogIndex() const { return catalogIndex_; }
  DBNode* Catalog() const;
  bool CatalogFixed() const { return mode_ == TAddDiskMode::amUpdateDisk; }
  // Chooses another catalog; with a drive selected the medium is looked for again.
  void SetCatalogIndex(int index);

  // --- options and their enabling rules
  TAddDiskOptions& Options() { return options_; }
  const TAddDiskOptions& Options() const { return options_; }
  // BrowseArchiveCheck clicked: unchecking it unchecks ImportCommentCheck.
  void SetBrowseArchives(bool on);
  // ImportCommentCheck clicked: checking it checks BrowseArchiveCheck.
  void SetImportComment(bool on);
  bool ArchiveDescOnlyEnabled() const;
  bool ArchiveQuickScanEnabled() const;
  bool CarrySourceEnabled() const { return options_.keepCurrent; }

  // --- the drive
  // Selects the drive after making sure it is ready (asking the user, "Drive Not Ready");
  // reads its medium and looks for the target disk. `virtualRoot` is the drive button's
  // virtual root path ("\PATH\", empty for none). False when the drive is not ready: no
  // drive is selected then, the disk name is emptied and the virtual root cleared.
  bool SelectDrive(const media::TDrive& drive, const QByteArray& virtualRoot);
  // "Image file...": the ISO 9660 image file `path` stands for the medium, as a drive
  // without virtual roots. False when it cannot be read (the user is told why).
  bool SelectImage(const QString& path);
  void ReleaseDrive();
  bool DriveSelected() const { return drive_.has_value(); }
  const media::TDrive& Drive() const { return *drive_; }
  // The image of the medium in the selected drive.
  const TDiskRec& Medium() const { return medium_; }
  // VirtualRootCheck with VirtualRootLabel: a folder of the selected drive ("\PATH\"), or
  // empty for the whole volume. Setting it looks for the target disk again.
  const QByteArray& VirtualRoot() const { return virtualRoot_; }
  void SetVirtualRoot(const QByteArray& path);
  bool VirtualRootEnabled() const { return DriveSelected() && !drive_->image; }

  // DiskName: proposed by the medium's label or the recognised disk's name.
  QByteArray DiskName() const { return diskName_; }
  void SetDiskName(const QByteArray& name) { diskName_ = name; }

  // Update mode: whether the medium is the disk being updated.
  bool MediumMatchesTarget() const;
  // The status line.
  QString StatusLine() const;

  // --- closing
  // The OK button: the questions "Update Old Data?", "Warning" and the lost-descriptions
  // warning; `selectDisk` shows the "Select Disk" dialog when several disks match. The
  // medium is read again first, so a medium swapped since it was selected is caught. The
  // dialog passes the typed name with SetDiskName first.
  TOkStep ConfirmOk(const TSelectDisk& selectDisk);
  // After OK with DefaultCheck on: the options go back into the settings (marked modified).
  void StoreDefaults();
  // After OK: whether the medium gets a new serial number before the scan (new disk
  // added although catalogued disks match it). `askSerial` shows "Change Serial Number?"
  // when the settings ask for it; its "don't ask again" turns SerialAskCheck off.
  bool DecideSerialChange(const TAskSerial& askSerial);
  // The scan the confirmed dialog asks for.
  scan::TScanRequest Request(bool changeSerial) const;

 private:
  void FindTargetDisk();
  // The description sources `disk` was scanned with, when its record knows them, become
  // the checked ones (with `keepChecked` added to those checked already).
  void AddSourcesOf(DBNode* disk, bool keepChecked);
  // Reads the medium of the selected drive again; true when it is not the one read before.
  bool ReadMedium();
  // An update that carries nothing over: "All existing descriptions will be lost!"
  bool LostDescriptionsConfirmed() const;

  DBTree& tree_;
  settings::TSettings& settings_;
  TAddDiskMode mode_ = TAddDiskMode::amNewDisk;
  DBNode* updateDisk_ = nullptr;
  DBNode* target_ = nullptr;
  std::vector<DBNode*> matches_;
  std::vector<DBNode*> catalogs_;
  int catalogIndex_ = -1;
  TAddDiskOptions options_;
  std::optional<media::TDrive> drive_;
  QByteArray virtualRoot_;
  TDiskRec medium_;
  QByteArray diskName_;
};

}  // namespace adddisk
