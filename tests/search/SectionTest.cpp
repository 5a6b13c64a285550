// Chains not loaded are matched on their bytes in the catalog file, and only chains with
// hits are made into records: the hits must be those of matching the records.
#include "SearchFixture.h"
#include "catalogfile/CatalogFormat.h"
#include "util/DateTime.h"

using namespace search;
using searchtest::SearchTest;

namespace {

// Every kind of value a condition looks at, in a file entry of a wide and of a narrow
// disk, a folder and an archive.
QString VariedCatalog(const QTemporaryDir& dir) {
  DBTree build;
  testsupport::CatalogBuilder b(build, "Varied");
  // Gives category number 3 a name in the catalog, for the entries below that carry it.
  b.rec()->Categories.push_back({"Music", 3});
  const QDateTime noon(QDate(2023, 12, 31), QTime(12, 0));
  // Both disks get the same entries, so each condition is tried on both layouts of a file entry.
  for (const bool wide : {false, true}) {
    DBNode* disk = b.disk(wide ? "Wide" : "Narrow");
    AsDisk(disk->Data)->Wide = wide;
    DBNode* folder = b.folder(disk, "mixed");
    DBNode* zip = b.archive(folder, "pack.zip", 77);
    // A member inside an archive that itself sits in a folder, so the walk has to go down two
    // levels below the disk to find it.
    b.file(zip, "Inner.TXT", 5);
    struct Entry {
      DBNode* holder;
      QByteArray name;
      int64_t size;
      QByteArray description;
      uint8_t attributes, category;
      // Days from noon on 31 December 2023, chosen to fall on both sides of the year ends: -1 is
      // 30 December, 1 is 1 January 2024 and 400 is 3 February 2025.
      int days;
    } entries[] = {
        {disk, "README", 10, {}, 0x21, 0, 0},
        {folder, "Report.txt", 4096, "Quarterly figures", 0x01, 3, -1},
        {folder, "report.TXT.bak", 5000000000, {}, 0x02, 0x23, 1},
        {folder,
         "\xC3\x9C"
         "bersicht.pdf",
         100,
         "\xC3\xBC"
         "ber",
         0x20, 0x40, 40},
        {folder, "caf\xE9.doc", 0, {}, 0x04, 0, 400},
        {folder, "dotless", 1, "x", 0, 3, 0},
    };
    for (const Entry& e : entries) {
      TFileEntryRec* rec = b.file(e.holder, e.name, e.size, e.description);
      rec->Attributes = e.attributes;
      // 0x23 is category 3 together with flag 0x20, and 0x40 is a flag without a category.
      rec->Category = e.category;
      rec->WriteTime = util::PackDosDateTime(noon.addDays(e.days));
      // Entries with days 0 get no creation date, so a condition on it also meets unknown values.
      rec->CreationTime = e.days == 0 ? 0 : rec->WriteTime;
    }
  }
  const QString path = dir.filePath("varied.ctf");
  TWriteStream out(path);
  WriteCatalog(b.catalog(), out);
  // The stream is closed before the path is handed out, as the caller opens the file for reading.
  out.close();
  return path;
}

// Location and name of every hit, in the order the walk reported them.
QStringList Hits(DBTree& tree, const std::function<TSearchCriteria(const TCatalogRec*)>& criteria) {
  TDirectHost host;
  QStringList hits;
  host.OnHits = [&](std::vector<TItemHeader*> batch) {
    // The records are turned into text at once, because the two trees compared later hold
    // different records for the same items.
    for (TItemHeader* rec : batch)
      hits << FoundCellText(rec, fcMediaName) + FoundCellText(rec, fcLocation) + '|' +
                  FoundCellText(rec, fcName);
  };
  // Category marks are keyed by the catalog record, and each tree has its own. The criteria are
  // therefore built here, from the tree about to be searched.
  const TCatalogRec* cat = AsCatalog(tree.roots().front()->Data);
  TSearchWalk walk(criteria(cat), FreezeScope(tree, true), {}, host);
  walk.Run();
  return hits;
}

}  // namespace

