// The search on its own thread: hits and progress arrive on the main thread, loading goes
// through it, and the tree may change elsewhere meanwhile. Meant to run under
// ThreadSanitizer too (scripts/test.sh --tsan).
#include <QCoreApplication>
#include <QElapsedTimer>

#include "SearchFixture.h"
#include "search/SearchRun.h"

using namespace search;
using searchtest::SearchTest;

namespace {

QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "test_search";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

class RunTest : public SearchTest {
 protected:
  RunTest() { App(); }
  // Starts a run whose hits go into the result list.
  std::unique_ptr<TSearchRun> Start(const TSearchInput& in) {
    auto run = std::make_unique<TSearchRun>(FreezeCriteria(in), FreezeScope(tree, true),
                                            ListedItems(found));
    run->OnHits = [this](std::vector<TItemHeader*> hits) { AppendHits(found, hits); };
    run->OnProgress = [this](int64_t, int64_t, int) { ++progressCalls; };
    run->OnFinished = [this] { finished = true; };
    run->Start();
    return run;
  }
  // Answers the walk's requests until it ends, doing `meanwhile` between events.
  void Wait(const std::function<void()>& meanwhile = {}) {
    while (!finished) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      if (meanwhile) meanwhile();
    }
  }
  bool finished = false;
  int progressCalls = 0;
};

}  // namespace

TEST_F(RunTest, HitsArriveOnTheMainThread) {
  auto run = Start(Name("report"));
  EXPECT_TRUE(run->Running());
  Wait();
  EXPECT_FALSE(run->Running());
  EXPECT_EQ(run->FoundCount(), 33);
  EXPECT_EQ(found.count(), 33);
  EXPECT_FALSE(run->Cancelled());
  EXPECT_GT(progressCalls, 0);
}

TEST_F(RunTest, LimitAndCancel) {
  TSearchInput in = Name("report");
  in.limitFound = true;
  in.maxFound = 10;
  auto run = Start(in);
  Wait();
  EXPECT_EQ(found.count(), 10);
  EXPECT_FALSE(run->Cancelled());  // the limit is no cancel: the count decides the message

  finished = false;
  found.list.Clear();
  auto second = Start(Name("report"));
  second->Cancel();
  Wait();
  EXPECT_TRUE(second->Cancelled());
  EXPECT_EQ(found.count(), second->FoundCount());
}

TEST_F(RunTest, TheTreeMayChangeElsewhereWhileTheSearchRuns) {
  // The user expands folders, sorts children and browses chains while the walk goes on.
  DBNode* alpha = Disk("Alpha");
  auto run = Start(Name("report"));
  int round = 0;
  Wait([&] {
    ++round;
    EnsureSubfolders(alpha, true, round % 2 == 0);
    std::vector<DBNode*> order = alpha->children();
    std::reverse(order.begin(), order.end());
    tree.Reorder(alpha, order);
    EnsureFiles(Child(Disk("Beta"), "docs"));
  });
  EXPECT_EQ(found.count(), 33);
}

TEST_F(RunTest, DestroyingARunningSearchCancelsIt) {
  auto run = Start(Name("report"));
  run.reset();  // must neither hang nor leave the thread behind
  SUCCEED();
}

TEST_F(RunTest, ADuplicateSearchRunsOnItsThreadInTwoPhases) {
  // The two disks of the fixture are the same medium; reports\ and its files load
  // through the main thread meanwhile.
  TFoundListState duplicates{ilDuplicates};
  TDuplicateCriteria c;
  c.Keys = {true, false, false, false};
  c.Filter.InsideArchives = true;  // report.txt of pack.zip meets the root's report.txt
  TSearchRun run(c, FreezeScope(tree, true), {});
  std::vector<bool> phases;
  run.OnPhase = [&](bool collecting) { phases.push_back(collecting); };
  run.OnHits = [&](std::vector<TItemHeader*> hits) { AppendHits(duplicates, hits); };
  run.OnFinished = [this] { finished = true; };
  run.Start();
  Wait();
  EXPECT_EQ(phases, std::vector<bool>({true, false}));
  QStringList names;
  for (TItemHeader* rec : duplicates.list.items()) names << FoundCellText(rec, fcName);
  EXPECT_EQ(names, QStringList({"Alpha", "Beta", "report.txt", "report.txt"}));
  EXPECT_FALSE(run.Cancelled());
  duplicates.list.Clear();
}
