#pragma once
// The progress of a scan run as a background job: what the walk shows is handed to the
// owner's thread (only the latest path and figures when the owner falls behind), and a
// cancel asked for there (the progress window's Cancel, Ctrl+C) reaches the walk.
#include "jobs/ProgressRelay.h"
#include "scan/ScanProgress.h"

namespace scan {

class TScanJobProgress final : public TScanProgress {
 public:
  // `shown` lives on the owner's thread, and as long as the job's tasks.
  TScanJobProgress(jobs::TJob& job, TScanProgress& shown)
      : shown_(shown), relay_(job, [&shown] { return shown.CancelRequested(); }) {}

  void SetTopLine(const QString& text) override;
  void SetSecondLine(const QString& text) override;
  void SetPathLine(const QString& path) override;
  void SetFoundLine(const QString& text) override;
  void ShowBar(bool shown) override;
  void SetProgress(int percent, int64_t files, int64_t bytes) override;
  bool CancelRequested() const override { return relay_.CancelRequested(); }

 private:
  TScanProgress& shown_;
  jobs::TProgressRelay relay_;
  char pathKey_ = 0, foundKey_ = 0, progressKey_ = 0;
};

}  // namespace scan
