/*
 * Fills scan options from the settings, finds the drive that holds a folder, and translates
 * between system paths and virtual root paths with backslashes.
 */
#include "scan/ScanOptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "media/MountTable.h"

namespace scan {

TScanOptions ScanOptionsFromSettings(const settings::TSettings& s) {
  TScanOptions o;
  o.browseArchives = s.InsideZipCheck;
  o.ejectMedia = s.EjectMediaCheck;
  o.archiveDescOnly = s.ArchiveDescOnly;
  o.archiveQuickScan = s.ArchiveQuickScan;
  o.extractDir = s.ExtractDir;
  o.descriptions = descfiles::DescImportFromSettings(s);
  o.ignoreHiddenFolders = s.IgnoreFoldersCheck;
  o.ignoreHiddenFiles = s.IgnoreFilesCheck;
  o.ignoreRecycled = s.IgnoreRecycleCheck;
  // Type codes start at 1 and the array at 0, so code 1 lands in slot 0.
  for (int code = 1; code <= settings::kArchiveTypes; ++code)
    o.archiveTypes[code - 1] = s.ArchiveTypeEnabled(code);
  return o;
}

QByteArray RootFolderName(const QByteArray& rootPath) {
  QByteArray path = rootPath;
  while (path.endsWith('\\')) path.chop(1);
  return path.mid(path.lastIndexOf('\\') + 1);
}

std::optional<media::TDrive> DriveOf(const QString& path) {
  // Resolves symbolic links, so the mount points are compared with the folder's real place; a path
  // that does not exist gives an empty string.
  const QString folder = QFileInfo(path).canonicalFilePath();
  if (folder.isEmpty()) return std::nullopt;
  std::optional<media::TDrive> best;
  for (const media::TDrive& d : media::ListDrives()) {
    const QString mp = d.mountPoint;
    // The added slash keeps /mnt/cd from claiming /mnt/cdrom.
    const bool holds = folder == mp || folder.startsWith(mp.endsWith('/') ? mp : mp + '/');
    if (holds && (!best || mp.size() > best->mountPoint.size())) best = d;
  }
  return best;
}

QByteArray RootPathOf(const QString& mountPoint, const QString& folder) {
  const QString relative = QDir(mountPoint).relativeFilePath(folder);
  if (relative.isEmpty() || relative == ".") return {};
  // For /mnt/cd and /mnt/cd/A/B the relative path A/B becomes \A\B\.
  return '\\' + QFile::encodeName(relative).replace('/', '\\') + '\\';
}

}  // namespace scan
