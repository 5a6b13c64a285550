#pragma once
// Long work off the window's thread. A job runs its work on a worker thread of its own;
// the thread that made it (the owner: the window's thread, or the cli's main thread) alone
// touches the catalog tree and the windows. The work hands the owner tasks through the
// job: Post runs one later, Coalesce runs the latest of a kind (progress), Call runs one
// now and waits for it (loading a chain, asking a question). While the work runs, the
// Ui services of its thread answer through the owner's (OwnerUi.h), so a message box the
// core shows mid-way is shown by the owner and blocks only the worker.
//
// Tasks pass through a queue of our own behind a standard mutex, and the queued call that
// wakes the owner carries no data: the hand-over stays visible to ThreadSanitizer (Qt's
// own locks are not). Outside a job (tests, code called directly) OnOwner runs inline, so
// the same core code serves both.
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace jobs {

class TJob : public QObject {
  Q_OBJECT
 public:
  explicit TJob(QObject* parent = nullptr);
  // Cancels running work and waits for its thread, answering its calls meanwhile.
  ~TJob() override;
  TJob(const TJob&) = delete;
  TJob& operator=(const TJob&) = delete;

  // --- on the owner's thread
  // Runs `work` on the worker thread. OnFinished follows on the owner's thread once the
  // work has returned and every task it posted has run.
  void Start(std::function<void()> work);
  std::function<void()> OnFinished;
  // Asks the work to stop; it sees CancelRequested and ends at its next check.
  void Cancel() { cancel_ = true; }
  // Started, and OnFinished not yet called.
  bool Running() const { return running_; }
  // Runs the owner's side until the job has finished (for a program without an event
  // loop, such as the cli); `cancelWhen` is asked between tasks and cancels the job.
  void Wait(const std::function<bool()>& cancelWhen = {});
  // Cancels running work and waits for it to end, dropping the tasks it left: derived
  // jobs call it first in their destructor, while their members still live.
  void Stop();
  // The exception that ended the work, if any (rethrown by the caller that wants it).
  std::exception_ptr Failure() const { return failure_; }

  // --- on either thread
  bool CancelRequested() const { return cancel_; }

  // --- on the worker's thread
  void Post(std::function<void()> task);
  // Like Post, but a task of the same key still waiting, with no plain task posted after
  // it, is replaced (progress: only the latest state is shown).
  void Coalesce(const void* key, std::function<void()> task);
  // Runs `task` on the owner's thread and returns once it has run; what it throws is
  // thrown here.
  void Call(const std::function<void()>& task);

  // The job whose work runs on the calling thread, or nullptr.
  static TJob* Current();

 private:
  struct TTask {
    const void* key;
    std::function<void()> run;
  };
  void Queue(const void* key, std::function<void()> task);
  // Waits until a task is queued, or a short while.
  void WaitForTasks();
  Q_INVOKABLE void RunTasks();
  void Finish();

  std::thread thread_;  // a standard thread: its end is visible to ThreadSanitizer
  std::atomic<bool> cancel_{false};
  std::atomic<bool> workEnded_{false};
  bool running_ = false;
  std::exception_ptr failure_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<TTask> tasks_;
  bool wakeQueued_ = false;  // a RunTasks is on its way to the owner
};

// Runs `work` as a job owned by this thread and waits for it (a program without an event
// loop); what the work threw is thrown here.
void RunAndWait(std::function<void()> work);

// Runs `task` on the owner's thread of the job working on this thread (waiting for it),
// or right here outside a job: what the core does to the live catalog tree goes through
// it.
void OnOwner(const std::function<void()>& task);

}  // namespace jobs
