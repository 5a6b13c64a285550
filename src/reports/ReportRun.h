#pragma once
// Running a report from the generator: the titles it proposes, gathering and sorting with
// the wait window, and the text export with its messages.
#include <QString>
#include <functional>

#include "jobs/Run.h"
#include "reports/CustomTree.h"
#include "reports/LineStream.h"
#include "reports/TextExport.h"

namespace reports {

// The title the generator proposes for a source; `listName` is the compare window's
// current list for sources 3 and 4.
QString DefaultReportTitle(TReportSource source, const QString& listName = {});
// Source 0's title after the main tree's selected node: "Contents of folder "docs"", ...
QString MainListTitle(DBNode* selected);

// Sorts by source under the wait text "Sorting items by source...". Cancel on the wait
// window halts the sort and asks whether to go on with the partly sorted list; No sorts on.
// `stop` true ends the sort at once, without asking.
void SortWithWait(TLineStream& stream, const std::function<bool()>& stop = {});

// Writes the report to `fileName` under the wait window (cancel stops at the next row);
// a failure (a write, or a chain read as the report reaches it) is shown with its reason
// and leaves no file under that name. The stream is sorted first when its options ask.
TExportResult ExportWithWait(TLineStream& stream, const TExportOptions& options, const QString& fileName);

// The custom report of `layout` exported to `fileName`: its items gathered under the wait
// window (chains on file read as the report reaches them), then written as ExportWithWait
// writes. The gathering and writing are the long part `run` runs (at once, or as a
// background job); `done` follows with what was read let go, after a read error is told.
// Refused while a search runs is the caller's to check.
void ExportCustomReport(TCustomTree& layout, const TStreamOptions& options,
                        const TExportOptions& exportOptions, const QString& fileName,
                        bool formattedSizes, const jobs::TRun& run = jobs::RunHere,
                        std::function<void()> done = {});

}  // namespace reports
