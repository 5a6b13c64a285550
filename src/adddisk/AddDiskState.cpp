/*
 * Holds the decisions behind adding a disk to a catalog or updating one, with no widgets of its
 * own. Prepare must run first: it loads the options and forgets any earlier drive. Selecting a
 * drive or image then reads the medium, and FindTargetDisk derives the matching disks, the target
 * and the proposed name from it; changing the catalog or the virtual root repeats that search.
 * ConfirmOk reads the medium again, asks its questions and settles mode_ and target_, which
 * DecideSerialChange and Request afterwards rely on.
 */
#include "adddisk/AddDiskState.h"

#include <QFileInfo>

#include "descfiles/DescSources.h"
#include "media/DriveCaptions.h"
#include "media/DriveReady.h"
#include "media/FindMedia.h"
#include "media/ImageVolume.h"
#include "media/MediaInfo.h"
#include "media/MediaKinds.h"
#include "media/VolumeSerial.h"
#include "model/Model.h"
#include "settings/TSettings.h"
#include "uiservices/UiServices.h"
#include "util/Text.h"

namespace adddisk {

namespace {

bool IsVirtual(const TDiskRec& disk) { return ItemIs(disk.Kind, ifVirtualRoot); }

// A disk catalogued from a folder is that folder's disk only, never the whole volume's nor
// another folder's: on drives without a serial number every folder looks the same.
bool SameRoot(const TDiskRec& disk, const QByteArray& virtualRoot) {
  // The paths are compared byte for byte, so "\PHOTOS\" matches neither "\photos\" nor "\PHOTOS".
  return virtualRoot.isEmpty() ? !IsVirtual(disk) : IsVirtual(disk) && disk.RootPath == virtualRoot;
}

// What tells one medium from another; CatalogedOn and the like change with every reading.
bool SameMedium(const TDiskRec& a, const TDiskRec& b) {
  // Description must stay out of this comparison: FindTargetDisk fills it in from the catalogued
  // disk, so a freshly read record would differ for that alone.
  return a.SerialNumber == b.SerialNumber && a.VolumeLabel == b.VolumeLabel &&
         a.MediaKind == b.MediaKind && a.FileSystem == b.FileSystem &&
         DiskSize(&a, dsTotal) == DiskSize(&b, dsTotal);
}

}  // namespace

DBNode* CatalogAbove(DBNode* node) {
  while (node && node->Data && !AsCatalog(node->Data)) node = node->parent();
  return node;
}

std::vector<DBNode*> DisksOfMedium(DBNode* catalog, const TDiskRec& medium,
                                   const media::TDrive& drive, const QByteArray& virtualRoot) {
  // Only direct children of the catalog are examined, and a null catalog gives an empty list, so
  // callers need not check for an open catalog first.
  std::vector<DBNode*> disks;
  if (catalog)
    for (DBNode* node : catalog->children()) {
      const TDiskRec* disk = AsDisk(node->Data);
      if (disk && SameRoot(*disk, virtualRoot) && media::MediaMatches(*disk, medium, drive))
        disks.push_back(node);
    }
  return disks;
}

TAddDiskState::TAddDiskState(DBTree& tree, settings::TSettings& settings)
    : tree_(tree), settings_(settings) {}

void TAddDiskState::Prepare(TAddDiskMode mode, DBNode* updateDisk, DBNode* selectedNode) {
  // Without a disk to update the mode falls back to amNewDisk. Update mode therefore implies a
  // non-null target_, which ConfirmOk relies on when it puts the disk's name into its warning.
  mode_ = updateDisk ? mode : TAddDiskMode::amNewDisk;
  updateDisk_ = mode_ == TAddDiskMode::amUpdateDisk ? updateDisk : nullptr;
  target_ = updateDisk_;
  matches_.clear();
  catalogs_ = tree_.roots();
  DBNode* preselected = CatalogAbove(updateDisk_ ? updateDisk_ : selectedNode);
  // The first catalog is the default when the preselected one is not among the roots; -1 stands
  // for no open catalog and makes Catalog() return nullptr.
  catalogIndex_ = catalogs_.empty() ? -1 : 0;
  for (size_t i = 0; i < catalogs_.size(); ++i)
    if (catalogs_[i] == preselected) catalogIndex_ = static_cast<int>(i);

  options_ = TAddDiskOptions();
  for (int code = 0; code < settings::kDescSources; ++code)
    options_.importSources[code] = settings_.DescSourceChecked(code);
  options_.keepCurrent = mode_ == TAddDiskMode::amUpdateDisk && settings_.DescKeepCurrentCheck;
  // Has to be set before AddSourcesOf runs below, which drops the archive comment source when
  // archives are not browsed.
  options_.browseArchives = settings_.InsideZipCheck;
  options_.ejectMedia = settings_.EjectMediaCheck;
  options_.archiveDescOnly = settings_.ArchiveDescOnly;
  options_.archiveQuickScan = settings_.ArchiveQuickScan;
  // An update reads the description files its disk was scanned with: those the user
  // wrote back to the medium describe the files that changed since.
  if (updateDisk_) AddSourcesOf(updateDisk_, false);

  drive_.reset();
  virtualRoot_.clear();
  medium_ = TDiskRec();
  diskName_.clear();
}

DBNode* TAddDiskState::Catalog() const {
  if (catalogIndex_ < 0 || catalogIndex_ >= static_cast<int>(catalogs_.size())) return nullptr;
  return catalogs_[catalogIndex_];
}

void TAddDiskState::SetCatalogIndex(int index) {
  // In update mode the disk stays in its own catalog, so a request to change it is ignored, as is
  // an index out of range.
  if (CatalogFixed() || index < 0 || index >= static_cast<int>(catalogs_.size())) return;
  catalogIndex_ = index;
  // The matches belong to the previous catalog. The new search also proposes the disk name afresh,
  // replacing one set by SetDiskName.
  if (DriveSelected()) FindTargetDisk();
}

void TAddDiskState::SetBrowseArchives(bool on) {
  options_.browseArchives = on;
  // Together with SetImportComment this keeps one rule: the archive comment source is on only
  // while archives are browsed. Code that writes through Options() bypasses both methods.
  if (!on) options_.importSources[settings::dsArchiveComment] = false;
}

void TAddDiskState::SetImportComment(bool on) {
  options_.importSources[settings::dsArchiveComment] = on;
  if (on) options_.browseArchives = true;
}

void TAddDiskState::AddSourcesOf(DBNode* disk, bool keepChecked) {
  // An empty result means the record does not know its sources, and the checked ones stay as they
  // are. Otherwise, if source 0 is recorded and source 1 is checked, keepChecked leaves both on,
  // while without it only source 0 remains.
  const auto recorded = descfiles::SourcesOfDiskByte(AsDisk(disk->Data)->DescSources);
  if (!recorded) return;
  for (int code = 0; code < settings::kDescSources; ++code)
    options_.importSources[code] = (*recorded)[code] || (keepChecked && options_.importSources[code]);
  // An archive's comment is read only from archives listed as folders.
  if (!options_.browseArchives) options_.importSources[settings::dsArchiveComment] = false;
}

bool TAddDiskState::ArchiveDescOnlyEnabled() const {
  if (!options_.browseArchives) return false;
  for (bool on : options_.importSources)
    if (on) return true;
  return false;
}

bool TAddDiskState::ArchiveQuickScanEnabled() const {
  return mode_ == TAddDiskMode::amUpdateDisk && options_.browseArchives;
}

bool TAddDiskState::SelectDrive(const media::TDrive& drive, const QByteArray& virtualRoot) {
  if (!media::CheckDriveReady(drive, true)) {
    // A failed selection also drops the drive chosen before, so no stale medium or match can be
    // confirmed.
    ReleaseDrive();
    return false;
  }
  drive_ = drive;
  // A lone backslash is the drive's root and thus the whole volume. It is stored as empty because
  // SameRoot, FindTargetDisk and DecideSerialChange test for emptiness.
  virtualRoot_ = virtualRoot == "\\" ? QByteArray() : virtualRoot;
  // The medium must be read before the search, which compares medium_ with the catalogued disks.
  // Whether it changed does not matter here, as the search runs either way.
  ReadMedium();
  FindTargetDisk();
  return true;
}

bool TAddDiskState::SelectImage(const QString& path) {
  return SelectDrive(media::ImageDrive(QFileInfo(path).absoluteFilePath()), {});
}

void TAddDiskState::ReleaseDrive() {
  drive_.reset();
  virtualRoot_.clear();
  medium_ = TDiskRec();
  diskName_.clear();
  matches_.clear();
  // In update mode the target outlives the drive; in new-disk mode updateDisk_ is null, so the
  // recognised disk is forgotten.
  target_ = updateDisk_;
}

void TAddDiskState::SetVirtualRoot(const QByteArray& path) {
  if (!DriveSelected()) return;
  virtualRoot_ = path == "\\" ? QByteArray() : path;
  FindTargetDisk();
}

bool TAddDiskState::ReadMedium() {
  // Reading into an empty record keeps fields of the previous medium from showing through. A drive
  // must be selected, since drive_ is dereferenced unchecked.
  TDiskRec fresh;
  media::ReadMediaInfo(*drive_, fresh);
  const bool changed = !SameMedium(fresh, medium_);
  medium_ = std::move(fresh);
  return changed;
}

void TAddDiskState::FindTargetDisk() {
  // A folder taken as a disk is named after the folder, not after the volume holding it.
  diskName_ = virtualRoot_.isEmpty() ? medium_.VolumeLabel : scan::RootFolderName(virtualRoot_);
  if (mode_ == TAddDiskMode::amNewDisk) {
    // Only new-disk mode searches; an update keeps its target whatever medium is inserted, and
    // MediumMatchesTarget judges the fit. With several matches the first in tree order is
    // provisional until ConfirmOk asks.
    matches_ = DisksOfMedium(Catalog(), medium_, *drive_, virtualRoot_);
    target_ = matches_.empty() ? nullptr : matches_.front();
  }
  if (target_) {
    // For a volume labelled "BACKUP" recognised as a disk named "Backup 2", the proposal is
    // "Backup 2" with this setting on and "BACKUP" with it off.
    if (settings_.UpdateNameCheck) diskName_ = target_->Text;
    medium_.Description = AsDisk(target_->Data)->Description;
  }
}

bool TAddDiskState::MediumMatchesTarget() const {
  if (!DriveSelected() || !target_) return false;
  const TDiskRec& disk = *AsDisk(target_->Data);
  if (!media::SameMediumIdentity(disk, medium_)) return false;
  if (!SameRoot(disk, virtualRoot_)) return false;
  // Disks catalogued from a folder, and those flagged ifCompressed, pass on identity and root
  // alone; the rest must also agree in total size.
  if (IsVirtual(disk)) return true;
  if (ItemIs(disk.Kind, ifCompressed)) return true;
  return DiskSize(&disk, dsTotal) == DiskSize(&medium_, dsTotal);
}

QString TAddDiskState::StatusLine() const {
  if (!DriveSelected()) return QStringLiteral("No drive selected");
  const QString head =
      media::MediaKindName(medium_.MediaKind) + " (" + media::DriveCaption(*drive_) + "), ";
  if (mode_ == TAddDiskMode::amUpdateDisk)
    return head + (MediumMatchesTarget() ? "media match confirmed, ready to update"
                                         : "does NOT match the media selected for update");
  return head + "Serial num: " + media::FormatSerial(medium_.SerialNumber) +
         (target_ ? ", already exists in catalog" : ", not found in catalog");
}

TOkStep TAddDiskState::ConfirmOk(const TSelectDisk& selectDisk) {
  if (!DriveSelected()) return TOkStep::okStay;
  // The medium may have been swapped since it was selected; the name typed stays.
  if (ReadMedium()) {
    // FindTargetDisk overwrites diskName_ with its own proposal, so the typed name is saved around
    // the call.
    const QByteArray typed = diskName_;
    FindTargetDisk();
    diskName_ = typed;
  }
  if (mode_ == TAddDiskMode::amNewDisk && target_) {
    if (matches_.size() > 1) {
      DBNode* chosen = nullptr;
      switch (selectDisk(matches_, chosen)) {
        case TDiskSelectAnswer::dsCancel:
          return TOkStep::okStay;
        case TDiskSelectAnswer::dsUpdate:
          if (!chosen) return TOkStep::okStay;
          target_ = chosen;
          return LostDescriptionsConfirmed() ? TOkStep::okClose : TOkStep::okShowOptions;
        case TDiskSelectAnswer::dsAddNew:
          // matches_ is left filled on purpose: an empty target_ beside existing matches is how
          // DecideSerialChange recognises a disk added despite its lookalikes.
          target_ = nullptr;
          return TOkStep::okClose;
      }
    }
    // Reached with a single match, since each answer to the selection above returns.
    const ui::MsgButton answer = ui::Ui().MessageBox(
        "Update Old Data?",
        "Disk with the same serial number, label and capacity is\ralready in the catalog as \"" +
            util::DisplayText(target_->Text) + "\". " + "\r\r" +
            "Would you like to update the disk currently in the catalog?" + "\r" +
            "(selecting \"No\" will add a new disk to the catalog)",
        ui::mbYes | ui::mbNo | ui::mbCancel, ui::MsgIcon::Question);
    if (answer == ui::mbCancel) return TOkStep::okStay;
    if (answer == ui::mbNo) {
      target_ = nullptr;
    } else {
      // From here on this is an ordinary update: the catalog becomes fixed, and a later OK takes
      // the mismatch check instead of this question.
      mode_ = TAddDiskMode::amUpdateDisk;
      updateDisk_ = target_;
      AddSourcesOf(target_, true);
      // Must read keepCurrent before the next line sets it: if it was already on, descriptions
      // come from all disks, otherwise from the updated one. With it on, LostDescriptionsConfirmed
      // below passes without asking.
      options_.carrySource = options_.keepCurrent ? csAllDisks : csUpdatedDisk;
      options_.keepCurrent = true;
    }
  } else if (mode_ == TAddDiskMode::amUpdateDisk && !MediumMatchesTarget()) {
    const ui::MsgButton answer = ui::Ui().MessageBox(
        "Warning",
        "Properties of selected media do not match properties of the disk you are updating!\r"
        "This may be right if you have formatted media since it has been last catalogued.\r\r"
        "Are you sure you want to replace data for \"" +
            util::DisplayText(target_->Text) + "\" with the selected media?",
        ui::mbYes | ui::mbNo, ui::MsgIcon::Warning);
    if (answer == ui::mbNo) return TOkStep::okStay;
  }
  return LostDescriptionsConfirmed() ? TOkStep::okClose : TOkStep::okShowOptions;
}

bool TAddDiskState::LostDescriptionsConfirmed() const {
  // Nothing can be lost when no disk is replaced or when the current descriptions are kept. A "No"
  // to the warning makes ConfirmOk return okShowOptions, where keeping them can be chosen.
  if (!target_ || options_.keepCurrent) return true;
  return ui::Ui().MessageBox(
             "Warning",
             "You did not choose to import existing descriptions for the disk you\r\nare "
             "updating. All existing descriptions will be lost! Proceed?",
             ui::mbYes | ui::mbNo, ui::MsgIcon::Warning) != ui::mbNo;
}

void TAddDiskState::StoreDefaults() {
  for (int code = 0; code < settings::kDescSources; ++code)
    settings_.SetDescSourceChecked(code, options_.importSources[code]);
  settings_.DescKeepCurrentCheck = options_.keepCurrent;
  settings_.InsideZipCheck = options_.browseArchives;
  settings_.EjectMediaCheck = options_.ejectMedia;
  settings_.ArchiveDescOnly = options_.archiveDescOnly;
  settings_.ArchiveQuickScan = options_.archiveQuickScan;
  settings_.SettingsModified = true;
}

bool TAddDiskState::DecideSerialChange(const TAskSerial& askSerial) {
  // Only a medium added as a new disk although catalogued disks look the same needs a
  // serial of its own; a folder taken as virtual root is told apart by its path, and an
  // image file is never written to.
  if (mode_ != TAddDiskMode::amNewDisk || target_ || matches_.empty() || !virtualRoot_.isEmpty() ||
      !settings_.SetSerialCheck || (drive_ && drive_->image))
    return false;
  // With asking turned off the serial number is changed without a question, so dontAskAgain takes
  // effect from the next such disk on, while the present one still follows answer.change.
  if (!settings_.SerialAskCheck) return true;
  const TSerialAnswer answer = askSerial();
  if (answer.dontAskAgain) {
    settings_.SerialAskCheck = false;
    settings_.SettingsModified = true;
  }
  return answer.change;
}

scan::TScanRequest TAddDiskState::Request(bool changeSerial) const {
  scan::TScanRequest r;
  if (drive_) r.drive = *drive_;
  r.rootPath = virtualRoot_;
  r.diskName = diskName_;
  // An existing disk is replaced within its own parent; the chosen catalog counts only for a new
  // disk.
  r.catalog = target_ ? target_->parent() : Catalog();
  r.updateDisk = target_;
  r.changeSerial = changeSerial;
  // The settings supply the base, and the dialog's choices then override it for this scan alone;
  // only StoreDefaults writes them back.
  r.options = scan::ScanOptionsFromSettings(settings_);
  r.options.browseArchives = options_.browseArchives;
  r.options.archiveDescOnly = options_.archiveDescOnly;
  r.options.archiveQuickScan = options_.archiveQuickScan;
  r.options.ejectMedia = options_.ejectMedia;
  r.options.keepCurrent = options_.keepCurrent;
  r.options.carryFromAllDisks =
      mode_ == TAddDiskMode::amNewDisk || options_.carrySource == csAllDisks;
  r.options.descriptions.enabled = options_.importSources;
  return r;
}

}  // namespace adddisk
