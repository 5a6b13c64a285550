#pragma once
// What one scan is asked to do: the drive and folder, the disk and catalog, the options
// of the add/update-disk dialog and the ignore rules of the settings.
#include <QByteArray>
#include <array>
#include <optional>

#include "descfiles/DescSources.h"
#include "media/Drive.h"
#include "model/DBTree.h"
#include "settings/TSettings.h"

namespace scan {

struct TScanOptions {
  bool browseArchives = true;  // BrowseArchiveCheck
  bool keepCurrent = false;    // KeepCurrentCheck
  // ImportDescCombo on "all disks in the catalog": an update carries descriptions over from
  // every disk of the catalog, not only from the disk it replaces.
  bool carryFromAllDisks = false;
  bool archiveDescOnly = false;   // ArchiveDescOnly
  bool archiveQuickScan = false;  // ArchiveQuickScan
  bool ejectMedia = false;     // EjectMediaCheck
  // Where description files inside archives are extracted to be read (ExtractDir).
  QString extractDir;
  descfiles::TDescImport descriptions;
  bool ignoreHiddenFolders = true;                           // IgnoreFoldersCheck
  bool ignoreHiddenFiles = true;                             // IgnoreFilesCheck
  bool ignoreRecycled = true;                                // IgnoreRecycleCheck
  std::array<bool, settings::kArchiveTypes> archiveTypes{};  // ArchiveTypeEnabled, by code - 1
};

// The options of the settings, as the add/update-disk dialog starts with them for a new
// disk.
TScanOptions ScanOptionsFromSettings(const settings::TSettings& s);

struct TScanRequest {
  media::TDrive drive;
  // A folder of the volume as virtual root: its path inside the volume, with backslashes,
  // beginning and ending with one ("\PHOTOS\1999\"); empty for the whole volume.
  QByteArray rootPath;
  QByteArray diskName;  // empty: the virtual root's folder name, else "Disk " and the drive's caption
  DBNode* catalog = nullptr;     // the target catalog's node
  DBNode* updateDisk = nullptr;  // the disk the scan replaces, or none
  bool changeSerial = false;     // give the medium a new serial number first
  TScanOptions options;
};

// The name of the folder a virtual root path stands for ("\A\B\" gives "B"); empty for
// none.
QByteArray RootFolderName(const QByteArray& rootPath);

// The drive whose volume holds the folder at `path` (the deepest mount point above it).
std::optional<media::TDrive> DriveOf(const QString& path);

// The virtual root path of `folder` on the drive mounted at `mountPoint` ("\A\B\"), empty
// for the mount point itself.
QByteArray RootPathOf(const QString& mountPoint, const QString& folder);

}  // namespace scan
