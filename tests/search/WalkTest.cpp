// The walk: scope, item kinds, archives, the hit limit, cancel, appending without
// clearing, and the loading and releasing of file chains.
#include "SearchFixture.h"
#include "search/SearchScope.h"

using namespace search;
using searchtest::SearchTest;

TEST_F(SearchTest, FindsFilesFoldersAndDisksInTreeOrder) {
  TSearchInput in = Name("report");
  EXPECT_EQ(Search(in), 33);
  const QStringList names = Names();
  EXPECT_EQ(names.mid(0, 4), QStringList({"report.txt", "reports", "report.txt", "report00.txt"}));
  in.forFiles = false;
  found.list.Clear();
  EXPECT_EQ(Search(in), 1);  // the folder only
  in.forFolders = false;
  in.forDisks = true;
  in.nameText = "bet";
  found.list.Clear();
  EXPECT_EQ(Search(in), 1);
  EXPECT_EQ(Names(), QStringList{"Beta"});
}

TEST_F(SearchTest, ScopeLimitsTheDisks) {
  TSearchInput in = Name("report");
  in.limitScope = true;
  SetDiskInSearch(Disk("Beta"), false);
  EXPECT_EQ(CatalogScopeState(catalog), ssPartly);
  EXPECT_EQ(Search(in), 3);
  // Not limited: every disk takes part, the ticks stay as they are.
  in.limitScope = false;
  found.list.Clear();
  EXPECT_EQ(Search(in), 33);
  EXPECT_EQ(DiskScopeState(Disk("Beta")), ssExcluded);
  SetCatalogInSearch(catalog, false);
  EXPECT_EQ(CatalogScopeState(catalog), ssExcluded);
  EXPECT_FALSE(ItemIs(catalog->Data, ifInSearch));
}

TEST_F(SearchTest, ArchiveMembersCanBeLeftOut) {
  TSearchInput in = Name(".");
  in.forFolders = false;
  in.forDisks = false;
  in.skipArchiveMembers = true;
  Search(in);
  EXPECT_TRUE(Names().contains("pack.zip"));  // the archive is still examined as a file
  EXPECT_FALSE(Names().contains("inner.txt"));
  in.skipArchiveMembers = false;
  found.list.Clear();
  Search(in);
  EXPECT_TRUE(Names().contains("inner.txt"));
}

TEST_F(SearchTest, TheHitLimitListsExactlyThatMany) {
  TSearchInput in = Name("report");
  in.limitFound = true;
  in.maxFound = 10;
  EXPECT_EQ(Search(in), 10);
  EXPECT_EQ(found.count(), 10);
  EXPECT_TRUE(lastCancelled);
}

TEST_F(SearchTest, CancelKeepsTheHitsSoFar) {
  TSearchInput in = Name("report");
  const int hits = Search(in, [](TSearchWalk& w) {
    if (w.FoundCount() > 0) w.Cancel();
  });
  EXPECT_GT(hits, 0);
  EXPECT_LT(hits, 33);
  EXPECT_EQ(found.count(), hits);
}

TEST_F(SearchTest, ASecondSearchAppendsOnlyNewItems) {
  TSearchInput in = Name("q1");
  EXPECT_EQ(Search(in), 1);
  in.nameText = "q";
  EXPECT_EQ(Search(in), 1);  // q2 only; q1 is listed already
  EXPECT_EQ(Names(), QStringList({"q1.txt", "q2.txt"}));
  // Removed items can be found again.
  RemoveFoundRows(found, {0}, 0);
  EXPECT_EQ(Search(in), 1);
  EXPECT_EQ(Names(), QStringList({"q2.txt", "q1.txt"}));
}

TEST_F(SearchTest, ChainsReadForTheSearchAreReleasedUnlessTheyGaveAHit) {
  DBNode* reports = Child(Disk("Alpha"), "reports");
  DBNode* photos = Child(Disk("Alpha"), "photos");
  ASSERT_FALSE(AsFolder(reports->Data)->FilesInMemory);
  Search(Name("q1"));
  EXPECT_TRUE(AsFolder(reports->Data)->FilesInMemory);
  EXPECT_FALSE(AsFolder(photos->Data)->FilesInMemory);
  EXPECT_TRUE(AsFolder(Child(Disk("Beta"), "docs")->Data)->FilesInMemory == false);
}

