#pragma once
// What a job's progress interface shares: each change it is told on the worker is shown on
// the owner's thread, only the latest of a kind when the owner falls behind, and a cancel
// the owner's window asked for (the Cancel button of a progress window) then cancels the
// job, whose flag the work reads.
#include <functional>

#include "jobs/Job.h"

namespace jobs {

class TProgressRelay {
 public:
  // `ownerCancelled` is asked on the owner's thread after each change shown.
  TProgressRelay(TJob& job, std::function<bool()> ownerCancelled)
      : job_(job), ownerCancelled_(std::move(ownerCancelled)) {}

  // Runs `show` on the owner's thread; a `key` lets a later change of the same kind replace
  // one not shown yet (nullptr: every change is shown, in order).
  void Show(const void* key, std::function<void()> show) {
    auto task = [this, show = std::move(show)] {
      show();
      if (ownerCancelled_()) job_.Cancel();
    };
    if (key)
      job_.Coalesce(key, std::move(task));
    else
      job_.Post(std::move(task));
  }
  bool CancelRequested() const { return job_.CancelRequested(); }

 private:
  TJob& job_;
  std::function<bool()> ownerCancelled_;
};

}  // namespace jobs
