#pragma once
// A search on its own thread (a background job). The walk asks the main thread (the
// job's owner) for every loading and unloading of catalog data and waits for the answer;
// hits and progress come back as posted tasks, so the main thread alone touches the
// result list and the windows.
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "jobs/Job.h"
#include "search/DuplicateWalk.h"
#include "search/SearchWalk.h"

namespace search {

class TSearchRun : public QObject, private TSearchHost {
  Q_OBJECT
 public:
  TSearchRun(TSearchCriteria criteria, TSearchScope scope, QSet<const TItemHeader*> listed,
             QObject* parent = nullptr);
  // A duplicate search.
  TSearchRun(TDuplicateCriteria criteria, TSearchScope scope, QSet<const TItemHeader*> listed,
             QObject* parent = nullptr);
  // Cancels a running search and waits for its thread (answering its requests meanwhile).
  ~TSearchRun() override;

  // Called on the main thread.
  std::function<void(std::vector<TItemHeader*> hits)> OnHits;
  // A duplicate search: the first member of each group among the hits that follow.
  std::function<void(std::vector<TItemHeader*> firsts)> OnGroups;
  std::function<void(int64_t position, int64_t total, int found)> OnProgress;
  // The duplicate search moves from collecting to grouping.
  std::function<void(bool collecting)> OnPhase;
  // After the last hits: the walk has ended (end of scope, cancel, limit, failure).
  std::function<void()> OnFinished;

  void Start();
  void Cancel() { walk_->Cancel(); }
  bool Running() const { return job_.Running(); }
  // Cancelled by the user (reaching the hit limit is no cancel).
  bool Cancelled() const { return walk_->Cancelled() && !walk_->LimitReached(); }
  int FoundCount() const { return walk_->FoundCount(); }
  // Once finished: the parts of the scope that could not be read (TWalk::Unreadable).
  const QStringList& Unreadable() const { return walk_->Unreadable(); }

 private:
  TNodeVisit Enter(DBNode* node, const TSearchCriteria& c, TChainUse use,
                   QByteArrayView section) override;
  std::vector<TNodeVisit> EnterAll(const std::vector<DBNode*>& nodes, const TSearchCriteria& c,
                                   TChainUse use) override;
  std::vector<TNodeVisit> EnterFound(DBNode* node, const TSectionLook& look,
                                     const TSearchCriteria& c) override;
  void Release(DBNode* node) override;
  void Hits(std::vector<TItemHeader*> hits) override;
  void Progress(int64_t position, int64_t total, int found) override;
  void Phase(bool collecting) override;
  TSearchHost& Host() { return *this; }

  std::vector<TItemHeader*> groupFirsts_;  // on the walk's thread until its hits go out

  std::unique_ptr<TWalk> walk_;
  std::mutex mutex_;  // guards what is pending
  // Hits and progress go to the main thread a few dozen times a second at most: while a
  // hand-over waits to be run, or one went lately, later ones join the pending one
  // instead of waking the main thread again. The walk's end hands over what is left.
  void HandOverPending(bool now);
  std::vector<TItemHeader*> pendingHits_;
  std::vector<TItemHeader*> pendingFirsts_;  // the groups' first members among them
  struct TProgress {
    int64_t position = 0, total = 0;
    int found = 0;
  };
  std::optional<TProgress> pendingProgress_;
  bool handOverPosted_ = false;
  std::chrono::steady_clock::time_point lastHandOver_;
  jobs::TJob job_;
};

}  // namespace search
