#pragma once
// The walk of one search over its frozen scope. It reads only what cannot change under
// it: records whose fields no command rewrites during a search, file chains it holds
// loaded, and snapshots of each node (kind, name, children) taken by the host on the
// main thread, which also does every loading and unloading of catalog data.
#include <QSet>
#include <QStringList>
#include <atomic>
#include <functional>
#include <vector>

#include "catalogfile/CatalogReader.h"
#include "catalogfile/SubtreeReader.h"
#include "search/SearchCriteria.h"
#include "search/SearchMatch.h"
#include "search/SearchScope.h"
#include "search/SectionLooker.h"

namespace search {

// A disk or folder node as the walk sees it.
struct TNodeVisit {
  TItemHeader* rec = nullptr;  // nullptr: the node is no disk or folder
  uint8_t kind = 0;
  QByteArray name;
  TFileEntryRec* first = nullptr;  // the chain to examine
  TChainSection section;           // or its section in the file, when it is not loaded
  bool examineFiles = false;
  int32_t fileCount = 0;
  bool loadedBySearch = false;  // the chain was read for the search
  // Look: the node's sub-folders, all still in the file, to be looked at in it instead
  // (children is empty then).
  TSubtreeSection subtree;
  bool skipsUndescribed = false;  // a description-only search over a current file
  std::vector<DBNode*> children;
  // Why part of the node (its files, its sub-folders) could not be read; empty when all was.
  QString unreadable;
};

// What the walk wants of the node: its chain's records and its next level of sub-folders
// (Load); a look at the chain's bytes in the file first, and at its whole subtree's where
// none of it is read yet (Look: records are made only for what holds hits); only the next
// level (Level); only the chain's records (Files).
enum class TChainUse { Load, Look, Level, Files };

// Main thread: reads the node's chain when the search needs it and it is not loaded (or
// with Look tells where its section lies in the file, when it can; `section`: the bytes
// of it the walk has read), reads its next level of sub-folders, and describes the node,
// as `use` asks. A read failure leaves the node with what could be read and says why in
// `unreadable`.
TNodeVisit VisitNode(DBNode* node, const TSearchCriteria& c, TChainUse use,
                     QByteArrayView section = {});
// The visits of EnterFound, made through `enter`.
using TEnter = std::function<TNodeVisit(DBNode*, TChainUse, QByteArrayView section)>;
std::vector<TNodeVisit> VisitFound(DBNode* node, const TSectionLook& look, const TEnter& enter);
// Main thread: unloads a chain the search read (kept when it is in a list or on view).
void ReleaseVisited(DBNode* node);

// Where the walk's requests go: straight calls (cli, tests), or calls made on the main
// thread while the walk waits (the search window).
class TSearchHost {
 public:
  virtual ~TSearchHost() = default;
  virtual TNodeVisit Enter(DBNode* node, const TSearchCriteria& c, TChainUse use,
                           QByteArrayView section) = 0;
  // Enter for each of `nodes` (the children of one node), in one request where requests
  // cost a hand-over between threads.
  virtual std::vector<TNodeVisit> EnterAll(const std::vector<DBNode*>& nodes,
                                           const TSearchCriteria& c, TChainUse use) {
    std::vector<TNodeVisit> visits;
    visits.reserve(nodes.size());
    for (DBNode* node : nodes) visits.push_back(Enter(node, c, use, {}));
    return visits;
  }
  // The folders a look at `node`'s subtree found something in (TSectionLook::found):
  // their levels read, their chains loaded; one visit for each, in order (without a
  // record where the tree is not what the look saw, or to tell why a level on the way
  // could not all be read).
  virtual std::vector<TNodeVisit> EnterFound(DBNode* node, const TSectionLook& look,
                                             const TSearchCriteria& c) {
    return VisitFound(node, look, [&](DBNode* n, TChainUse use, QByteArrayView section) {
      return Enter(n, c, use, section);
    });
  }
  virtual void Release(DBNode* node) = 0;
  // New hits, in walk order; never an item listed before the search or twice.
  virtual void Hits(std::vector<TItemHeader*> hits) = 0;
  // Whether hits stay in use after Hits() returns (a result list keeps them). When not,
  // the walk frees every chain it read as soon as the chain's hits are reported.
  virtual bool KeepsHits() const { return true; }
  virtual void Progress(int64_t position, int64_t total, int found) = 0;
  // The duplicate search moves from collecting to grouping (the status texts differ).
  virtual void Phase(bool collecting) { (void)collecting; }
};

// Requests answered on the calling thread (the cli, benchmarks, tests).
class TDirectHost : public TSearchHost {
 public:
  std::function<void(std::vector<TItemHeader*>)> OnHits;
  std::function<void(int64_t position, int64_t total, int found)> OnProgress;
  std::function<void(bool collecting)> OnPhase;
  bool keepsHits = true;
  TNodeVisit Enter(DBNode* node, const TSearchCriteria& c, TChainUse use,
                   QByteArrayView section) override {
    return VisitNode(node, c, use, section);
  }
  void Release(DBNode* node) override { ReleaseVisited(node); }
  void Hits(std::vector<TItemHeader*> hits) override {
    if (OnHits) OnHits(std::move(hits));
  }
  void Progress(int64_t position, int64_t total, int found) override {
    if (OnProgress) OnProgress(position, total, found);
  }
  void Phase(bool collecting) override {
    if (OnPhase) OnPhase(collecting);
  }
  bool KeepsHits() const override { return keepsHits; }
};

// What a search thread runs: the normal search or the duplicate search.
class TWalk {
 public:
  virtual ~TWalk() = default;
  // Runs the whole walk on the calling thread. A failure ends it, noted in Unreadable().
  virtual void Run() = 0;
  // Any thread.
  void Cancel() { cancelled_ = true; }
  bool Cancelled() const { return cancelled_; }
  virtual bool LimitReached() const { return false; }
  int FoundCount() const { return found_; }
  // Once the walk has ended: why parts of the scope could not be read, one text each. A
  // walk with any is incomplete: items in those parts may match and were not found.
  const QStringList& Unreadable() const { return unreadable_; }

