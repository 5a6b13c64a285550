#include "search/SearchRun.h"

#include <QCoreApplication>
#include <QEvent>

namespace search {

namespace {
const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
}

TSearchRun::TSearchRun(TSearchCriteria criteria, TSearchScope scope,
                       QSet<const TItemHeader*> listed, QObject* parent)
    : QObject(parent), walk_(std::move(criteria), std::move(scope), std::move(listed), *this) {}

TSearchRun::~TSearchRun() {
  OnHits = nullptr;
  OnProgress = nullptr;
  OnFinished = nullptr;
  if (!thread_) return;
  walk_.Cancel();
  // The walk may be waiting for a main-thread call: keep answering until it ends.
  while (!thread_->wait(5)) RunTasks();
  RunTasks();
}

void TSearchRun::Start() {
  running_ = true;
  thread_.reset(QThread::create([this] {
    walk_.Run();
    Post([this] { Finish(); });
  }));
  thread_->start();
}

bool TSearchRun::event(QEvent* e) {
  if (e->type() != kWakeEvent) return QObject::event(e);
  RunTasks();
  return true;
}

void TSearchRun::Post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  QCoreApplication::postEvent(this, new QEvent(kWakeEvent));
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
  thread_->wait();
  running_ = false;
  if (OnFinished) OnFinished();
}

TNodeVisit TSearchRun::Enter(DBNode* node, const TSearchCriteria& c) {
  TNodeVisit v;
  Call([&] { v = VisitNode(node, c); });
  return v;
}

void TSearchRun::Release(DBNode* node) {
  Call([node] { ReleaseVisited(node); });
}

void TSearchRun::Hits(std::vector<TItemHeader*> hits) {
  Post([this, hits = std::move(hits)]() mutable {
    if (OnHits) OnHits(std::move(hits));
  });
}

void TSearchRun::Progress(int64_t position, int64_t total, int found) {
  Post([this, position, total, found] {
    if (OnProgress) OnProgress(position, total, found);
  });
}

}  // namespace search
