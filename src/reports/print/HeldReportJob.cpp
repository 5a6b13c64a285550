/*
 * Registers as an observer of the tree for its whole life, and stops the base job before releasing
 * the chains, so its stop flag is already set when they go.
 */
#include "reports/print/HeldReportJob.h"

namespace reports {

THeldReportJob::THeldReportJob(DBTree& tree, TReportList list, TStreamOptions stream,
                               TComposeOptions compose, TGathered gathered)
    : TReportJob(std::move(list), std::move(stream), std::move(compose)),
      tree_(tree),
      gathered_(std::move(gathered)) {
  tree_.addObserver(this);
}

THeldReportJob::~THeldReportJob() {
  tree_.removeObserver(this);
  ReleaseGathered(gathered_);
}

void THeldReportJob::Stop() {
  TReportJob::Stop();
  ReleaseGathered(gathered_);
}

}  // namespace reports