TEST(SectionSearch, LookingAtTheFileFindsWhatTheRecordsGive) {
  testsupport::FakeUi ui;
  QTemporaryDir dir;
  const QString path = VariedCatalog(dir);
  // Wraps a setter into the shape of the table; these criteria do not depend on the catalog, so
  // its record is ignored.
  auto input = [](auto set) {
    return [set](const TCatalogRec*) {
      TSearchInput in;
      set(in);
      return FreezeCriteria(in);
    };
  };
  const std::vector<std::function<TSearchCriteria(const TCatalogRec*)>> cases = {
      input([](TSearchInput& in) { in.byName = true, in.nameText = "report"; }),
      input([](TSearchInput& in) { in.byName = true, in.nameText = "Report", in.nameCase = true; }),
      input([](TSearchInput& in) {
        // "üBER" in UTF-8 has to find the name starting with "Über", so folding beyond ASCII must
        // work on the file's bytes as well.
        in.byName = true, in.nameText =
                              "\xC3\xBC"
                              "BER";
      }),
      input(
          [](TSearchInput& in) { in.byName = true, in.nameMode = nmMask, in.nameText = "*.txt"; }),
      input([](TSearchInput& in) { in.byName = true, in.nameMode = nmMask, in.nameText = "*."; }),
      input([](TSearchInput& in) {
        // The text is UTF-8 but the stored name has the single byte E9, so the two agree only
        // after the name is decoded.
        in.byName = true, in.nameMode = nmExact, in.nameText = "caf\xC3\xA9.doc";
      }),
      input([](TSearchInput& in) { in.byName = true, in.attrReadOnly = tsSet; }),
      input([](TSearchInput& in) { in.byName = true, in.nameText = "r", in.attrHidden = tsClear; }),
      input([](TSearchInput& in) { in.byDesc = true, in.descText = "FIGURES"; }),
      input([](TSearchInput& in) { in.byDesc = true, in.descMode = dmNone; }),
      input([](TSearchInput& in) {
        // 4 GB is 4294967296 bytes, beyond 32 bits; the entry of 5000000000 bytes lies above it.
        in.bySize = true, in.sizeMode = smLarger, in.size1 = {"4", suGB};
      }),
      input([](TSearchInput& in) {
        in.byDate = true, in.dateField = dfModified, in.dateMode = rmAfter,
        in.date1 = QDate(2023, 12, 31);
      }),
      input([](TSearchInput& in) {
        // Leaves out the entry created on 3 February 2025 and those without a creation date.
        in.byDate = true, in.dateField = dfCreated, in.dateMode = rmBefore,
        in.date1 = QDate(2025, 1, 1);
      }),
      input([](TSearchInput& in) {
        // No name contains "zzz", so every hit comes from the size condition through matchAny.
        in.byName = true, in.nameText = "zzz", in.bySize = true, in.sizeMode = smSmaller,
        in.size1 = {"2"}, in.matchAny = true;
      }),
      [](const TCatalogRec* cat) {
        TCategoryFilter f;
        f.marks.insert(cat, {1u << 3, 0x40});
        TSearchInput in;
        in.byCategory = true;
        return FreezeCriteria(in, f);
      },
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    // One tree is searched as opened, the other after all its folders and chains were read. Fresh
    // trees for each case keep records made by an earlier walk from hiding the reading of the
    // file.
    DBTree looked, loaded;
    ReadCatalogFile(looked, path);
    for (DBNode* d : ReadCatalogFile(loaded, path)->children()) EnsureSubfolders(d, true, true);
    const QStringList hits = Hits(looked, cases[i]);
    EXPECT_EQ(hits, Hits(loaded, cases[i])) << "case " << i;
    // Two empty lists would be equal too, so each case must also find something.
    EXPECT_FALSE(hits.isEmpty()) << "case " << i;
  }
  EXPECT_TRUE(ui.messages().empty());
}

