#pragma once
// "Compare to Media" up to its window: which node is compared, the confirmation, finding
// the medium, the compare itself and its messages.
#include <QString>
#include <optional>

#include "compare/MediaCompare.h"
#include "media/Drive.h"
#include "model/Model.h"
#include "scan/ScanOptions.h"

namespace compare {

// Whether the command can act on `target`: a disk, or a folder that is not an archive.
bool CanCompare(TItemHeader* target);

// The node to compare for the command's item: the node holding a file entry, the folder
// holding an archive or archive member, the parent of `selected` for the up item.
DBNode* CompareNodeOf(TItemHeader* item, DBNode* selected);

// "folder", or a disk's media kind ("hard disk", "CD-ROM", ...).
QString KindWord(DBNode* node);
QString ConfirmText(DBNode* node);
QString NoChangesText(DBNode* node);
// Why the compare with the medium's `folder` (in the image file `image`, if one) failed
// for want of reading it.
QString UnreadableText(const QString& folder, const QString& image, const TCompareResult& result);
// The window's heading in compare mode; `drive` names the drive ("/media/stick").
QString CompareHeading(DBNode* node, const QString& drive);

// The folder of the medium mounted at `mountPoint` that holds what `node` catalogues;
// none when the catalog's names cannot be names on the medium.
std::optional<QString> MediumFolderOf(DBNode* node, const QString& mountPoint);

struct TCompareRun {
  DBNode* node = nullptr;
  media::TDrive drive;
  TCompareResult result;
};

// Confirms, finds the medium (asking for it when removable), compares with `options`'s
// ignore rules and tells the user when nothing changed or the compare failed. Returns the
// run when its lists are to be shown.
std::optional<TCompareRun> RunCompareCommand(DBNode* node, const scan::TScanOptions& options,
                                             TCompareProgress& progress);

}  // namespace compare
