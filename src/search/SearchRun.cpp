#include "search/SearchRun.h"

#include <QCoreApplication>

namespace search {

TSearchRun::TSearchRun(TSearchCriteria criteria, TSearchScope scope,
                       QSet<const TItemHeader*> listed, QObject* parent)
    : QObject(parent),
      walk_(std::make_unique<TSearchWalk>(std::move(criteria), std::move(scope), std::move(listed),
                                          Host())) {}

TSearchRun::TSearchRun(TDuplicateCriteria criteria, TSearchScope scope,
                       QSet<const TItemHeader*> listed, QObject* parent)
    : QObject(parent),
      walk_(std::make_unique<TDuplicateWalk>(std::move(criteria), std::move(scope),
                                             std::move(listed), Host())) {
  // A group's members go out after it in the same hits.
  static_cast<TDuplicateWalk&>(*walk_).OnGroup = [this](const std::vector<TItemHeader*>& group) {
    if (!group.empty()) groupFirsts_.push_back(group.front());
  };
}

TSearchRun::~TSearchRun() {
  OnHits = nullptr;
  OnGroups = nullptr;
  OnProgress = nullptr;
  OnFinished = nullptr;
  OnPhase = nullptr;
  if (!thread_.joinable()) return;
  walk_->Cancel();
  // The walk may be waiting for a main-thread call: keep answering until it ends.
  while (!walkEnded_) {
    RunTasks();
    std::unique_lock lock(mutex_);
    done_.wait_for(lock, std::chrono::milliseconds(5), [this] { return !tasks_.empty(); });
  }
  if (thread_.joinable()) thread_.join();
  RunTasks();
}

void TSearchRun::Start() {
  running_ = true;
  thread_ = std::thread([this] {
    walk_->Run();
    Post([this] { Finish(); });
    walkEnded_ = true;
  });
}

void TSearchRun::Post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  done_.notify_all();
  QMetaObject::invokeMethod(this, "RunTasks", Qt::QueuedConnection);
}

void TSearchRun::Call(const std::function<void()>& task) {
  bool finished = false;
  Post([&] {
    task();
    std::lock_guard lock(mutex_);
    finished = true;
    done_.notify_all();
  });
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return finished; });
}

void TSearchRun::RunTasks() {
  std::deque<std::function<void()>> tasks;
  {
    std::lock_guard lock(mutex_);
    tasks.swap(tasks_);
  }
  for (auto& task : tasks) task();
}

void TSearchRun::Finish() {
  if (thread_.joinable()) thread_.join();
  running_ = false;
  if (OnFinished) OnFinished();
}

TNodeVisit TSearchRun::Enter(DBNode* node, const TSearchCriteria& c, TChainUse use,
                             QByteArrayView section) {
  TNodeVisit v;
  Call([&] { v = VisitNode(node, c, use, section); });
  return v;
}

void TSearchRun::Release(DBNode* node) {
  Call([node] { ReleaseVisited(node); });
}

void TSearchRun::Hits(std::vector<TItemHeader*> hits) {
  Post([this, hits = std::move(hits), firsts = std::exchange(groupFirsts_, {})]() mutable {
    if (OnGroups && !firsts.empty()) OnGroups(std::move(firsts));
    if (OnHits) OnHits(std::move(hits));
  });
}

void TSearchRun::Progress(int64_t position, int64_t total, int found) {
  Post([this, position, total, found] {
    if (OnProgress) OnProgress(position, total, found);
  });
}

void TSearchRun::Phase(bool collecting) {
  Post([this, collecting] {
    if (OnPhase) OnPhase(collecting);
  });
}

}  // namespace search

