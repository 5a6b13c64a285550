#pragma once
// "Copy To..." as a background job: the files are copied on a worker thread, the progress
// is shown on the owner's thread by `shown`, the catalog read and the questions asked
// there (TCopyRun does both through the owner), and the disks' chains are kept in memory
// while the job lives.
#include "fileops/CopyRun.h"
#include "jobs/ProgressRelay.h"

namespace fileops {

class TCopyJob : public jobs::TJob {
 public:
  TCopyJob(QString destination, TCopyOptions options, std::vector<TItemHeader*> list,
           TCopyView& shown);
  ~TCopyJob() override;

  // The run: its questions may be set before Start; its figures read once finished.
  TCopyRun& Run() { return run_; }
  void Start();
  // Cancel stops the copy at its next block.
  void Abort() { run_.Abort(); }

 private:
  class TRelayed final : public TCopyView {
   public:
    TRelayed(jobs::TJob& job, TCopyView& shown) : shown_(shown), relay_(job, [] { return false; }) {}
    void ShowMedia(const QString& diskName) override;
    void ShowStatus(const QString& text) override;
    void ShowAnimation(bool running) override;
    void ShowProgress(double doneKB, double totalKB) override;
    void ShowTotals(const QString& text) override;

   private:
    TCopyView& shown_;
    jobs::TProgressRelay relay_;
    char progressKey_ = 0, totalsKey_ = 0;
  };

  std::vector<TItemHeader*> list_;
  TRelayed view_;
  TCopyRun run_;
  TChainHold hold_;
};

}  // namespace fileops
