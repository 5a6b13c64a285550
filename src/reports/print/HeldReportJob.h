#pragma once
// A report job over the records of the open catalogs that keeps them safe for as long as
// it runs: a custom selection's gathered chains stay loaded until the job stops or goes,
// and the moment a node of the catalog tree is about to be removed (a catalog closed, a
// disk deleted, moved or updated) the job stops and lets go of the chains while their
// nodes still exist, so no run reads a freed record afterwards. The tree must outlive
// the job.
#include "model/DBTree.h"
#include "reports/CustomTree.h"
#include "reports/print/ReportJob.h"

namespace reports {

class THeldReportJob : public TReportJob, private DBTreeObserver {
 public:
  THeldReportJob(DBTree& tree, TReportList list, TStreamOptions stream, TComposeOptions compose,
                 TGathered gathered = {});
  ~THeldReportJob() override;

  void Stop() override;

 private:
  void nodesAboutToBeAdded(DBNode*, int, int) override {}
  void nodesAdded(DBNode*, int, int) override {}
  void nodeAboutToBeRemoved(DBNode*) override { Stop(); }
  void nodeRemoved(DBNode*, int) override {}
  void nodeChanged(DBNode*) override {}
  void childrenAboutToBeReordered(DBNode*) override {}
  void childrenReordered(DBNode*) override {}

  DBTree& tree_;
  TGathered gathered_;
};

}  // namespace reports