// A section whose tenth entry is damaged: the search says so as loading the chain does,
// once, and still finds the nine entries before the damage.
TEST_F(SearchTest, ADamagedSectionIsReportedAndItsWholeEntriesSearched) {
  DBNode* beta = Disk("Beta");
  DBNode* docs = Child(beta, "docs");
  // Entries "reportNN.txt" without description: 1 + 12 + 18 + 2 bytes each.
  const int64_t tenthDesc = AsDisk(beta->Data)->FileOffset + AsFolder(docs->Data)->FilesOffset +
                            9 * 33 + 1 + 12 + catalogformat::kEntryGroupNarrow;
  // The fixture has already opened the catalog, but the chain of docs is still unread, so the
  // change is seen when the search gets there.
  QFile file(dir.filePath("shelf.ctf"));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  file.seek(tenthDesc);
  // The tenth entry now claims a description of 65535 bytes, far more than the 30 * 33 = 990 bytes
  // of the whole section.
  file.write("\xFF\xFF", 2);
  file.close();

  TSearchInput in = Name("report");
  // The folder "reports" would match as well and spoil the count.
  in.forFolders = false;
  // Two are the report.txt files of Alpha, at its root and in pack.zip; nine are report00.txt to
  // report08.txt.
  EXPECT_EQ(Search(in), 2 + 9);
  EXPECT_TRUE(ui.messages().empty()) << "the search's caller tells it";
  ASSERT_EQ(lastUnreadable.size(), 1);
  EXPECT_TRUE(lastUnreadable[0].contains("\"\\docs\"")) << lastUnreadable[0].toStdString();
  EXPECT_TRUE(TakeReadProblems(tree).isEmpty()) << "told by the search, not again by the window";
  EXPECT_EQ(Names().last(), "report08.txt");
  // The chain had hits, so it was made into records in spite of the damage.
  EXPECT_TRUE(AsFolder(docs->Data)->FilesInMemory);
}

// A damaged files section deep in a subtree none of which is read yet: the subtree is
// looked at in the file, and the damage is told as reading the folder would tell it,
// whatever the criteria, and what lies before it is still searched.
TEST(SectionSearch, ADamagedSectionInALookedAtSubtreeIsReported) {
  testsupport::FakeUi ui;
  QTemporaryDir dir;
  const QString path = dir.filePath("deep.ctf");
  testsupport::WriteDamagedDeepSection(path);
  struct Case {
    const char* name;
    std::function<void(TSearchInput&)> set;
    bool finds;
  } cases[] = {
      {"a name", [](TSearchInput& in) { in.byName = true, in.nameText = "entry"; }, true},
      {"no hit", [](TSearchInput& in) { in.byName = true, in.nameText = "nothing_like_it"; }, false},
      {"a description", [](TSearchInput& in) { in.byDesc = true, in.descText = "described"; }, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DBTree tree;
    // Read anew for each case, so that nothing loaded by the walk before is left.
    DBNode* disk = ReadCatalogFile(tree, path)->child(0);
    // Reads one level, enough for the node "outer" to exist while everything below it stays in the
    // file.
    EnsureSubfolders(disk, false, false);
    // Without this the walk could take the route through records and the test would pass without
    // trying the other.
    ASSERT_TRUE(SubtreeSection(testsupport::ChildNamed(disk, "outer")).file)
        << "outer's subtree is looked at in the file";
    TSearchInput in;
    in.forFolders = false;
    k.set(in);
    TDirectHost host;
    int hits = 0;
    host.OnHits = [&](std::vector<TItemHeader*> batch) { hits += int(batch.size()); };
    TSearchWalk walk(FreezeCriteria(in), FreezeScope(tree, true), {}, host);
    walk.Run();
    // Holds for the case without hits too: the damage is noticed while looking, not while making
    // records of hits.
    ASSERT_EQ(walk.Unreadable().size(), 1);
    EXPECT_TRUE(walk.Unreadable()[0].contains("\\outer\\mid\\inner")) << walk.Unreadable()[0].toStdString();
    EXPECT_TRUE(TakeReadProblems(tree).isEmpty()) << "told by the search, not again by the window";
    if (k.finds) EXPECT_GT(hits, 5) << "the sound folder's and the entries before the damage";
    else EXPECT_EQ(hits, 0);
  }
  EXPECT_TRUE(ui.messages().empty());
}
