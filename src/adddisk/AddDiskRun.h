#pragma once
// Runs the scan an add/update-disk command asked for, with the carry-over of old
// descriptions, and reports how it ended.
#include "scan/DiskScanner.h"

namespace adddisk {

// ScanDisk with this program's hooks; an update also counts the descriptions it lost.
scan::TScanOutcome RunAddDisk(const scan::TScanRequest& request, scan::TScanProgress& progress);

// Shown once the progress window is gone: a scan that neither succeeded nor was cancelled
// (its own reason when it has one, else the scan-error message), or an update that left
// items still on the medium without the descriptions they had.
void ReportScanEnd(const scan::TScanOutcome& outcome);

}  // namespace adddisk
