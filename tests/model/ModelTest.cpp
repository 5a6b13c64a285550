/*
 * Checks the model's records and the functions that work on them: kind bits, paths, disk sizes,
 * modified marks, file entries, item lists and unique disk names. Most tests build a small catalog
 * through CatalogBuilder, call one model function and compare the record's fields afterwards. The
 * item lists, the catalog state hook and the shutdown flag are shared by the whole process, so a
 * test that touches them has to put them back before the next one runs.
 */
#include <gtest/gtest.h>

#include "model/DiskNames.h"
#include "model/Model.h"
#include "support/CatalogBuilder.h"

using testsupport::CatalogBuilder;

namespace {

// The builder keeps working on the tree it is given, so tree is declared first and destroyed last.
// TearDown runs before either goes, which empties the shared lists while the records they point at
// still exist.
struct ModelTest : ::testing::Test {
  DBTree tree;
  CatalogBuilder b{tree, "Cat"};
  void TearDown() override {
    for (int k = 0; k < 3; ++k) ItemList(TItemListId(k)).Clear();
  }
};

TEST(KindByte, HelpersTellKindsFromFlags) {
  uint8_t k = ikFolder | ifArchive | ifDescribedFiles;
  EXPECT_EQ(ItemKind(k), ikFolder);
  EXPECT_TRUE(ItemIs(k, ikFolder));
  EXPECT_FALSE(ItemIs(k, ikDisk));
  EXPECT_TRUE(ItemIs(k, ifArchive));
  EXPECT_FALSE(ItemIs(k, ifVirtualRoot));
  // Setting a kind replaces the old kind and keeps the flags, while clearing a flag leaves the
  // kind alone.
  EXPECT_EQ(WithItemKind(k, ikDisk, true), ikDisk | ifArchive | ifDescribedFiles);
  EXPECT_EQ(WithItemKind(k, ifArchive, false), ikFolder | ifDescribedFiles);
}

TEST_F(ModelTest, ItemPathOfEveryKindOfItem) {
  DBNode* disk = b.disk("D");
  DBNode* archive = b.folder(disk, "ARCHIVE");
  DBNode* docs = b.folder(archive, "DOCS");
  TFileEntryRec* rootFile = b.file(disk, "root.txt", 1);
  TFileEntryRec* deepFile = b.file(docs, "a.txt", 1);

  // The second argument adds a folder's own name to the path, and the third puts a virtual root's
  // RootPath in front. A file's path is that of the folder holding it, without the file name.
  EXPECT_EQ(ItemPath(rootFile, false, false), "\\");
  EXPECT_EQ(ItemPath(archive->Data, true, false), "\\ARCHIVE");
  EXPECT_EQ(ItemPath(archive->Data, false, false), "\\");
  EXPECT_EQ(ItemPath(docs->Data, true, false), "\\ARCHIVE\\DOCS");
  EXPECT_EQ(ItemPath(docs->Data, false, false), "\\ARCHIVE");
  EXPECT_EQ(ItemPath(deepFile, false, false), "\\ARCHIVE\\DOCS");
  EXPECT_EQ(ItemPath(disk->Data, true, true), "\\");
  // The cache serves the second request and gives the same answer.
  EXPECT_STREQ(AsFolder(docs->Data)->PathCache, "\\ARCHIVE\\DOCS");
  EXPECT_EQ(ItemPath(docs->Data, false, false), "\\ARCHIVE");

  TDiskRec* d = AsDisk(disk->Data);
  d->Kind |= ifVirtualRoot;
  d->RootPath = "\\home\\me\\";
  // RootPath ends in a backslash, yet the joined path neither keeps it at the end nor doubles it
  // before ARCHIVE.
  EXPECT_EQ(ItemPath(rootFile, false, true), "\\home\\me");
  EXPECT_EQ(ItemPath(deepFile, false, true), "\\home\\me\\ARCHIVE\\DOCS");
  EXPECT_EQ(ItemPath(deepFile, false, false), "\\ARCHIVE\\DOCS");

  EXPECT_EQ(ItemDiskNode(deepFile), disk);
  EXPECT_EQ(ItemDiskNode(rootFile), disk);
  EXPECT_EQ(ItemDiskNode(docs->Data), disk);
  EXPECT_EQ(ItemDiskNode(disk->Data), disk);
}

TEST_F(ModelTest, DiskSizeOfOrdinaryAndVirtualRootDisks) {
  TDiskRec* d = AsDisk(b.disk("D")->Data);
  d->TotalClusters = 1000;
  d->FreeClusters = 300;
  d->OtherClusters = 100;
  d->SectorsPerCluster = 8;
  d->BytesPerSector = 512;
  // Sizes are counted in ten-thousandths of a byte: 8 sectors of 512 bytes make 4096 bytes, times
  // 10000.
  const ScaledBytes cluster = 4096LL * 10000;
  EXPECT_EQ(DiskSize(d, dsTotal), 1000 * cluster);
  EXPECT_EQ(DiskSize(d, dsFree), 300 * cluster);
  // Used is what remains after free and other clusters: 1000 - 300 - 100 = 600.
  EXPECT_EQ(DiskSize(d, dsUsed), 600 * cluster);
  EXPECT_EQ(DiskSize(d, dsOther), 100 * cluster);
  // A selector that names no figure gives 0.
  EXPECT_EQ(DiskSize(d, 7), 0);
  d->Kind |= ifVirtualRoot;
  EXPECT_EQ(DiskSize(d, dsFree), 0);
  EXPECT_EQ(DiskSize(d, dsTotal), DiskSize(d, dsUsed));
  // Capacities past 2^31 clusters of 64 KiB do not overflow.
  d->Kind &= ~ifVirtualRoot;
  d->TotalClusters = 0x7FFFFFFF;
  d->SectorsPerCluster = 128;
  // 128 sectors of 512 bytes are 65536 bytes a cluster, so the product is about 1.4e18, which
  // still fits a signed 64-bit number.
  EXPECT_EQ(DiskSize(d, dsTotal), ScaledBytes(0x7FFFFFFF) * 65536 * 10000);
}

TEST_F(ModelTest, MarksWalkUpToDiskAndCatalog) {
  DBNode* disk = b.disk("D");
  DBNode* f = b.folder(disk, "F");
  AsDisk(disk->Data)->Modified = false;
  int hookCalls = 0;
  // The hook receives the catalog's node even though both calls below start from a folder. It
  // captures a local by reference, so it must be removed before this test returns.
  SetCatalogStateHook([&](DBNode* n) {
    EXPECT_EQ(n, b.catalog());
    ++hookCalls;
  });
  MarkDiskModified(f, true);
  EXPECT_EQ(AsDisk(disk->Data)->Modified, 1);
  EXPECT_EQ(b.rec()->Modified, 1);
  MarkCatalogModified(f, false);
  EXPECT_EQ(b.rec()->Modified, 0);
  EXPECT_EQ(hookCalls, 2);
  SetCatalogStateHook({});
}

TEST_F(ModelTest, FileEntryKeepsFullLengthNameAndCutsLongerAtWholeCharacter) {
  QByteArray name255(255, 'n');
  TFileEntryRec* e = b.file(b.disk("D"), name255, 1);
  EXPECT_EQ(e->name(), name255);
  // The text is 256 bytes long, and a cut at 255 would leave half of the last character, so the
  // name falls back to 254 bytes.
  QByteArray utf8 = QByteArray(254, 'x') + "\xC3\xA9";  // é crosses byte 255
  TFileEntryRec* cut = NewFileEntry(utf8);
  EXPECT_EQ(cut->name(), QByteArray(254, 'x'));
  // This entry was never appended to a folder, so the test frees it itself.
  std::free(cut);
}

TEST_F(ModelTest, ListSlotsFindRecordsByProbingAndIgnoreStaleHints) {
  DBNode* disk = b.disk("D");
  std::vector<TFileEntryRec*> entries;
  for (int i = 0; i < 3; ++i) entries.push_back(b.file(disk, "f" + QByteArray::number(i), 1));
  TItemList& users = ItemList(ilUserList);
  // Pad the list so that a record sits at index 32768 + 5.
  std::vector<TFolderRec> padding(32768 + 5);
  for (auto& p : padding) users.Add(&p);
  users.Add(entries[0]);
  // A slot keeps the index modulo 32768: index 32773 is stored as 5, and a lookup tries 5, then
  // 32773. The unary plus passes the macro a plain value instead of a reference to the field.
  EXPECT_EQ(+entries[0]->ListSlot[ilUserList], 5);
  users.Add(entries[1]);
  // A slot whose probes run past the end is ignored without harm.
  entries[2]->ListSlot[ilUserList] = 30000;

  bool repainted = false;
  users.OnCompacted = [&] { repainted = true; };
  // Deleting the disk frees its three files. Two leave the list; the third was never added, and
  // its hint of 30000 points at a padding record, with the next probe, 62768, beyond the 32775
  // items.
  DeleteItemNode(disk);
  EXPECT_TRUE(repainted);
  ASSERT_EQ(users.count(), 32768 + 5);  // both entries gone, padding kept
  for (int i = 0; i < users.count(); ++i) EXPECT_EQ(+users.at(i)->ListSlot[ilUserList], i % 32768);
  // The list outlives this test, so the callback to a local goes, and the list is emptied before
  // padding is destroyed; TearDown would come too late for that.
  users.OnCompacted = {};
  users.Clear();
}

// Whatever frees a record, no list keeps it: not while the program shuts down, and not
// when the whole tree goes (the lists outlive every tree and window).
TEST(ItemLists, FreedRecordsLeaveEveryListWhenever) {
  for (const bool shuttingDown : {false, true}) {
    SetShuttingDown(shuttingDown);
    auto tree = std::make_unique<DBTree>();
    CatalogBuilder b{*tree, "Cat"};
    DBNode* disk = b.disk("D");
    TFileEntryRec* file = b.file(disk, "f", 1);
    DBNode* kept = b.disk("Kept");
    ItemList(ilUserList).Add(b.catalog()->Data);
    ItemList(ilUserList).Add(file);
    ItemList(ilSearchResults).Add(file);
    ItemList(ilDuplicates).Add(disk->Data);
    ItemList(ilSearchResults).Add(kept->Data);
    // The file sits in two lists and the disk in a third, so one deletion has to reach all three.
    DeleteItemNode(disk);
    EXPECT_EQ(ItemList(ilUserList).items(), std::vector<TItemHeader*>({b.catalog()->Data})) << shuttingDown;
    EXPECT_EQ(ItemList(ilSearchResults).items(), std::vector<TItemHeader*>({kept->Data})) << shuttingDown;
    EXPECT_EQ(ItemList(ilDuplicates).count(), 0) << shuttingDown;
    tree.reset();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(ItemList(TItemListId(k)).count(), 0) << k << shuttingDown;
  }
  SetShuttingDown(false);
}

TEST_F(ModelTest, PackedChainKeepsEntriesInOneBlock) {
  DBNode* f = b.folder(b.disk("D"), "F");
  TFileEntryRec* tail = nullptr;
  for (int i = 0; i < 100; ++i) {
    QByteArray name = "entry" + QByteArray::number(i);
    // Passing the previous tail and keeping the returned one lets each entry go straight to the
    // end of the chain.
    tail = AppendFileEntry(f, NewFileEntry(name), tail);
    SetEntryDescription(tail, i % 10 ? QByteArray() : name);
    tail->Size = i;
  }
  PackChain(f->Data);
  TFileBlock* block = AsFolder(f->Data)->FileBlock;
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(f->Data->Kind & ifFileBlock);
  int i = 0;
  size_t bytes = 0;
  for (TFileEntryRec* e = f->Data->Next; e; e = e->Next, ++i) {
    QByteArray name = "entry" + QByteArray::number(i);
    EXPECT_TRUE(block->holds(e));
    EXPECT_EQ(e->name(), name);
    EXPECT_EQ(+e->Size, i);
    EXPECT_EQ(+e->Node, f);
    EXPECT_EQ(PText(e->Description), i % 10 ? QByteArrayView() : QByteArrayView(name));
    bytes += FileEntryBytes(name.size());
  }
  EXPECT_EQ(i, 100);
  // The block is exactly as large as its entries need, with the size depending on each name's
  // length.
  EXPECT_EQ(block->Bytes, bytes);
  // An entry appended later lives on its own and is freed with the rest.
  AppendFileEntry(f, NewFileEntry("late"));
  EXPECT_EQ(AsFolder(f->Data)->FileCount, 101);
}

TEST(UniqueDiskName, Rule) {
  DBTree tree;
  testsupport::CatalogBuilder cat(tree, "Cat");
  EXPECT_EQ(UniqueDiskName("Backup", cat.catalog()), "Backup");
  cat.disk("Backup");
  EXPECT_EQ(UniqueDiskName("Backup", cat.catalog()), "Backup (2)");
  DBNode* two = cat.disk("Backup (2)");
  DBNode* three = cat.disk("Backup (3)");
  EXPECT_EQ(UniqueDiskName("Backup", cat.catalog()), "Backup (4)");
  EXPECT_EQ(UniqueDiskName("Backup (3)", cat.catalog(), three),
            "Backup (3)");  // its own name is no clash
  tree.Delete(cat.catalog()->child(0));
  // "Backup (2)" is taken by another disk, so its number is dropped and the search starts again
  // from "Backup", which has just become free.
  EXPECT_EQ(UniqueDiskName("Backup (2)", cat.catalog(), three), "Backup");
  EXPECT_EQ(UniqueDiskName("Backup (2)", cat.catalog(), two), "Backup (2)");
  // A name that clashes with nothing is kept, even when it ends in a number.
  EXPECT_EQ(UniqueDiskName("Odd (1)", cat.catalog()), "Odd (1)");
}

TEST(UpItem, IsAFolderInNoCatalog) {
  TFolderRec* up = UpItem();
  EXPECT_EQ(up->Kind, ikFolder);
  EXPECT_EQ(up->Attributes, 16);
  EXPECT_EQ(up->Node->Text, "..");
  EXPECT_EQ(up->Node->tree(), nullptr);
  EXPECT_EQ(+up->ListSlot[0], -1);
  // Repeated calls return the same record, so a change made to it by one caller is seen by the
  // others.
  EXPECT_EQ(UpItem(), up);
}

}  // namespace