 protected:
  void NoteUnreadable(const QString& why);
  // Runs `walk`, noting a failure that ends it.
  void Guarded(const std::function<void()>& walk);
  std::atomic<bool> cancelled_{false};
  std::atomic<int> found_{0};

 private:
  QStringList unreadable_;
};

// The closing line of an incomplete search, after the texts of Unreadable().
QString IncompleteSearchText();

class TSearchWalk : public TWalk {
 public:
  // `listed`: the items already in the result list (never reported again).
  TSearchWalk(TSearchCriteria criteria, TSearchScope scope, QSet<const TItemHeader*> listed,
              TSearchHost& host);

  void Run() override;
  bool LimitReached() const override { return limitReached_; }
  int64_t Total() const { return total_; }
  const TSearchCriteria& Criteria() const { return c_; }

 private:
  // A disk's tree, depth first, parents before their children. A node's children are
  // entered together, and nodes are handed to the looker a few ahead of the one being
  // finished, so that their sections are read and matched meanwhile.
  void WalkTree(DBNode* root, const TScopeCatalog& cat, TSectionLooker& looker);
  struct TEntered;
  void Finish(TEntered& at, const TScopeCatalog& cat, TSectionLooker& looker);
  // The hits below a node whose subtree was looked at in the file: records are made for
  // the folders the look found something in, and for the levels above them.
  void FinishSubtree(DBNode* node, TSectionLook& look, const TScopeCatalog& cat,
                     TSectionLooker& looker);
  // The hits of a chain not loaded, from its look in the file; the chain is loaded when
  // there are hits (or damage, for the reader's own account of it).
  void FinishSection(DBNode* node, TNodeVisit& v, const TSectionLook& look,
                     const TSectionPart& part, const TScopeCatalog& cat);
  void WalkChain(TFileEntryRec* first, const TScopeCatalog& cat);
  // An archive whose members the criteria leave out.
  bool SkippedArchive(const TNodeVisit& v) const;
  // Whether the node's chain is to be looked at in the file.
  bool LooksAtSection(const TNodeVisit& v) const;
  bool FileMatches(const TFileEntryRec* e, const TScopeCatalog& cat) const;
  void Consider(TItemHeader* rec, const TItemValues& values);
  // Lists a matching item unless it is listed already; ends the walk at the hit limit.
  void Take(TItemHeader* rec);
  void Advance(int64_t n);
  void Flush();

  TSearchCriteria c_;
  bool nameOnly_;  // a file's name alone decides: its other values are not gathered
  TSearchScope scope_;
  QSet<const TItemHeader*> listed_;
  TSearchHost& host_;
  bool limitReached_ = false;
  int64_t position_ = 0, total_ = 0;
  std::vector<TItemHeader*> pending_;
};

// Units of work of the scope (disks, folders, files as the criteria search them).
int64_t ScopeTotal(const TSearchScope& scope, const TSearchCriteria& c);

}  // namespace search
