// The duplicate search: what is collected, how items are grouped (by exactly the checked
// criteria), the order of the groups, appending, and Cancel in both phases.
#include <gtest/gtest.h>

#include "search/DuplicateWalk.h"
#include "search/FoundList.h"
#include "support/CatalogBuilder.h"
#include "support/FakeUi.h"
#include "util/Abort.h"

using namespace search;

namespace {

class DuplicateTest : public ::testing::Test {
 protected:
  // The two disks get different serial numbers, so they do not turn up as duplicates of each other
  // in tests about files.
  DuplicateTest() : b(tree, "Shelf") {
    one = Disk("One", 1);
    two = Disk("Two", 2);
  }
  // The list is emptied while the tree and its items still exist, because a listed item carries
  // its row in ListSlot.
  ~DuplicateTest() override { list.list.Clear(); }

  // Disks of distinct identities unless a test makes them equal.
  DBNode* Disk(const QByteArray& name, uint32_t serial) {
    DBNode* d = b.disk(name);
    AsDisk(d->Data)->SerialNumber = serial;
    return d;
  }
  TDiskRec* DiskRec(DBNode* d) { return AsDisk(d->Data); }

  // Archives are not searched unless a test switches that on; the rest of the filter keeps its
  // defaults.
  static TDuplicateCriteria Keys(bool name, bool size, bool date = false, bool attr = false) {
    TDuplicateCriteria c;
    c.Keys = {name, size, date, attr};
    c.Filter.InsideArchives = false;
    return c;
  }

  // Runs the search; returns the groups as names ("disk:name"), appending the hits to the
  // duplicate list.
  std::vector<QStringList> Run(const TDuplicateCriteria& c,
                               const std::function<void(TDuplicateWalk&, bool collecting)>& phase = {}) {
    TDirectHost host;
    // The walk is told which items the list holds already, so that it does not report them again.
    // Tests that search twice for the same items therefore clear the list in between.
    TDuplicateWalk walk(c, FreezeScope(tree, true), ListedItems(list), host);
    std::vector<QStringList> groups;
    walk.OnGroup = [&](const std::vector<TItemHeader*>& members) {
      QStringList g;
      for (TItemHeader* rec : members) g << Label(rec);
      groups.push_back(g);
    };
    // Groups and hits arrive on separate ways: OnGroup fills the result of this function, OnHits
    // the list. A cancelled search can thus be judged by the list alone.
    host.OnHits = [&](std::vector<TItemHeader*> hits) { AppendHits(list, hits); };
    host.OnPhase = [&](bool collecting) {
      if (phase) phase(walk, collecting);
    };
    walk.Run();
    // The walk ends with this function, so its outcome is kept in the fixture for the checks.
    cancelled = walk.Cancelled();
    found = walk.FoundCount();
    return groups;
  }
  static QString Label(TItemHeader* rec) {
    if (AsDisk(rec)) return "disk " + FoundCellText(rec, fcName);
    // The label names the disk and not the folder, so a.txt in the folder sub of Two reads
    // "Two:a.txt".
    DBNode* disk = ItemDiskNode(rec);
    return QString::fromUtf8(disk->Text) + ":" + FoundCellText(rec, fcName);
  }

  testsupport::FakeUi ui;
  DBTree tree;
  testsupport::CatalogBuilder b;
  DBNode *one, *two;
  TFoundListState list{ilDuplicates};
  bool cancelled = false;
  int found = 0;
};

using Groups = std::vector<QStringList>;

}  // namespace

TEST_F(DuplicateTest, EqualFilesOnTwoDisksAndTheDateCriterion) {
  TFileEntryRec* a1 = b.file(one, "a.txt", 10);
  TFileEntryRec* a2 = b.file(b.folder(two, "sub"), "a.txt", 10);
  b.file(two, "b.txt", 10);
  EXPECT_EQ(Run(Keys(true, true)), Groups({{"One:a.txt", "Two:a.txt"}}));
  EXPECT_EQ(list.count(), 2);
  // Each hit knows its row in the list, counted from 0 in the order of the group.
  EXPECT_EQ(+(a1->ListSlot[ilDuplicates]), 0);
  EXPECT_EQ(+(a2->ListSlot[ilDuplicates]), 1);

  list.list.Clear();
  // Name and size still agree, so the changed time alone must split the pair once the date is
  // checked.
  a2->WriteTime = a1->WriteTime + 2;
  EXPECT_EQ(Run(Keys(true, true, true)), Groups{});
  EXPECT_EQ(found, 0);
  EXPECT_FALSE(cancelled);
  a2->WriteTime = a1->WriteTime;
  EXPECT_EQ(Run(Keys(true, true, true)).size(), 1u);
}

