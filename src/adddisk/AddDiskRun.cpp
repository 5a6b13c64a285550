#include "adddisk/AddDiskRun.h"

#include "adddisk/CarryOver.h"
#include "uiservices/UiServices.h"

namespace adddisk {

scan::TScanOutcome RunAddDisk(const scan::TScanRequest& request, scan::TScanProgress& progress) {
  TAddDiskHooks hooks;
  scan::TDiskScanner scanner(progress, hooks);
  return scanner.ScanDisk(request);
}

TAddDiskJob::TAddDiskJob(scan::TScanRequest request, scan::TScanProgress& shown)
    : request_(std::move(request)), progress_(*this, shown) {}

TAddDiskJob::~TAddDiskJob() {
  Stop();
  Hold(false);
}

void TAddDiskJob::Hold(bool hold) {
  for (DBNode* disk : held_) HoldChains(disk, hold);
  if (!hold) held_.clear();
}

void TAddDiskJob::Start() {
  if (request_.catalog) held_ = request_.catalog->children();
  Hold(true);
  OnFinished = [this, finished = std::move(OnFinished)] {
    Hold(false);
    if (finished) finished();
  };
  jobs::TJob::Start([this] { outcome_ = RunAddDisk(request_, progress_); });
}

void ReportFailedScan(const scan::TScanOutcome& outcome) {
  if (outcome.succeeded || outcome.cancelled) return;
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
