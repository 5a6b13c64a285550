#pragma once
// Runs the scan an add/update-disk command asked for, with the carry-over of old
// descriptions, and reports a scan that failed.
#include "scan/DiskScanner.h"

namespace adddisk {

// ScanDisk with this program's hooks.
scan::TScanOutcome RunAddDisk(const scan::TScanRequest& request, scan::TScanProgress& progress);

// A scan that neither succeeded nor was cancelled: its own reason when it has one, else the
// scan-error message (shown once the progress window is gone).
void ReportFailedScan(const scan::TScanOutcome& outcome);

}  // namespace adddisk
