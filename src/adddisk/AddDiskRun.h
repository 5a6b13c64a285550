#pragma once
// Runs the scan an add/update-disk command asked for, with the carry-over of old
// descriptions, and reports a scan that failed.
#include "scan/DiskScanner.h"

namespace adddisk {

// ScanDisk with this program's hooks. A scan that neither succeeded nor was cancelled
// shows the scan-error message.
scan::TScanOutcome RunAddDisk(const scan::TScanRequest& request, scan::TScanProgress& progress);

}  // namespace adddisk
