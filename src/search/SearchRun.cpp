/*
 * Connects a walk on the job's thread with the main thread. The walk calls this object as its
 * host: entering and releasing nodes goes through job_.Call and is waited for, while hits,
 * progress and phases are posted and the walk goes on. What waits to be posted is shared under
 * mutex_ and leaves in batches through HandOverPending.
 */
#include "search/SearchRun.h"

namespace search {

// Host() passes this object on before mutex_ and job_ are constructed, so a walk may only store
// the reference until Run.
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
  // The callbacks go first, because tasks still served while the job stops would otherwise reach
  // an owner that is being torn down.
  OnHits = nullptr;
  OnGroups = nullptr;
  OnProgress = nullptr;
  OnFinished = nullptr;
  OnPhase = nullptr;
  // Cancelled before Stop, so that the wait is for a walk already on its way out.
  walk_->Cancel();
  job_.Stop();
}

void TSearchRun::Start() {
  job_.OnFinished = [this] {
    if (OnFinished) OnFinished();
  };
  job_.Start([this] {
    walk_->Run();
    HandOverPending(true);
  });
}

TNodeVisit TSearchRun::Enter(DBNode* node, const TSearchCriteria& c, TChainUse use,
                             QByteArrayView section) {
  TNodeVisit v;
  job_.Call([&] { v = VisitNode(node, c, use, section); });
  return v;
}

std::vector<TNodeVisit> TSearchRun::EnterAll(const std::vector<DBNode*>& nodes,
                                             const TSearchCriteria& c, TChainUse use) {
  std::vector<TNodeVisit> visits;
  visits.reserve(nodes.size());
  // One round trip serves the whole level. The visits keep the order of `nodes`, which the walk
  // relies on to pair them by index.
  job_.Call([&] {
    for (DBNode* node : nodes) visits.push_back(VisitNode(node, c, use, {}));
  });
  return visits;
}

std::vector<TNodeVisit> TSearchRun::EnterFound(DBNode* node, const TSectionLook& look,
                                               const TSearchCriteria& c) {
  std::vector<TNodeVisit> visits;
  job_.Call([&] {
    // Already on the main thread here, so VisitNode is called directly and not through Enter.
    visits = VisitFound(node, look, [&](DBNode* n, TChainUse use, QByteArrayView section) {
      return VisitNode(n, c, use, section);
    });
  });
  return visits;
}

void TSearchRun::Release(DBNode* node) {
  job_.Call([node] { ReleaseVisited(node); });
}

void TSearchRun::Hits(std::vector<TItemHeader*> hits) {
  {
    std::lock_guard lock(mutex_);
    pendingHits_.insert(pendingHits_.end(), hits.begin(), hits.end());
    pendingFirsts_.insert(pendingFirsts_.end(), groupFirsts_.begin(), groupFirsts_.end());
  }
  groupFirsts_.clear();
  HandOverPending(false);
}

void TSearchRun::Progress(int64_t position, int64_t total, int found) {
  {
    std::lock_guard lock(mutex_);
    // Newer progress replaces what was pending, while hits accumulate.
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
    // What stays behind goes with a later call: after a hand-over at 0 ms, hits at 5 ms wait for a
    // call at 20 ms or later, or for one with `now`.
    if (!now && time - lastHandOver_ < kInterval) return;
    handOverPosted_ = true;
    lastHandOver_ = time;
  }
  job_.Post([this] {
    std::vector<TItemHeader*> hits, firsts;
    std::optional<TProgress> progress;
    {
      std::lock_guard lock(mutex_);
      hits.swap(pendingHits_);
      firsts.swap(pendingFirsts_);
      progress.swap(pendingProgress_);
      // Reset under the same lock as the swaps; otherwise hits added in between would find a
      // hand-over posted that no longer takes them.
      handOverPosted_ = false;
    }
    // Groups go before hits, so the receiver knows the first members when they arrive. The
    // callbacks run outside the lock and do not hold up the walk.
    if (!firsts.empty() && OnGroups) OnGroups(std::move(firsts));
    if (!hits.empty() && OnHits) OnHits(std::move(hits));
    if (progress && OnProgress) OnProgress(progress->position, progress->total, progress->found);
  });
}

void TSearchRun::Phase(bool collecting) {
  // What was found before goes out first.
  HandOverPending(true);
  job_.Post([this, collecting] {
    if (OnPhase) OnPhase(collecting);
  });
}

}  // namespace search