TEST_F(DuplicateTest, GroupsByExactlyTheCheckedCriteria) {
  // Sizes and attributes overlap on purpose: three files have 100 bytes, the two readme.txt share
  // attribute 1, the other two share 0. Checking size and attributes leaves zz.dat and notes.txt,
  // since the readme.txt of 100 bytes has another attribute.
  b.file(one, "readme.txt", 100)->Attributes = 1;
  b.file(two, "readme.txt", 200)->Attributes = 1;
  b.file(two, "notes.txt", 100)->Attributes = 0;
  b.file(one, "zz.dat", 100)->Attributes = 0;
  struct Case {
    TDuplicateCriteria c;
    Groups groups;
  } cases[] = {
      // Same names of different sizes: the user asked for names only.
      {Keys(true, false), {{"One:readme.txt", "Two:readme.txt"}}},
      {Keys(true, true), {}},
      // Size alone compares names of any first letter.
      {Keys(false, true), {{"One:readme.txt", "One:zz.dat", "Two:notes.txt"}}},
      {Keys(false, true, false, true), {{"One:zz.dat", "Two:notes.txt"}}},
      // Listed by the first member's name: readme before zz.
      {Keys(false, false, false, true), {{"One:readme.txt", "Two:readme.txt"}, {"One:zz.dat", "Two:notes.txt"}}},
  };
  for (const Case& k : cases) {
    list.list.Clear();
    EXPECT_EQ(Run(k.c), k.groups);
  }
}

TEST_F(DuplicateTest, NamesCompareWithoutRegardToCase) {
  b.file(one, "Apple.txt", 5);
  b.file(two, "apple.TXT", 5);
  b.file(one, "Zeta", 7);
  b.file(two, "zeta", 7);
  b.file(one, "Ärger", 9);
  b.file(two, "ärger", 9);
  // Unicode's full folding: the Kelvin sign is k, ß is ss, the long s is s.
  b.file(one, "\u212Aelvin", 11);
  b.file(two, "kelvin", 11);
  b.file(one, "STRASSE", 12);
  b.file(two, "stra\u00DFe", 12);
  b.file(one, "\u017Fun", 13);
  b.file(two, "SUN", 13);
  // (Groups are listed by the first letter of their first name as it is written.)
  EXPECT_EQ(Run(Keys(true, true)), Groups({{"One:Apple.txt", "Two:apple.TXT"},
                                           {"One:STRASSE", "Two:stra\u00DFe"},
                                           {"One:Zeta", "Two:zeta"},
                                           {"One:Ärger", "Two:ärger"},
                                           {"One:\u212Aelvin", "Two:kelvin"},
                                           {"One:\u017Fun", "Two:SUN"}}));
}

TEST_F(DuplicateTest, GroupsFormAgainstTheirFirstMemberInCollectionOrder) {
  // A, B, C of one size: A and C by name, B alone.
  b.file(one, "doc.txt", 50);
  // dog.txt and dot.txt agree with doc.txt in size and in their first two letters. That must not
  // draw them into its group, and a file without a partner is not listed.
  b.file(one, "dog.txt", 50);
  b.file(two, "doc.txt", 50);
  b.file(two, "dot.txt", 50);
  EXPECT_EQ(Run(Keys(true, true)), Groups({{"One:doc.txt", "Two:doc.txt"}}));
  EXPECT_EQ(list.count(), 2);
}

TEST_F(DuplicateTest, GroupsAreListedByBucketThenKindThenSize) {
  b.file(one, "b2", 20);
  b.file(two, "b2", 20);
  b.file(one, "b1", 10);
  b.file(two, "b1", 10);
  b.folder(one, "b3");
  b.folder(two, "b3");
  b.file(one, "_x", 1);
  b.file(two, "_x", 1);
  b.file(one, "7up", 1);
  b.file(two, "7up", 1);
  b.file(one, "a9", 99);
  b.file(two, "A9", 99);
  TDuplicateCriteria c = Keys(true, true);
  c.Filter.ForDisks = false;
  const Groups groups = Run(c);
  QStringList firsts;
  for (const QStringList& g : groups) firsts << g.first();
  // The bucket outranks the size, so a9 with 99 bytes comes first. Under B the folder b3 stands
  // before the files, then b1 with 10 bytes before b2 with 20. Digits follow the letters, and
  // other characters come last.
  EXPECT_EQ(firsts, QStringList({"One:a9", "One:b3", "One:b1", "One:b2", "One:7up", "One:_x"}));
}

