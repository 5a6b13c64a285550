#pragma once
// "Compare to Media" and "Compare Files to Catalog" as background jobs: the walk of the
// medium or folder on a worker thread, the catalog's chains read in on the owner's thread
// and kept in memory while the job runs, questions (the confirmation, the media prompt)
// asked on the owner's thread. Nothing in the catalog changes.
#include <optional>
#include <vector>

#include "compare/CheckFiles.h"
#include "compare/CompareCommand.h"
#include "jobs/ProgressRelay.h"

namespace compare {

class TCompareJob : public jobs::TJob {
 public:
  // `shown` lives on the owner's thread, as long as the job.
  TCompareJob(DBNode* node, scan::TScanOptions options, TCompareProgress& shown);
  ~TCompareJob() override;

  void Start();
  DBNode* Node() const { return node_; }
  // Once finished: the run when its lists are to be shown (RunCompareCommand); a catalog
  // read error is the job's Failure().
  std::optional<TCompareRun>& Run() { return run_; }

 private:
  // The progress told on the worker, shown by `shown` on the owner's thread.
  class TRelayed final : public TCompareProgress {
   public:
    TRelayed(jobs::TJob& job, TCompareProgress& shown)
        : shown_(shown), relay_(job, [&shown] { return shown.CancelRequested(); }) {}
    void SetText(const QString& text) override;
    void SetCounts(int newFiles, int changed, int same, int deleted) override;
    bool CancelRequested() const override { return relay_.CancelRequested(); }

   private:
    TCompareProgress& shown_;
    jobs::TProgressRelay relay_;
    char countsKey_ = 0;
  };

  DBNode* node_;
  scan::TScanOptions options_;
  TRelayed progress_;
  TChainHold hold_;
  std::optional<TCompareRun> run_;
};

class TCheckJob : public jobs::TJob {
 public:
  TCheckJob(QString folder, std::vector<DBNode*> disks, TCheckOptions options,
            scan::TMediumRules rules, TFileMatches told = {});
  ~TCheckJob() override;

  void Start();
  const QString& Folder() const { return folder_; }
  const std::vector<DBNode*>& Disks() const { return disks_; }
  // Once finished (CheckFiles); a catalog read error is the job's Failure().
  TCheckResult& Result() { return result_; }

 private:
  QString folder_;
  std::vector<DBNode*> disks_;
  TCheckOptions options_;
  scan::TMediumRules rules_;
  TFileMatches told_;
  TChainHold hold_;
  TCheckResult result_;
};

}  // namespace compare
