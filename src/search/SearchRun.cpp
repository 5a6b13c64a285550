#include "search/SearchRun.h"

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
  walk_->Cancel();
  job_.Stop();
}

void TSearchRun::Start() {
  job_.OnFinished = [this] {
    if (OnFinished) OnFinished();
  };
  job_.Start([this] { walk_->Run(); });
}

TNodeVisit TSearchRun::Enter(DBNode* node, const TSearchCriteria& c, TChainUse use,
                             QByteArrayView section) {
  TNodeVisit v;
  job_.Call([&] { v = VisitNode(node, c, use, section); });
  return v;
}

void TSearchRun::Release(DBNode* node) {
  job_.Call([node] { ReleaseVisited(node); });
}

void TSearchRun::Hits(std::vector<TItemHeader*> hits) {
  job_.Post([this, hits = std::move(hits), firsts = std::exchange(groupFirsts_, {})]() mutable {
    if (OnGroups && !firsts.empty()) OnGroups(std::move(firsts));
    if (OnHits) OnHits(std::move(hits));
  });
}

void TSearchRun::Progress(int64_t position, int64_t total, int found) {
  job_.Post([this, position, total, found] {
    if (OnProgress) OnProgress(position, total, found);
  });
}

void TSearchRun::Phase(bool collecting) {
  job_.Post([this, collecting] {
    if (OnPhase) OnPhase(collecting);
  });
}

}  // namespace search

