// Moving and copying disks between catalogs: names, completeness, list entries, saving and
// reopening, and failures that must leave the source as it was.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "catalogfile/CatalogDump.h"
#include "catalogfile/CatalogReader.h"
#include "catalogfile/CatalogWriter.h"
#include "diskmgmt/CatalogManager.h"
#include "support/CatalogBuilder.h"
#include "support/FakeUi.h"
#include "util/StreamErrors.h"

using browse::TDiskTransfer;
using browse::TransferDisk;

namespace {

// The dump arrives in pieces through the callback and is parsed after the last one. Comparing the
// parsed objects makes the tests independent of the JSON layout.
QJsonObject DumpOf(DBNode* cat) {
  std::string json;
  DumpCatalogJson(cat, [&](const char* p, size_t n) { json.append(p, n); });
  return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
}

// Gives an empty object when the catalog has no disk of that name.
QJsonObject DiskDump(DBNode* cat, const QString& name) {
  for (const QJsonValue& d : DumpOf(cat)["disks"].toArray())
    if (d["name"].toString() == name) return d.toObject();
  return {};
}

std::vector<QByteArray> DiskNames(DBNode* cat) {
  std::vector<QByteArray> names;
  for (DBNode* d : cat->children()) names.push_back(d->Text);
  return names;
}

// Looks among the children now in memory, so a folder whose level has not been read yet also gives
// null.
DBNode* Child(DBNode* n, const QByteArray& text) {
  for (DBNode* c : n->children())
    if (c->Text == text) return c;
  return nullptr;
}

class TransferTest : public ::testing::Test {
 protected:
  // The item lists are reached through a global function and outlive the trees of a test. Entries
  // left in them would be counted by the next test.
  void TearDown() override {
    for (int k = 0; k < 3; ++k) ItemList(static_cast<TItemListId>(k)).Clear();
  }
  QString path(const char* name) const { return dir.filePath(name); }

  // A disk three folder levels deep with described files, an archive and categories.
  static void FillDisk(testsupport::CatalogBuilder& b, DBNode* d) {
    // The description spans two lines, so a CR LF pair has to survive saving and copying.
    b.file(d, "root.txt", 100, "Root\r\nfile");
    DBNode* music = b.folder(d, "Music", "Tunes");
    b.file(music, "a.mp3", 3000);
    DBNode* jazz = b.folder(music, "Jazz");
    // Categories are set on a folder and on a file, so a transfer that lost either would show up
    // in the dump.
    AsFolder(jazz->Data)->Category = 0x23;
    b.file(jazz, "take5.mp3", 4000, "Brubeck")->Category = 0x41;
    // Live lies at the third level, Music, Jazz, Live. It is far below what an opened catalog
    // holds in memory, and its file is reached only if a transfer reads all levels.
    b.file(b.folder(jazz, "Live"), "deep.flac", 70000);
    b.file(b.archive(d, "pack.zip", 900), "inner.txt", 10);
  }

  // The order matters: the stream is closed before the shadow is committed. If writing or closing
  // throws, CommitSave is not reached.
  static void Save(DBNode* cat, const QString& file) {
    TWriteStream out(file);
    TSaveShadow shadow = WriteCatalog(cat, out);
    out.close();
    CommitSave(shadow);
  }

  // "Shelf" with disk "CD" (deep) and "Other", and an empty "Box", saved and reopened,
  // so that only the disks' first folder level is in memory.
  void MakeFiles() {
    // The tree lives only as long as this function, so the tests depend on the two files and not
    // on nodes built here.
    DBTree t;
    testsupport::CatalogBuilder shelf(t, "Shelf");
    FillDisk(shelf, shelf.disk("CD", 10));
    shelf.file(shelf.disk("Other"), "x.txt", 5);
    Save(shelf.catalog(), path("shelf.ctf"));
    testsupport::CatalogBuilder box(t, "Box");
    box.disk("Kept");
    Save(box.catalog(), path("box.ctf"));
  }

