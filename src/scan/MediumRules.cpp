/*
 * Condenses the scan options and the drive's file system into one set of rules, from which alone
 * it then decides how an entry is named and whether it is left out.
 */
#include "scan/MediumRules.h"

#include "scan/TidyName.h"

namespace scan {

QByteArray TMediumRules::ItemName(const QByteArray& fsName) const {
  return tidyNames ? TidyName(fsName) : fsName;
}

bool TMediumRules::Ignored(const TDirEntry& e) const {
  // Bit 2 is the DOS hidden attribute: 0x22 counts as hidden, 0x20 does not.
  const bool hidden = e.attributes & 2;
  if (e.isDirectory)
    return (hidden && ignoreHiddenFolders) ||
           (ignoreRecycled && e.name.compare("Recycled", Qt::CaseInsensitive) == 0);
  return hidden && ignoreHiddenFiles;
}

TMediumRules MediumRulesOf(const media::TDrive& drive, const TScanOptions& options) {
  const QString& fsType = drive.fsType;
  TMediumRules r;
  r.ignoreHiddenFolders = options.ignoreHiddenFolders;
  r.ignoreHiddenFiles = options.ignoreHiddenFiles;
  r.ignoreRecycled = options.ignoreRecycled;
  r.tidyNames = NamesIgnoreCase(drive);
  r.attributes = fsType == "vfat" || fsType == "msdos" ? TAttributeSource::Fat
                                                       : TAttributeSource::Derived;
  return r;
}

}  // namespace scan