// A host that only looks at hits while they are reported (the cli) has every chain the
// search read freed again, each after its hits were reported.
TEST_F(SearchTest, AHostThatKeepsNoHitsSeesThemBeforeTheirChainIsFreed) {
  DBNode* docs = Child(Disk("Beta"), "docs");
  Child(Disk("Alpha"), "reports");  // read at once with its sub-folders below
  TDirectHost host;
  host.keepsHits = false;
  QStringList seen;
  host.OnHits = [&](std::vector<TItemHeader*> hits) {
    for (TItemHeader* rec : hits) seen << FoundCellText(rec, fcName);
  };
  TSearchWalk walk(FreezeCriteria(Name("report0")), FreezeScope(tree, true), {}, host);
  walk.Run();
  EXPECT_EQ(seen.size(), 10);
  EXPECT_EQ(seen.first(), "report00.txt");
  EXPECT_FALSE(AsFolder(docs->Data)->FilesInMemory);
}

TEST_F(SearchTest, ADescriptionOnlySearchSkipsUndescribedChains) {
  TSearchInput in;
  in.byDesc = true;
  in.descMode = dmAny;
  std::vector<DBNode*> entered;
  TDirectHost host;
  struct Spy : TDirectHost {
    std::vector<QByteArray> loaded;
    TNodeVisit Enter(DBNode* node, const TSearchCriteria& c, TChainUse use,
                     QByteArrayView section) override {
      TNodeVisit v = TDirectHost::Enter(node, c, use, section);
      if (v.loadedBySearch) loaded.push_back(node->Text);
      return v;
    }
  } spy;
  spy.OnHits = [&](std::vector<TItemHeader*> hits) { AppendHits(found, hits); };
  TSearchWalk walk(FreezeCriteria(in), FreezeScope(tree, true), {}, spy);
  walk.Run();
  EXPECT_EQ(spy.loaded, std::vector<QByteArray>{"photos"});
  EXPECT_EQ(Names(), QStringList{"a.jpg"});
}

TEST_F(SearchTest, ProgressEndsAtTheTotal) {
  TSearchInput in = Name("zzz");
  TDirectHost host;
  int64_t last = -1, total = -1;
  host.OnProgress = [&](int64_t p, int64_t t, int) {
    last = p;
    total = t;
  };
  TSearchWalk walk(FreezeCriteria(in), FreezeScope(tree, true), {}, host);
  walk.Run();
  // 2 disks, 4 folders (the archive among them), 36 files and 2 archive members.
  EXPECT_EQ(walk.Total(), 2 + 4 + 36 + 2);
  EXPECT_EQ(last, total);
}

// Sections are looked at a few folders ahead of the one whose hits are taken. Hits still
// come in tree order, and a cancel leaves loaded only the chains whose hits were taken.
TEST(SearchAhead, HitsComeInTreeOrderAndACancelLoadsNothingAhead) {
  testsupport::FakeUi ui;
  QTemporaryDir dir;
  {
    DBTree build;
    testsupport::CatalogBuilder b(build, "Many");
    DBNode* disk = b.disk("Disk");
    for (int i = 0; i < 40; ++i) {
      DBNode* folder = b.folder(disk, QByteArray::number(100 + i));
      b.file(folder, "other.dat", 1);
      DBNode* deeper = b.folder(folder, "deeper");
      b.file(deeper, "hit" + QByteArray::number(100 + i) + ".txt", i);
      b.file(deeper, "more.dat", 2);
    }
    TWriteStream out(dir.filePath("many.ctf"));
    WriteCatalog(b.catalog(), out);
    out.close();
  }
  for (const int cancelAfter : {0, 5}) {
    DBTree tree;
    DBNode* catalog = ReadCatalogFile(tree, dir.filePath("many.ctf"));
    TDirectHost host;
    TSearchInput in;
    in.byName = true;
    in.nameText = "HIT";
    in.forFolders = false;
    TSearchWalk walk(FreezeCriteria(in), FreezeScope(tree, true), {}, host);
    QStringList hits;
    host.OnHits = [&](std::vector<TItemHeader*> batch) {
      for (TItemHeader* rec : batch) hits << FoundCellText(rec, fcName);
      if (cancelAfter > 0 && hits.size() >= cancelAfter) walk.Cancel();
    };
    walk.Run();
    // Hits reach the host in batches: a cancel takes effect after the batch.
    EXPECT_EQ(hits.size() < 40, cancelAfter > 0);
    EXPECT_GE(hits.size(), cancelAfter);
    QStringList expected;
    for (int i = 0; i < hits.size(); ++i) expected << QString("hit%1.txt").arg(100 + i);
    EXPECT_EQ(hits, expected) << cancelAfter;
    int loaded = 0;
    for (DBNode* folder : catalog->children().front()->children())
      for (DBNode* deeper : folder->children()) loaded += AsFolder(deeper->Data)->FilesInMemory;
    EXPECT_EQ(loaded, hits.size()) << cancelAfter;
  }
}
