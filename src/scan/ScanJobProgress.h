#pragma once
// The progress of a scan run as a background job: what the walk shows is handed to the
// owner's thread (only the latest path and figures when the owner falls behind), and a
// cancel asked for there (the progress window's Cancel, Ctrl+C) reaches the walk.
#include "jobs/Job.h"
#include "scan/ScanProgress.h"

namespace scan {

class TScanJobProgress final : public TScanProgress {
 public:
  // `shown` lives on the owner's thread, and as long as the job's tasks.
  TScanJobProgress(jobs::TJob& job, TScanProgress& shown) : job_(job), shown_(shown) {}

  void SetTopLine(const QString& text) override;
  void SetSecondLine(const QString& text) override;
  void SetPathLine(const QString& path) override;
  void SetFoundLine(const QString& text) override;
  void ShowBar(bool shown) override;
  void SetProgress(int percent, int64_t files, int64_t bytes) override;
  bool CancelRequested() const override { return job_.CancelRequested(); }

 private:
  // Runs `show` on the owner's thread, after which a cancel there cancels the job; a
  // `key` lets a later change of the same line replace one not shown yet.
  void Show(const void* key, std::function<void()> show);

  jobs::TJob& job_;
  TScanProgress& shown_;
  char pathKey_ = 0, foundKey_ = 0, progressKey_ = 0;
};

}  // namespace scan
