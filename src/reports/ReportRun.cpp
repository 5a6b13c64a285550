/*
 * Proposes report titles and runs sorting and text export under the wait window, polling it for
 * cancel. An export sorts the stream first when its options ask, then writes it; a custom report
 * first gathers its rows from the tree and builds the stream itself. Read errors thrown on the way
 * are caught here and end as a message box, shown once the wait window is closed.
 */
#include "reports/ReportRun.h"

#include "reports/UserListColumns.h"
#include "uiservices/UiServices.h"
#include "util/StreamErrors.h"
#include "util/Text.h"

namespace reports {

QString DefaultReportTitle(TReportSource source, const QString& listName) {
  switch (source) {
    case rsSearch:
      return QStringLiteral("Search Results");
    case rsUser:
      return QStringLiteral("User List Contents");
    case rsCompareMedia:
      return QStringLiteral("Compare To Media Results: ") + listName;
    case rsCheckFiles:
      return QStringLiteral("Compare Files to Catalog Results: ") + listName;
    case rsCustom:
      return QStringLiteral("Custom Report");
    case rsCatalog:
      break;
  }
  // Reached for the main file list, whose title is the passed name unchanged, empty when none was
  // given.
  return listName;
}

QString MainListTitle(DBNode* selected) {
  if (!selected || !selected->Data) return {};
  const QString name = util::DisplayText(selected->Text);
  // A node that is neither folder nor disk is titled as a catalog, so both tests must come before
  // the last return.
  if (AsFolder(selected->Data))
    return (ItemIs(selected->Data, ifArchive) ? QStringLiteral("Contents of file \"%1\"")
                                              : QStringLiteral("Contents of folder \"%1\""))
        .arg(name);
  if (AsDisk(selected->Data)) return name;
  return QStringLiteral("Catalog \"%1\"").arg(name);
}

void SortWithWait(TLineStream& stream, const std::function<bool()>& stop) {
  ui::UiServices& ui = ui::Ui();
  const QString text = QStringLiteral("Sorting items by source...");
  ui.ShowWait(text, false, true);
  // The callback's result steers the sort: true stops it with the rows partly sorted, false lets
  // it go on from where it is, as after a No.
  stream.SortBySource([&] {
    ui.ProcessEvents();
    if (stop && stop()) return true;
    if (!ui.WaitCancelled()) return false;
    ui.HideWait(true);
    const bool partial =
        ui.MessageBox(QStringLiteral("Cancel sort"),
                      QStringLiteral("Sorting was temporarily halted by user.\rWould you like to cancel "
                                     "sort and proceed with partial results?"),
                      ui::mbYes | ui::mbNo, ui::MsgIcon::Question) == ui::mbYes;
    // The window's cancelled state is cleared by showing it anew.
    ui.CloseWait();
    if (!partial) ui.ShowWait(text, false, true);
    return partial;
  });
  ui.CloseWait();
}

TExportResult ExportWithWait(TLineStream& stream, const TExportOptions& options, const QString& fileName) {
  // Cancelling the sort does not cancel the export: after a Yes the partly sorted rows are still
  // written.
  if (stream.options().sort) SortWithWait(stream);
  ui::UiServices& ui = ui::Ui();
  ui.ShowWait(QStringLiteral("Preparing to export report, please wait..."), false, true);
  TExportFeedback feedback;
  feedback.cancelled = [&] {
    ui.ProcessEvents();
    return ui.WaitCancelled();
  };
  feedback.progress = [&](int percent) {
    // With percent 40 this reads "Exporting report (40%)"; only %1 is a place marker, the last %
    // stays.
    ui.SetWaitText(QStringLiteral("Exporting report (%1%)").arg(percent));
  };
  QString error;
  // Stays Failed when the export throws, so a read error reaches the message below.
  TExportResult result = TExportResult::Failed;
  try {
    result = ExportReportFile(stream, options, fileName, feedback, &error);
  } catch (const EStreamError& e) {
    // A chain read as the report reached it could not be read: the file is not written.
    error = e.message();
  }
  ui.CloseWait();
  if (result == TExportResult::Failed)
    ui.MessageBox(QStringLiteral("Error"),
                  QStringLiteral("The report could not be written to \"%1\".\r%2").arg(fileName, error),
                  ui::mbOK, ui::MsgIcon::Error);
  return result;
}

void ExportCustomReport(TCustomTree& layout, const TStreamOptions& options,
                        const TExportOptions& exportOptions, const QString& fileName,
                        bool formattedSizes, const jobs::TRun& run, std::function<void()> done) {
  struct TState {
    TGathered gathered;
    QString error;
  };
  // Shared by both functions given to run, so the gathered items outlive the first one.
  auto state = std::make_shared<TState>();
  // The layout is captured by reference and must live until the run is over; the options are
  // copied.
  run(
      [&layout, state, options, exportOptions, fileName, formattedSizes] {
        ui::UiServices& ui = ui::Ui();
        ui.ShowWait(QStringLiteral("Generating list of selected items..."), false, true);
        try {
          state->gathered = layout.Gather([&ui] { return ui.WaitCancelled(); }, nullptr, true);
        } catch (const EStreamError& e) {
          ui.CloseWait();
          state->error = e.message();
          return;
        }
        ui.CloseWait();
        if (state->gathered.cancelled) return;
        const TReportList list = UserListReportList(std::move(state->gathered.items),
                                                    formattedSizes, state->gathered.onFile);
        // The stream keeps a reference to list, which therefore has to be declared before it.
        TLineStream stream(list, options);
        ExportWithWait(stream, exportOptions, fileName);
      },
      [state, done = std::move(done)] {
        // Runs after a cancel or a read error too; list and stream are gone by then.
        ReleaseGathered(state->gathered);
        // Holds gathering errors only, as ExportWithWait shows its own.
        if (!state->error.isEmpty())
          ui::Ui().MessageBox(QStringLiteral("Error"), state->error, ui::mbOK, ui::MsgIcon::Error);
        if (done) done();
      });
}

}  // namespace reports
