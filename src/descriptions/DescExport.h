#pragma once
// Writing the catalog's descriptions back to the medium as description files: one folder
// (or disk) and optionally every folder below it, in one of three formats. Existing files
// are merged with, never half written; folders that cannot be written are collected and
// reported together while the others are exported.
#include <QString>
#include <QStringList>

#include "descfiles/FilesBbs.h"
#include "model/Model.h"

namespace descriptions {

enum class TExportFormat { DescriptIon, FilesBbs, FileIdDiz };

struct TExportOptions {
  TExportFormat format = TExportFormat::DescriptIon;
  bool subfolders = false;    // every folder below the start, too
  bool keepExisting = true;   // descriptions already in the target files win
  descfiles::TDescLineLimits limits;  // FILES.BBS and FILE_ID.DIZ lines (0: no limit)
};

struct TExportReport {
  QStringList written;  // folders whose description file was written
  QStringList failed;   // folders that could not be written
  QStringList why;      // for each failed folder, why when it is known (else empty)
};

// "3 folders written, 1 failed."
QString ExportSummary(const TExportReport& report);

// The folder an export for the item starts in: the holding folder of a file entry, else
// the item's own node (a disk or folder). nullptr for a catalog and inside an archive,
// where no description file can be written.
DBNode* ExportStartNode(TItemHeader* rec);

// The write test before an export: a file is made and removed in the folder the export
// starts in (the folder of `start` below `diskRoot`). When that fails the user is told
// "Can't Write to Media" and the export must not go on.
bool CanExportTo(DBNode* start, const QString& diskRoot);

// Exports the descriptions of `start` (a disk or folder node, not inside an archive)
// into the medium whose root folder (the folder holding the disk's root) is `diskRoot`.
// A disk that got files of the format keeps it among the description sources its next
// update reads (the disk is marked modified).
// Each folder is opened from the root one name at a time: a folder of the medium that is
// a symbolic link (made so after the scan, say) is not followed and is reported.
// Shows the wait window and the status text while it runs. Catalog read errors propagate
// as EStreamError.
TExportReport ExportDescriptions(DBNode* start, const QString& diskRoot,
                                 const TExportOptions& options);

// Tells the user how the export went: the summary, and the folders that could not be
// written.
void ReportExport(const TExportReport& report);

}  // namespace descriptions
