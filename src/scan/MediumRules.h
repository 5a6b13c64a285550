#pragma once
// The rules every walk of a medium follows, so that what a compare or check sees of a
// medium is what a scan of it catalogues: the ignore rules of the settings, the naming
// rule and where attributes come from on its file system.
#include <QByteArray>
#include <QString>

#include "media/Drive.h"
#include "scan/DirReader.h"
#include "scan/ScanOptions.h"

namespace scan {

struct TMediumRules {
  bool ignoreHiddenFolders = true;
  bool ignoreHiddenFiles = true;
  bool ignoreRecycled = true;
  bool tidyNames = false;  // the medium's lookups ignore case
  TAttributeSource attributes = TAttributeSource::Derived;

  // A file or folder name as the catalog keeps it.
  QByteArray ItemName(const QByteArray& fsName) const;
  // Entries a scan leaves out: hidden files and folders, the recycle folder.
  bool Ignored(const TDirEntry& entry) const;
};

// The rules of a walk of the drive's volume with the scan options `options`.
TMediumRules MediumRulesOf(const media::TDrive& drive, const TScanOptions& options);

}  // namespace scan
