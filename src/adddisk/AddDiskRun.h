#pragma once
// Runs the scan an add/update-disk command asked for, with the carry-over of old
// descriptions, and reports how it ended.
#include <vector>

#include "jobs/Job.h"
#include "scan/DiskScanner.h"
#include "scan/ScanJobProgress.h"

namespace adddisk {

// ScanDisk with this program's hooks; an update also counts the descriptions it lost.
scan::TScanOutcome RunAddDisk(const scan::TScanRequest& request, scan::TScanProgress& progress);

// RunAddDisk as a background job: the walk on a worker thread, its progress shown on the
// owner's by `shown`, the chains of the catalog's disks (where descriptions are carried
// over from) kept in memory while the job lives. The tree changes once, at the end, on the owner's
// thread; the catalog's disks must stay while it runs.
class TAddDiskJob : public jobs::TJob {
 public:
  TAddDiskJob(scan::TScanRequest request, scan::TScanProgress& shown);
  ~TAddDiskJob() override;

  void Start();
  const scan::TScanRequest& Request() const { return request_; }
  // Once finished: what the scan did (a work that threw counts as a failed scan).
  const scan::TScanOutcome& Outcome() const { return outcome_; }

 private:
  scan::TScanRequest request_;
  scan::TScanJobProgress progress_;
  TChainHold hold_;
  scan::TScanOutcome outcome_;
};

// Shown once the progress window is gone: a scan that neither succeeded nor was cancelled
// (its own reason when it has one, else the scan-error message), or an update that left
// items still on the medium without the descriptions they had.
void ReportScanEnd(const scan::TScanOutcome& outcome);

}  // namespace adddisk