TEST_F(DuplicateTest, DisksAreDuplicatesByTheirIdentityAsMedia) {
  b.file(one, "x", 1);
  TDiskRec* d1 = DiskRec(one);
  // The copy has the serial number 1 of disk One, and its different name must not matter although
  // names are checked.
  DBNode* copy = Disk("Archive copy", 1);  // another first letter: still compared
  DBNode* zip = Disk("Zip", 7);
  DBNode* removable = Disk("Removable", 7);
  // Zip, Removable and Jaz share the serial number 7, so the kind of medium decides: 13 goes with
  // 14, but 15 stays out of the group.
  DBNode* jaz = Disk("Jaz", 7);
  DiskRec(zip)->MediaKind = 14;        // ZIP 100
  DiskRec(removable)->MediaKind = 13;  // removable
  DiskRec(jaz)->MediaKind = 15;        // JAZ 1GB
  // The group of One and its copy depends on equal labels, so the test makes sure that the builder
  // gave them the same one.
  ASSERT_EQ(DiskRec(copy)->VolumeLabel, d1->VolumeLabel);
  const TDuplicateCriteria c = Keys(true, false);
  EXPECT_EQ(Run(c), Groups({{"disk One", "disk Archive copy"}, {"disk Zip", "disk Removable"}}));

  list.list.Clear();
  DiskRec(copy)->VolumeLabel = "label";  // labels compare exactly
  EXPECT_EQ(Run(c), Groups({{"disk Zip", "disk Removable"}}));
}

TEST_F(DuplicateTest, ArchiveFoldersMeetFilesOnlyWhenArchivesSortAsFiles) {
  DBNode* pack = b.archive(one, "pack.zip", 900);
  b.file(pack, "inner.txt", 10);
  // A folder's total is in ten-thousandths of a byte; dividing by 10000 gives the plain file the
  // same size in bytes.
  b.file(two, "pack.zip", AsFolder(pack->Data)->TotalSize / 10000);
  b.file(two, "inner.txt", 10);
  TDuplicateCriteria c = Keys(true, true);
  c.ArchivesAsFiles = true;
  EXPECT_EQ(Run(c), Groups({{"One:pack.zip", "Two:pack.zip"}}));
  list.list.Clear();
  c.ArchivesAsFiles = false;
  // As a folder, pack.zip no longer meets the file of that name. The two inner.txt do not meet
  // either, because one of them lies inside the archive.
  EXPECT_EQ(Run(c), Groups{});
  // Members of archives are candidates once they are searched.
  c.Filter.InsideArchives = true;
  EXPECT_EQ(Run(c), Groups({{"One:inner.txt", "Two:inner.txt"}}));
}

TEST_F(DuplicateTest, TheNameFilterAndTheKindsLimitTheCandidates) {
  b.file(one, "song.mp3", 3);
  b.file(two, "song.mp3", 3);
  b.file(one, "song.txt", 3);
  b.file(two, "song.txt", 3);
  b.folder(one, "songs");
  b.folder(two, "songs");
  TDuplicateCriteria c = Keys(true, true);
  c.Filter.ByName = true;
  c.Filter.NameMode = nmMask;
  // The mask is in capitals and still finds song.mp3. The two song.txt and the folders named songs
  // are equal pairs as well, so the filter alone keeps them out.
  c.Filter.NamePattern = "*.MP3";
  EXPECT_EQ(Run(c), Groups({{"One:song.mp3", "Two:song.mp3"}}));
  list.list.Clear();
  c.Filter.ByName = false;
  c.Filter.ForFiles = false;
  EXPECT_EQ(Run(c), Groups({{"One:songs", "Two:songs"}}));
}

TEST_F(DuplicateTest, ASecondSearchAppendsOnlyItemsNotListed) {
  b.file(one, "a", 1);
  b.file(two, "a", 1);
  b.file(one, "b", 2);
  b.file(two, "b", 2);
  EXPECT_EQ(Run(Keys(true, true)).size(), 2u);
  // The four items found before are still in the list, so there is nothing to add.
  EXPECT_EQ(Run(Keys(true, true)), Groups{});
  EXPECT_EQ(list.count(), 4);
  // Rows 0 and 1 are the pair of "a". It can be found again, while the pair of "b" is still
  // listed, which makes 4 rows once more.
  RemoveFoundRows(list, {0, 1}, 0);
  EXPECT_EQ(Run(Keys(true, true)), Groups({{"One:a", "Two:a"}}));
  EXPECT_EQ(list.count(), 4);
}

