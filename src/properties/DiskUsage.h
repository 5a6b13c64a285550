#pragma once
// The figures of "Advanced Disk Info": lost space and the usage chart.
#include <QString>
#include <optional>

#include "model/Model.h"

namespace properties {

struct TUsageChart {
  int usedPercent = 100;  // 100 when the capacity is 0
  bool freeSlice = false;  // each part that is not empty has a slice, however small
  bool usedSlice = false;
  QString freeLabel;  // "Free: 1.2 GB"
  QString usedLabel;  // "Used: 3.4 GB"
  QString footer;     // "Total capacity: 4.6 GB"; a folder taken as a disk (virtual root) is
                      // set against the free space of its volume
};

TUsageChart UsageChart(const TDiskRec* disk);

// The used size minus the root files and the top-level folders, in bytes; none when the
// scan skipped items, for a disk catalogued from a folder, or without a node. Reads the
// disk's first folder level and root files when they are not loaded.
std::optional<int64_t> LostBytes(DBNode* diskNode);

}  // namespace properties
