#include "jobs/Job.h"

#include "jobs/OwnerUi.h"

namespace jobs {

namespace {
thread_local TJob* t_current = nullptr;
// How often a waiting owner looks again without being woken (cancelWhen, the end).
constexpr auto kWaitSlice = std::chrono::milliseconds(5);
}  // namespace

TJob* TJob::Current() { return t_current; }

void OnOwner(const std::function<void()>& task) {
  if (TJob* job = TJob::Current())
    job->Call(task);
  else
    task();
}

void RunAndWait(std::function<void()> work) {
  TJob job;
  job.Start(std::move(work));
  job.Wait();
  if (job.Failure()) std::rethrow_exception(job.Failure());
}

TJob::TJob(QObject* parent) : QObject(parent) {}

TJob::~TJob() { Stop(); }

void TJob::Start(std::function<void()> work) {
  cancel_ = false;
  workEnded_ = false;
  failure_ = nullptr;
  running_ = true;
  thread_ = std::thread([this, work = std::move(work)] {
    t_current = this;
    TOwnerUi ownerUi(*this);
    ui::SetThreadUi(&ownerUi);
    try {
      work();
    } catch (...) {
      // Handed to the owner, who decides what it means; the worker must not die with it.
      failure_ = std::current_exception();
    }
    ui::SetThreadUi(nullptr);
    t_current = nullptr;
    Post([this] { Finish(); });
    workEnded_ = true;
  });
}

void TJob::Stop() {
  OnFinished = nullptr;
  if (!thread_.joinable()) return;
  cancel_ = true;
  // The work may be waiting for a call on this thread: keep answering until it ends.
  while (!workEnded_) {
    RunTasks();
    WaitForTasks();
  }
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  tasks_.clear();
  running_ = false;
}

void TJob::Wait(const std::function<bool()>& cancelWhen) {
  while (running_) {
    RunTasks();
    if (!running_) break;
    if (cancelWhen && cancelWhen()) Cancel();
    WaitForTasks();
  }
}

void TJob::WaitForTasks() {
  std::unique_lock lock(mutex_);
  // Against the system clock: the steady clock's wait (pthread_cond_clockwait) is not seen
  // by ThreadSanitizer, which then misses the hand-over. A slice is short: a jump of the
  // clock only delays the next look at `cancelWhen`, never a task (each one wakes us).
  wake_.wait_until(lock, std::chrono::system_clock::now() + kWaitSlice,
                   [this] { return !tasks_.empty(); });
}

void TJob::Queue(const void* key, std::function<void()> task) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    bool replaced = false;
    // Only past other coalesced tasks: a task posted since keeps its order after it.
    for (auto t = tasks_.rbegin(); key && t != tasks_.rend() && t->key; ++t)
      if (t->key == key) {
        t->run = std::move(task);
        replaced = true;
        break;
      }
    if (!replaced) tasks_.push_back({key, std::move(task)});
    wake = !wakeQueued_;
    wakeQueued_ = true;
  }
  wake_.notify_all();
  if (wake) QMetaObject::invokeMethod(this, "RunTasks", Qt::QueuedConnection);
}

void TJob::Post(std::function<void()> task) { Queue(nullptr, std::move(task)); }

void TJob::Coalesce(const void* key, std::function<void()> task) { Queue(key, std::move(task)); }

void TJob::Call(const std::function<void()>& task) {
  bool finished = false;
  std::exception_ptr thrown;
  Post([&] {
    try {
      task();
    } catch (...) {
      // Thrown again on the worker, whose work it belongs to (a chain that cannot be read).
      thrown = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    finished = true;
    wake_.notify_all();
  });
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [&] { return finished; });
  lock.unlock();
  if (thrown) std::rethrow_exception(thrown);
}

void TJob::RunTasks() {
  // One at a time, each taken under the lock: a task may post more, or end the job.
  for (;;) {
    TTask task;
    {
      std::lock_guard lock(mutex_);
      if (tasks_.empty()) {
        wakeQueued_ = false;
        return;
      }
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task.run();
  }
}

void TJob::Finish() {
  if (thread_.joinable()) thread_.join();
  running_ = false;
  if (OnFinished) OnFinished();
}

}  // namespace jobs
