#pragma once
// The description sources of a scan in the user's order of priority, and the step of the
// scan that gives one directory the descriptions of its description files.
#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <optional>

#include "model/Model.h"
#include "settings/TSettingsValues.h"

namespace descfiles {

struct TDescImport {
  // The source code (settings::TDescSource) at each position, kNoDescSource for none.
  std::array<int, settings::kDescSources> order = {settings::kNoDescSource, settings::kNoDescSource,
                                                   settings::kNoDescSource,
                                                   settings::kNoDescSource};
  // Whether each source (by code) is imported: ImportDizCheck, ImportBBSCheck,
  // Import4DOSCheck, ImportCommentCheck.
  std::array<bool, settings::kDescSources> enabled = {};
  int lineLimit = 0;  // DescTruncEdit when DescTruncCheck is on, else 0

  bool Imports(int code) const {
    return code >= 0 && code < settings::kDescSources && enabled[code];
  }
};

// The order, the checked sources and the line limit of the settings.
TDescImport DescImportFromSettings(const settings::TSettingsValues& values);

// The sources a disk was scanned with, as its record keeps them (TDiskRec::DescSources):
// bit 7 says they are known, bits 0-3 are the sources by code. Disks of older catalogs
// hold 0, unknown.
using TSourceSet = std::array<bool, settings::kDescSources>;
uint8_t DiskSourcesByte(const TSourceSet& enabled);
std::optional<TSourceSet> SourcesOfDiskByte(uint8_t byte);

// The description files a directory listing saw, under the names it gave (empty: none).
struct TListedDescFiles {
  QByteArray fileIdDiz, filesBbs, descriptIon;
  // Notes a regular file of the listing when it is one of the three (any case).
  void Note(QByteArrayView name);
};

// The directory's description step after its listing and its sub-folders: FILE_ID.DIZ
// describes the directory itself (a folder, or the disk for the root), FILES.BBS and
// DESCRIPT.ION its entries, in the order of `import`. `ownDizFlag` and `parentDizFlag` are
// the SubfolderDizFlag of the directory and of its parent. A file that cannot be read
// ends the step silently.
void ImportFolderDescriptions(TItemHeader* dir, DBNode* node, const QByteArray& dirPath,
                              const TListedDescFiles& listed, const TDescImport& import,
                              bool& ownDizFlag, bool& parentDizFlag);

}  // namespace descfiles
