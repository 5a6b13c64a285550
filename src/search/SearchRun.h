#pragma once
// A search on its own thread. The walk asks the main thread (this object's thread) for
// every loading and unloading of catalog data and waits for the answer; hits and
// progress come back as queued calls, so the main thread alone touches the result list
// and the windows. Requests pass through a queue of our own (a standard mutex), and Qt's
// event only wakes the main thread: the hand-over stays visible to ThreadSanitizer.
#include <QObject>
#include <QThread>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "search/SearchWalk.h"

namespace search {

class TSearchRun : public QObject, private TSearchHost {
  Q_OBJECT
 public:
  TSearchRun(TSearchCriteria criteria, TSearchScope scope, QSet<const TItemHeader*> listed,
             QObject* parent = nullptr);
  // Cancels a running search and waits for its thread (answering its requests meanwhile).
  ~TSearchRun() override;

  // Called on the main thread.
  std::function<void(std::vector<TItemHeader*> hits)> OnHits;
  std::function<void(int64_t position, int64_t total, int found)> OnProgress;
  // After the last hits: the walk has ended (end of scope, cancel, limit, failure).
  std::function<void()> OnFinished;

  void Start();
  void Cancel() { walk_.Cancel(); }
  bool Running() const { return running_; }
  // Cancelled by the user (reaching the hit limit is no cancel).
  bool Cancelled() const { return walk_.Cancelled() && !walk_.LimitReached(); }
  int FoundCount() const { return walk_.FoundCount(); }

 protected:
  bool event(QEvent* e) override;

 private:
  TNodeVisit Enter(DBNode* node, const TSearchCriteria& c) override;
  void Release(DBNode* node) override;
  void Hits(std::vector<TItemHeader*> hits) override;
  void Progress(int64_t position, int64_t total, int found) override;
  // Runs `task` on the main thread later (Post) or now, waiting for it (Call).
  void Post(std::function<void()> task);
  void Call(const std::function<void()>& task);
  void RunTasks();
  void Finish();

  TSearchWalk walk_;
  std::unique_ptr<QThread> thread_;
  bool running_ = false;
  std::mutex mutex_;
  std::condition_variable done_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace search