TEST_F(DuplicateTest, CancelInEitherPhaseListsNothing) {
  for (int i = 0; i < 20000; ++i) {
    // Each of the 5000 names occurs four times, and two of the four agree in size: f0 has the
    // sizes 0, 2, 1 and 0. So there is plenty to list when nobody cancels.
    const QByteArray name = "f" + QByteArray::number(i % 5000);
    b.file(i % 2 ? one : two, name, i % 3);
  }
  for (bool inCollecting : {true, false}) {
    list.list.Clear();
    Run(Keys(true, true), [&](TDuplicateWalk& w, bool collecting) {
      // The cancel comes from within the search as the chosen phase is announced, so the phase has
      // to notice it by itself.
      if (collecting == inCollecting) w.Cancel();
    });
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(list.count(), 0) << inCollecting;
  }
  list.list.Clear();
  Run(Keys(true, true));
  EXPECT_FALSE(cancelled);
  // The same search without a cancel does find groups, so the empty lists above were the work of
  // the cancel.
  EXPECT_GT(list.count(), 0);
}

TEST(DuplicateGrouping, CancelDuringTheSortThrows) {
  std::vector<TDupCandidate> items(100000);
  for (uint32_t i = 0; i < items.size(); ++i) {
    items[i].order = i;
    // 7919 has no common factor with 1000, so the 100000 items spread evenly: each of the 1000
    // sizes occurs 100 times, which makes the 1000 groups expected below.
    items[i].size = (i * 7919) % 1000;
  }
  // The flag is set before the call, so the grouping must look at it while it works.
  std::atomic<bool> cancelled{true};
  EXPECT_THROW(GroupDuplicates(items, {}, TDupKeys{false, true}, cancelled), EAbort);
  cancelled = false;
  EXPECT_EQ(GroupDuplicates(items, {}, TDupKeys{false, true}, cancelled).size(), 1000u);
}

// Letters A to Z give 0 to 25 whatever their case, digits share 26, and the rest goes to 27. That
// includes the empty name and Ä, which is not treated as an A.
TEST(DuplicateGrouping, NameBuckets) {
  struct {
    const char* name;
    int bucket;
  } cases[] = {{"apple", 0}, {"Apple", 0}, {"zeta", 25}, {"Zeta", 25}, {"0x", 26},
               {"9", 26},    {"_a", 27},    {"\xC3\x84rger", 27}, {"", 27}};
  for (const auto& c : cases) EXPECT_EQ(NameBucket(c.name), c.bucket) << c.name;
}

TEST(DuplicateGrouping, StatusTexts) {
  // While items are collected the total of 500 is not shown; it appears in the second phase, and
  // in a search that is not for duplicates.
  EXPECT_EQ(SearchProgressText(true, true, 500, 42), "Collecting all items: 42");
  EXPECT_EQ(SearchProgressText(true, false, 500, 42), "Duplicates: 42 of 500");
  EXPECT_EQ(SearchProgressText(false, false, 500, 42), "Checked 500 items, found 42...");
}

// Candidates meet by the hash of their names; names that differ are told apart from the
// records wherever their hashes are equal, and each group keeps collection order.
TEST(DuplicateGrouping, NamesOfEqualHashAreComparedWhole) {
  const char* const names[] = {"alpha.txt", "BETA.txt", "Alpha.TXT", "beta.txt", "gamma.txt", "ALPHA.txt"};
  std::vector<TFileEntryRec*> recs;
  std::vector<TDupCandidate> items;
  for (uint32_t i = 0; i < std::size(names); ++i) {
    recs.push_back(NewFileEntry(names[i]));
    TDupCandidate c;
    c.rec = recs.back();
    c.nameHash = 42;  // every name collides
    c.size = 10;
    c.order = i;
    c.kindClass = 2;
    items.push_back(c);
  }
  std::atomic<bool> cancelled{false};
  const auto groups = GroupDuplicates(items, {}, TDupKeys{true, true}, cancelled);
  const std::vector<std::vector<TItemHeader*>> expected = {{recs[0], recs[2], recs[5]},
                                                           {recs[1], recs[3]}};
  EXPECT_EQ(groups, expected);
  EXPECT_EQ(NameHash("Alpha.TXT"), NameHash("alpha.txt"));
  EXPECT_NE(NameHash("alpha.txt"), NameHash("beta.txt"));
  for (TFileEntryRec* rec : recs) std::free(rec);
}
