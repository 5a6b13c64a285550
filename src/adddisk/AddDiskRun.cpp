/*
 * Runs one disk scan with hooks that count lost descriptions, directly or as a background job, and
 * turns the outcome into at most one message box. The job's work calls RunAddDisk and stores its
 * result in outcome_, to be read once the job has finished. ReportScanEnd needs only that outcome.
 */
#include "adddisk/AddDiskRun.h"

#include "adddisk/CarryOver.h"
#include "uiservices/UiServices.h"
#include "util/Text.h"

namespace adddisk {

scan::TScanOutcome RunAddDisk(const scan::TScanRequest& request, scan::TScanProgress& progress) {
  TAddDiskHooks hooks;
  scan::TDiskScanner scanner(progress, hooks);
  scan::TScanOutcome outcome = scanner.ScanDisk(request);
  // Copied out here because hooks ends with this call; without success the field stays as ScanDisk
  // left it.
  if (outcome.succeeded) outcome.lostDescriptions = hooks.Lost();
  return outcome;
}

// Members are built in declaration order, so hold_ must read request_, as the parameter is already
// moved from. A null catalog gives an empty list.
TAddDiskJob::TAddDiskJob(scan::TScanRequest request, scan::TScanProgress& shown)
    : request_(std::move(request)),
      progress_(*this, shown),
      hold_(request_.catalog ? request_.catalog->children() : std::vector<DBNode*>()) {}

// Stops while the members still exist, since the work uses request_, progress_ and outcome_
// through this.
TAddDiskJob::~TAddDiskJob() { Stop(); }

void TAddDiskJob::Start() {
  jobs::TJob::Start([this] { outcome_ = RunAddDisk(request_, progress_); });
}

void ReportScanEnd(const scan::TScanOutcome& outcome) {
  if (outcome.succeeded) {
    if (outcome.lostDescriptions == 0 || !outcome.disk) return;
    const QString items = outcome.lostDescriptions == 1
                              ? QString("1 item that is still on the medium lost its description")
                              : QString("%1 items that are still on the medium lost their "
                                        "descriptions")
                                    .arg(outcome.lostDescriptions);
    ui::Ui().MessageBox("Descriptions Not Carried Over",
                        items + " in the new image of \"" +
                            util::DisplayText(outcome.disk->Text) +
                            "\". An update keeps a file's description when the file is unchanged, "
                            "or when a description file on the medium that the update "
                            "imports describes it.",
                        ui::mbOK, ui::MsgIcon::Information);
    return;
  }
  // Tested before the failure text, so a cancelled scan shows nothing even if it has one.
  if (outcome.cancelled) return;
  if (!outcome.failure.isEmpty())
    ui::Ui().MessageBox("Error", outcome.failure, ui::mbOK, ui::MsgIcon::Error);
  else
    ui::Ui().MessageBox("Error",
                        "The disk scan was terminated and canceled due to an error encountered in "
                        "the process. Please check if data on the media is valid, and there is no "
                        "damage to media itself (like scratches on CD-ROM surface).",
                        ui::mbOK, ui::MsgIcon::Error);
}

}  // namespace adddisk
