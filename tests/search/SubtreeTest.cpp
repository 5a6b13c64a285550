// Sub-folders of which nothing is read yet are looked at in the catalog file: the hits
// must be those of reading every level as records, in the same order, and records are
// made only for the levels on the way to folders with hits.
#include <QFile>

#include "SearchFixture.h"

using namespace search;

namespace {

// Three levels of folders below each of three top folders, files in every folder (some
// described, of sizes by position), an archive with a folder of members, an empty folder
// and a folder without files.
QString DeepCatalog(const QTemporaryDir& dir) {
  DBTree build;
  testsupport::CatalogBuilder b(build, "Deep");
  DBNode* disk = b.disk("Disk");
  int n = 0;
  auto files = [&](DBNode* holder, int count) {
    for (int i = 0; i < count; ++i, ++n)
      b.file(holder, "f" + QByteArray::number(n % 7) + (n % 2 ? ".txt" : ".dat"), 100 + n,
             n % 5 == 0 ? "memo " + QByteArray::number(n) : QByteArray());
  };
  files(disk, 2);
  for (int t = 0; t < 3; ++t) {
    DBNode* top = b.folder(disk, "top" + QByteArray::number(t));
    files(top, 3);
    for (int s = 0; s < 3; ++s) {
      DBNode* sub = b.folder(top, "sub" + QByteArray::number(s), s == 1 ? "blue folder" : "");
      files(sub, s == 2 ? 0 : 4);
      for (int l = 0; l < 2; ++l) files(b.folder(sub, "leaf" + QByteArray::number(l)), 3);
    }
  }
  DBNode* zip = b.archive(testsupport::ChildNamed(testsupport::ChildNamed(disk, "top1"), "sub0"),
                          "pack.zip", 500);
  b.file(zip, "inner.txt", 7);
  files(b.folder(zip, "docs"), 2);
  const QString path = dir.filePath("deep.ctf");
  TWriteStream out(path);
  WriteCatalog(b.catalog(), out);
  out.close();
  return path;
}

// Location and name of every hit, in the order the walk reported them.
QStringList Hits(DBTree& tree, const TSearchInput& in) {
  TDirectHost host;
  QStringList hits;
  host.OnHits = [&](std::vector<TItemHeader*> batch) {
    for (TItemHeader* rec : batch)
      hits << FoundCellText(rec, fcLocation) + '|' + FoundCellText(rec, fcName);
  };
  TSearchWalk walk(FreezeCriteria(in), FreezeScope(tree, true), {}, host);
  walk.Run();
  return hits;
}

// Every level read as records, as the walk read them one by one, chains left in the file.
void ReadAllLevels(DBNode* node) {
  EnsureSubfolders(node, false, false);
  for (DBNode* child : node->children()) ReadAllLevels(child);
}

int Nodes(DBNode* node) {
  int n = 1;
  for (DBNode* child : node->children()) n += Nodes(child);
  return n;
}

TSearchInput Input(const std::function<void(TSearchInput&)>& set) {
  TSearchInput in;
  set(in);
  return in;
}

}  // namespace

TEST(SubtreeSearch, LookingAtUnreadFoldersFindsWhatReadingEveryLevelGives) {
  testsupport::FakeUi ui;
  QTemporaryDir dir;
  const QString path = DeepCatalog(dir);
  const std::vector<TSearchInput> cases = {
      Input([](TSearchInput& in) { in.byName = true, in.nameText = "f3"; }),
      Input([](TSearchInput& in) { in.byName = true, in.nameText = "LEAF"; }),
      Input([](TSearchInput& in) { in.byName = true, in.nameText = "f", in.forFolders = false; }),
      Input([](TSearchInput& in) { in.byName = true, in.nameText = "inner"; }),
      Input([](TSearchInput& in) {
        in.byName = true, in.nameText = "f", in.skipArchiveMembers = true;
      }),
      Input([](TSearchInput& in) { in.byName = true, in.nameMode = nmMask, in.nameText = "*.zip"; }),
      Input([](TSearchInput& in) { in.byDesc = true, in.descText = "memo 4"; }),
      Input([](TSearchInput& in) { in.byDesc = true, in.descText = "BLUE"; }),
      Input([](TSearchInput& in) { in.bySize = true, in.sizeMode = smLarger, in.size1 = {"130"}; }),
      Input([](TSearchInput& in) {
        in.byName = true, in.nameText = "sub", in.bySize = true, in.sizeMode = smSmaller,
        in.size1 = {"105"}, in.matchAny = true;
      }),
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    DBTree looked, levels;
    ReadCatalogFile(looked, path);
    for (DBNode* d : ReadCatalogFile(levels, path)->children()) ReadAllLevels(d);
    const QStringList hits = Hits(looked, cases[i]);
    EXPECT_EQ(hits, Hits(levels, cases[i])) << "case " << i;
    EXPECT_FALSE(hits.isEmpty()) << "case " << i;
  }
  EXPECT_TRUE(ui.messages().empty());
}

TEST(SubtreeSearch, RecordsAreMadeOnlyOnTheWayToHits) {
  testsupport::FakeUi ui;
  QTemporaryDir dir;
  const QString path = DeepCatalog(dir);
  DBTree tree;
  DBNode* cat = ReadCatalogFile(tree, path);
  const int opened = Nodes(cat);
  EXPECT_TRUE(Hits(tree, Input([](TSearchInput& in) { in.byName = true, in.nameText = "zzz"; })).isEmpty());
  EXPECT_EQ(Nodes(cat), opened);
  // One hit, in top2\sub1\leaf0: the levels below top2 and below sub1 are read, no other.
  const QStringList hits = Hits(tree, Input([](TSearchInput& in) {
                                  in.byName = true, in.nameMode = nmExact, in.nameText = "f2.txt";
                                  in.bySize = true, in.sizeMode = smEqual, in.size1 = {"179"};
                                }));
  ASSERT_EQ(hits.size(), 1);
  EXPECT_EQ(hits[0], "\\top2\\sub1\\leaf0|f2.txt");
  EXPECT_EQ(Nodes(cat), opened + 3 + 2);
}

// A subtree whose depth bytes skip a level is not what the looking expects: the walk
// leaves it to the level reading and finds what that gives.
TEST(SubtreeSearch, AnIrregularSubtreeIsWalkedAsRecords) {
  testsupport::FakeUi ui;
  QTemporaryDir dir;
  const QString path = DeepCatalog(dir);
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // The record of top1\sub0\leaf0 (depth 3 below the disk) claims depth 4.
    const QByteArray leaf = QByteArray("\x05\x00", 2) + "leaf0";
    int at = -1;
    for (int k = 0; k < 4; ++k) at = bytes.indexOf(leaf, at + 1);  // top0 has 3
    ASSERT_GT(at, 2);
    ASSERT_EQ(bytes[at - 1], char(3));
    f.seek(at - 1);
    f.write("\x04", 1);
  }
  const TSearchInput in = Input([](TSearchInput& in) { in.byName = true, in.nameText = "f"; });
  DBTree looked, levels;
  ReadCatalogFile(looked, path);
  for (DBNode* d : ReadCatalogFile(levels, path)->children()) ReadAllLevels(d);
  EXPECT_EQ(Hits(looked, in), Hits(levels, in));
}
