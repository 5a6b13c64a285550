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
                                             std::move(listed), Host())) {}

TSearchRun::~TSearchRun() {
  OnHits = nullptr;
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
    HandOverPending(true);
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

std::vector<TNodeVisit> TSearchRun::EnterAll(const std::vector<DBNode*>& nodes,
                                             const TSearchCriteria& c, TChainUse use) {
  std::vector<TNodeVisit> visits;
  visits.reserve(nodes.size());
  Call([&] {
    for (DBNode* node : nodes) visits.push_back(VisitNode(node, c, use, {}));
  });
  return visits;
}

std::vector<TNodeVisit> TSearchRun::EnterFound(DBNode* node, const TSectionLook& look,
                                               const TSearchCriteria& c) {
  std::vector<TNodeVisit> visits;
  Call([&] {
    visits = VisitFound(node, look, [&](DBNode* n, TChainUse use, QByteArrayView section) {
      return VisitNode(n, c, use, section);
    });
  });
  return visits;
}

void TSearchRun::Release(DBNode* node) {
  Call([node] { ReleaseVisited(node); });
}

void TSearchRun::Hits(std::vector<TItemHeader*> hits) {
  {
    std::lock_guard lock(mutex_);
    pendingHits_.insert(pendingHits_.end(), hits.begin(), hits.end());
  }
  HandOverPending(false);
}

void TSearchRun::Progress(int64_t position, int64_t total, int found) {
  {
    std::lock_guard lock(mutex_);
    pendingProgress_ = TProgress{position, total, found};
  }
  HandOverPending(false);
}

void TSearchRun::HandOverPending(bool now) {
  constexpr auto kInterval = std::chrono::milliseconds(20);
  {
    std::lock_guard lock(mutex_);
    if (handOverPosted_ || (pendingHits_.empty() && !pendingProgress_)) return;
    const auto time = std::chrono::steady_clock::now();
    if (!now && time - lastHandOver_ < kInterval) return;
    handOverPosted_ = true;
    lastHandOver_ = time;
  }
  Post([this] {
    std::vector<TItemHeader*> hits;
    std::optional<TProgress> progress;
    {
      std::lock_guard lock(mutex_);
      hits.swap(pendingHits_);
      progress.swap(pendingProgress_);
      handOverPosted_ = false;
    }
    if (!hits.empty() && OnHits) OnHits(std::move(hits));
    if (progress && OnProgress) OnProgress(progress->position, progress->total, progress->found);
  });
}

void TSearchRun::Phase(bool collecting) {
  Post([this, collecting] {
    if (OnPhase) OnPhase(collecting);
  });
}

}  // namespace search

