#pragma once
// Cluster counting of a scan: what the catalogued files occupy against what the volume
// reports in use.
#include <cstdint>

#include "model/Records.h"

namespace scan {

// Clusters a file of `size` bytes occupies; a started cluster counts as one.
int64_t ClustersOf(int64_t size, int64_t clusterSize);

// Settles the disk's cluster figures once the walk counted `counted` clusters: the
// clusters in use that no catalogued entry accounts for, or, when the files need more
// than the volume's capacity, the capacity taken from the files (ifCompressed).
void ReconcileClusters(TDiskRec& disk, int64_t counted);

// Progress of a walk in percent: clusters counted of the clusters in use at the start.
class TClusterMeter {
 public:
  explicit TClusterMeter(int64_t used) : used_(used) {}
  int Add(int64_t clusters);
  int64_t Counted() const { return counted_; }

 private:
  int64_t used_;
  int64_t counted_ = 0;
};

}  // namespace scan