  QTemporaryDir dir;
  testsupport::FakeUi ui;
};

TEST_F(TransferTest, NamesDropTheNumberThenTakeTheFirstFree) {
  DBTree tree;
  testsupport::CatalogBuilder src(tree, "Src");
  testsupport::CatalogBuilder dst(tree, "Dst");
  dst.disk("N");
  dst.disk("N (2)");
  dst.disk("Taken (2)");
  // The cases share one target and build on each other, so their order counts. "N" finds N and N
  // (2) taken and becomes N (3); "N (2)" is then cut to N and has to go on to N (4). "Taken (2)"
  // loses its number because plain Taken is free there. A (1) is not treated as such a number, and
  // "Odd (1)" stays whole.
  const struct {
    const char* disk;
    TDiskTransfer how;
    const char* result;
  } kCases[] = {{"N", TDiskTransfer::Copy, "N (3)"},
                {"Free (2)", TDiskTransfer::Move, "Free"},
                {"N (2)", TDiskTransfer::Move, "N (4)"},
                {"Taken (2)", TDiskTransfer::Copy, "Taken"},
                {"Odd (1)", TDiskTransfer::Copy, "Odd (1)"}};
  for (const auto& c : kCases) {
    DBNode* disk = src.disk(c.disk);
    EXPECT_EQ(TransferDisk(disk, dst.catalog(), c.how)->Text, c.result) << c.disk;
  }
  // A copy leaves its source; a move takes it away.
  EXPECT_EQ(DiskNames(src.catalog()),
            (std::vector<QByteArray>{"N", "Taken (2)", "Odd (1)"}));
}

TEST_F(TransferTest, CopyIsCompleteAndIndependentOfTheSourceFile) {
  MakeFiles();
  DBTree tree;
  // Taken in a tree of its own, so that dumping cannot load anything into the tree the copy is
  // made from.
  const QJsonObject before = [&] {
    DBTree t;
    return DiskDump(ReadCatalogFile(t, path("shelf.ctf")), "CD");
  }();
  DBNode* shelf = ReadCatalogFile(tree, path("shelf.ctf"));
  DBNode* box = ReadCatalogFile(tree, path("box.ctf"));
  DBNode* cd = Child(shelf, "CD");
  // Only the first level was read when the catalog opened.
  ASSERT_FALSE(AsDisk(cd->Data)->FilesInMemory);
  // Music is there, but its subfolders are not. The copy therefore has to fetch them from the
  // source file itself.
  ASSERT_EQ(Child(Child(cd, "Music"), "Jazz"), nullptr);

  DBNode* copy = TransferDisk(cd, box, TDiskTransfer::Copy);
  EXPECT_EQ(copy->Text, "CD");
  // Reading the missing levels of the source must not count as a change to it.
  EXPECT_FALSE(AsCatalog(shelf->Data)->Modified);
  EXPECT_FALSE(AsDisk(cd->Data)->Modified);
  EXPECT_TRUE(AsCatalog(box->Data)->Modified);
  DBNode* live = Child(Child(Child(copy, "Music"), "Jazz"), "Live");
  ASSERT_NE(live, nullptr);
  // Back pointers deep inside the copy must lead to the new disk and not to the one it was copied
  // from.
  EXPECT_EQ(+(AsFolder(live->Data)->DiskNode), copy);
  // The first file record of the folder must point to the copied folder node.
  EXPECT_EQ(+(live->Data->Next->Node), live);

  // The source catalog goes before the target is saved: nothing of the copy may still
  // lie in the source's file.
  DeleteItemNode(shelf);
  Save(box, path("box2.ctf"));
  DBTree again;
  DBNode* reopened = ReadCatalogFile(again, path("box2.ctf"));
  // Compares the whole disk, all levels with descriptions and categories, after a round trip
  // through a different file.
  EXPECT_EQ(DiskDump(reopened, "CD"), before);
  EXPECT_EQ(DiskNames(reopened), (std::vector<QByteArray>{"Kept", "CD"}));
  // The source file was never written.
  DBNode* source = ReadCatalogFile(again, path("shelf.ctf"));
  EXPECT_EQ(DiskDump(source, "CD"), before);
}

TEST_F(TransferTest, MovedEntriesStayListedAndBelongToTheTarget) {
  MakeFiles();
  DBTree tree;
  DBNode* shelf = ReadCatalogFile(tree, path("shelf.ctf"));
  DBNode* box = ReadCatalogFile(tree, path("box.ctf"));
  // The dump is taken before the move, because afterwards the shelf no longer has this disk.
  const QJsonObject before = DiskDump(shelf, "CD");
  DBNode* cd = Child(shelf, "CD");
  // Loads the levels below Music, without which Child() could not find Jazz.
  EnsureSubfolders(cd, true, true);
  DBNode* jazz = Child(Child(cd, "Music"), "Jazz");
  // This entry belongs to a disk that stays behind. It keeps position 0 and shows that the move
  // touches the moved disk's entries alone.
  ItemList(ilSearchResults).Add(Child(shelf, "Other")->Data);
  ItemList(ilSearchResults).Add(jazz->Data->Next);  // take5.mp3
  ItemList(ilUserList).Add(jazz->Data);
  ItemList(ilUserList).Add(cd->Data);

  DBNode* moved = TransferDisk(cd, box, TDiskTransfer::Move);
  EXPECT_EQ(DiskNames(shelf), (std::vector<QByteArray>{"Other"}));
  EXPECT_TRUE(AsCatalog(shelf->Data)->Modified);
  // Entries of the moved disk are neither dropped nor listed twice: two in each list before, two
  // after.
  ASSERT_EQ(ItemList(ilSearchResults).count(), 2);
  ASSERT_EQ(ItemList(ilUserList).count(), 2);
  TItemHeader* take5 = ItemList(ilSearchResults).at(1);
  ASSERT_NE(AsFile(take5), nullptr);
  EXPECT_EQ(AsFile(take5)->name(), "take5.mp3");
  EXPECT_EQ(ItemDiskNode(take5), moved);
  EXPECT_EQ(NodeCatalog(take5->Node), AsCatalog(box->Data));
  // The record itself stores its position in the list, and that has to agree with where the list
  // holds it.
  EXPECT_EQ(+(take5->ListSlot[ilSearchResults]), 1);
  EXPECT_EQ(ItemList(ilUserList).at(0)->Node->Text, "Jazz");
  EXPECT_EQ(ItemDiskNode(ItemList(ilUserList).at(0)), moved);
  // The entry for the disk itself now refers to the record of the node in the target.
  EXPECT_EQ(ItemList(ilUserList).at(1), +(moved->Data));

  Save(box, path("box2.ctf"));
  Save(shelf, path("shelf2.ctf"));
  DBTree again;
  // The source catalog is saved separately; the target's file must hold the complete disk by
  // itself.
  EXPECT_EQ(DiskDump(ReadCatalogFile(again, path("box2.ctf")), "CD"), before);
  EXPECT_EQ(DiskNames(ReadCatalogFile(again, path("shelf2.ctf"))),
            (std::vector<QByteArray>{"Other"}));
}

TEST_F(TransferTest, DamagedChainStopsTheMoveAndKeepsTheSource) {
  MakeFiles();
  {
    // Break the chain of the deepest folder: its first name claims 255 bytes.
    DBTree probe;
    // Used only to work out the position of the damage. The block ends before the test opens the
    // file again in a fresh tree.
    DBNode* shelf = ReadCatalogFile(probe, path("shelf.ctf"));
    DBNode* cd = Child(shelf, "CD");
    EnsureSubfolders(cd, true, false);
    DBNode* live = Child(Child(Child(cd, "Music"), "Jazz"), "Live");
    // The folder's offset counts from the start of its disk's data, so the disk's own offset in
    // the file has to be added.
    const qint64 at = AsDisk(cd->Data)->FileOffset + AsFolder(live->Data)->FilesOffset;
    // ReadWrite keeps the existing contents, so exactly one byte of the file changes.
    QFile f(path("shelf.ctf"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(at));
    ASSERT_EQ(f.write("\xff", 1), 1);
  }
  // Taken after the damage was done, as the state the later save has to reproduce.
  const QByteArray shelfBytes = [&] {
    QFile f(path("shelf.ctf"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  DBTree tree;
  DBNode* shelf = ReadCatalogFile(tree, path("shelf.ctf"));
  DBNode* box = ReadCatalogFile(tree, path("box.ctf"));
  DBNode* cd = Child(shelf, "CD");
  ItemList(ilUserList).Add(cd->Data);

  // The damaged disk comes first and a sound one second. That Other stays in place too shows that
  // the transfer ends at the first failure instead of skipping to the next disk.
  const std::vector<DBNode*> added =
      diskmgmt::TransferDisks({cd, Child(shelf, "Other")}, box, TDiskTransfer::Move);
  EXPECT_TRUE(added.empty());
  // The reader's notice is the catalog's read problem, for the window; then the refusal.
  EXPECT_EQ(TakeReadProblems(shelf).size(), 1);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].text,
            "The disk \"CD\" could not be read completely from its catalog file; it was left "
            "where it is.");
  EXPECT_EQ(ui.messages()[0].icon, ui::MsgIcon::Error);
  // The transfer stopped at the failure: nothing moved, nothing marked.
  EXPECT_EQ(DiskNames(shelf), (std::vector<QByteArray>{"CD", "Other"}));
  EXPECT_EQ(DiskNames(box), (std::vector<QByteArray>{"Kept"}));
  EXPECT_FALSE(AsCatalog(shelf->Data)->Modified);
  EXPECT_FALSE(AsCatalog(box->Data)->Modified);
  // The list entry must still be the record of the source disk, as if no move had been tried.
  EXPECT_EQ(ItemList(ilUserList).at(0), +(cd->Data));
  // The status text shown during a transfer has to be cleared on the failing path too.
  EXPECT_TRUE(ui.status.isEmpty());
  // Saved as it is, the source file keeps the disk byte for byte.
  Save(shelf, path("shelf2.ctf"));
  QFile saved(path("shelf2.ctf"));
  saved.open(QIODevice::ReadOnly);
  EXPECT_EQ(saved.readAll(), shelfBytes);
}

TEST_F(TransferTest, TransferDisksShowsItsTexts) {
  DBTree tree;
  testsupport::CatalogBuilder src(tree, "Src");
  testsupport::CatalogBuilder dst(tree, "Dst");
  DBNode* a = src.disk("A");
  DBNode* b = src.disk("B");
  QStringList diskTexts;
  // The callback gets one text per disk and finally an empty one, which lets a caller clear its
  // display.
  const auto added = diskmgmt::TransferDisks({a, b}, dst.catalog(), TDiskTransfer::Copy,
                                             [&](const QString& t) { diskTexts << t; });
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(diskTexts, (QStringList{"Copying data for disk \"A\"...",
                                    "Copying data for disk \"B\"...", ""}));
  ASSERT_FALSE(ui.callsOf("wait").empty());
  EXPECT_EQ(ui.callsOf("wait")[0].caption, "Copying disks to other catalog...");
  EXPECT_EQ(ui.callsOf("status")[0].caption, "Copying disks between catalogs, please wait");
  EXPECT_FALSE(ui.callsOf("closewait").empty());
  EXPECT_TRUE(ui.status.isEmpty());
  // A was copied before, so the target already has that name and the moved disk arrives as A (2).
  diskmgmt::TransferDisks({a}, dst.catalog(), TDiskTransfer::Move);
  EXPECT_EQ(ui.callsOf("wait").back().caption, "Moving disks to other catalog...");
  EXPECT_EQ(DiskNames(dst.catalog()), (std::vector<QByteArray>{"A", "B", "A (2)"}));
}

TEST(CatalogManagerOps, RenameKeepsAFreeNameAndDeleteMarksTheCatalog) {
  DBTree tree;
  testsupport::CatalogBuilder b(tree, "Cat");
  DBNode* one = b.disk("One");
  b.disk("Two");
  DBNode* three = b.disk("Three");
  // Cleared so that the flag checked below can only come from the operations under test.
  AsCatalog(b.catalog()->Data)->Modified = false;
  // An empty name is refused: the call returns false, and neither the name nor the catalog's flag
  // changes.
  EXPECT_FALSE(diskmgmt::RenameDisk(one, ""));
  EXPECT_EQ(one->Text, "One");
  EXPECT_FALSE(AsCatalog(b.catalog()->Data)->Modified);
  // Unlike a transfer, a rename keeps a number the user typed as long as the name is free.
  ASSERT_TRUE(diskmgmt::RenameDisk(one, "Free (2)"));
  EXPECT_EQ(one->Text, "Free (2)");
  // Two belongs to another disk, so the next free number is added instead of the rename failing.
  ASSERT_TRUE(diskmgmt::RenameDisk(one, "Two"));
  EXPECT_EQ(one->Text, "Two (2)");
  EXPECT_TRUE(AsCatalog(b.catalog()->Data)->Modified);

  // Cleared again; otherwise the mark left by the renames would hide a missing one from
  // DeleteDisks.
  AsCatalog(b.catalog()->Data)->Modified = false;
  diskmgmt::DeleteDisks({one, three});
  EXPECT_EQ(DiskNames(b.catalog()), (std::vector<QByteArray>{"Two"}));
  EXPECT_TRUE(AsCatalog(b.catalog()->Data)->Modified);
}

TEST(CatalogManagerOps, PaneStatusSumsAllAndSelectedDisks) {
  DBTree tree;
  testsupport::CatalogBuilder b(tree, "Cat");
  DBNode* one = b.disk("One");  // 1,000,000 clusters of 4 kB: 3.81 GB
  DBNode* two = b.disk("Two");
  // One disk has 1,000,000 * 4096 bytes, which divided by 2^30 is 3.814 and shows as 3.81. Two
  // give 7.629, and the expected text is 7.62, not the rounded 7.63.
  EXPECT_EQ(diskmgmt::PaneStatusText(true, {one, two}, {two}).toStdString(),
            "Left pane: 2 disks, total capacity 7.62 GB (1 selected, 3.81 GB)");
  EXPECT_EQ(diskmgmt::PaneStatusText(false, {}, {}).toStdString(),
            "Right pane: 0 disks, total capacity 0 B (0 selected, 0 B)");
  EXPECT_EQ(diskmgmt::PaneStatusText(true, {one}, {}).toStdString(),
            "Left pane: 1 disk, total capacity 3.81 GB (0 selected, 0 B)");
}

}  // namespace
