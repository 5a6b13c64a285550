/*
 * Builds catalogs in memory, saves them to temporary files and reads them back, comparing JSON
 * dumps, raw bytes and record fields. Most tests go from CatalogBuilder through Save to
 * ReadCatalogFile, then load folders and file chains on demand with EnsureSubfolders and
 * EnsureFiles. Saving returns a shadow holding the new offsets, and the records take these over
 * only when it is committed, so a catalog saved without a commit goes on reading from its earlier
 * file. The later tests shorten or alter saved bytes and check which exception, reported problem
 * or surviving entries result.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "CatalogFileTestUtil.h"
#include "catalogfile/CatalogErrors.h"
#include "support/CatalogBuilder.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"

using namespace cftest;
using testsupport::CatalogBuilder;
using testsupport::readFile;

namespace {

class CatalogFileTest : public ::testing::Test {
 protected:
  // Declared first so that it is destroyed last: the tree and the streams its catalogs hold go
  // before the directory is removed.
  QTemporaryDir dir;
  // Shared by the built catalogs and those read back, so a test may hold several roots here at
  // once.
  DBTree tree;
  testsupport::FakeUi ui;
  QString path(const char* name) { return dir.filePath(name); }

  // A catalog with every kind of record: categories and flags, an ordinary disk with
  // root files, nested folders, an empty folder and an archive; a virtual-root disk; a
  // disk without folders and a disk without root files.
  DBNode* buildFull() {
    CatalogBuilder b(tree, "Everything");
    TCatalogRec* c = b.rec();
    c->Description = "Catalog\r\ndescription";
    c->Categories = {{"Music", 1}, {"Photos", 7}};
    // Index 1 stays empty between two used names, so a round trip also shows that a gap does not
    // shift the later name.
    c->FlagNames[0] = "Backup";
    c->FlagNames[2] = "Sold";
    DBNode* d1 = b.disk("Disk one", 10);
    AsDisk(d1->Data)->Description = "First disk";
    AsDisk(d1->Data)->ScanFlags = 1;
    AsDisk(d1->Data)->DescSources = 0x85;  // scanned with FILE_ID.DIZ and DESCRIPT.ION
    b.file(d1, "readme.txt", 1234, "Read me\r\nfirst");
    b.file(d1, "setup.exe", 99999);
    DBNode* docs = b.folder(d1, "Docs", "Documents");
    b.file(docs, "a.doc", 10);
    DBNode* deep = b.folder(docs, "Deep");
    DBNode* deeper = b.folder(deep, "Deeper");
    // The size lies above the signed 32-bit maximum of 2147483647 but below 4 GiB (4294967296), so
    // it still fits a narrow disk and comes back right only if read as unsigned. The 255-byte name
    // is the longest that a one-byte length can state.
    TFileEntryRec* e = b.file(deeper, QByteArray(255, 'L'), 4000000000LL, "described");
    e->Category = 0x21;
    AsFolder(deeper->Data)->Category = 0xE7;
    b.folder(docs, "Empty");
    DBNode* arc = b.archive(d1, "pack.zip", 5000);
    b.file(arc, "member1.txt", 100);
    b.file(arc, "dir\\member2.txt", 300, "member note");
    DBNode* d2 = b.disk("Virtual", 5);
    TDiskRec* v = AsDisk(d2->Data);
    v->Kind |= ifVirtualRoot;
    v->RootPath = "\\home\\user\\music\\";
    v->OtherClusters = 42;
    b.file(b.folder(d2, "Albums"), "song.mp3", 5000000);
    b.file(b.disk("No folders", 7), "only.txt", 1);
    b.folder(b.disk("No root files", 13), "F");
    return b.catalog();
  }
};

TEST_F(CatalogFileTest, RoundTripKeepsEveryRecordAndResavesByteForByte) {
  DBNode* cat = buildFull();
  std::string before = Dump(cat);
  Save(cat, path("a.ctf"));

  // Only the first level is read here. The chains behind it come from a.ctf later, so that file
  // must stay in place while this catalog is in use.
  DBNode* read = ReadCatalogFile(tree, path("a.ctf"));
  EXPECT_EQ(AsCatalog(read->Data)->Modified, 0);
  EXPECT_EQ(AsCatalog(read->Data)->FileOffsetsValid, 1);
  EXPECT_EQ(Dump(read), before);

  // Unchanged: every disk is copied; the files are equal byte for byte.
  Save(read, path("b.ctf"));
  EXPECT_EQ(readFile(path("a.ctf")), readFile(path("b.ctf")));
  // Written in full from the loaded model: still the same bytes.
  LoadAll(read);
  // Setting the flag rules out the plain copy of the disk block. Since LoadAll has left no section
  // unread, each byte of c.ctf has to be produced from the records.
  for (DBNode* d : read->children()) AsDisk(d->Data)->Modified = true;
  Save(read, path("c.ctf"));
  EXPECT_EQ(readFile(path("a.ctf")), readFile(path("c.ctf")));
  ui.clear();
  EXPECT_TRUE(ui.messages().empty());
}

// Checks the exact bytes after the catalog description. A lone zero byte means neither categories
// nor flag names. Flag names without categories start with FF, then three texts with two-byte
// lengths: 00 00, 02 00 "F2", 00 00, nine bytes in all. One category gives count 01, text 01 00
// "A", number 03, then three empty flag texts, eleven bytes in all.
TEST_F(CatalogFileTest, CategoriesBlockForms) {
  struct Case {
    QList<TCategory> cats;
    QByteArray flag2;
    QByteArray block;
  } cases[] = {
      {{}, {}, QByteArray("\x00", 1)},
      {{},
       "F2",
       QByteArray("\xFF\x00\x00\x02\x00"
                  "F2\x00\x00",
                  9)},
      {{{"A", 3}},
       {},
       QByteArray("\x01\x01\x00"
                  "A\x03\x00\x00\x00\x00\x00\x00",
                  11)},
  };
  for (const Case& c : cases) {
    CatalogBuilder b(tree, "N");
    b.rec()->Categories = c.cats;
    b.rec()->FlagNames[1] = c.flag2;
    Save(b.catalog(), path("cats.ctf"));
    // With no disks in the catalog the block runs to the end of the file, so mid(18) needs no
    // length. Hex keeps zero bytes visible when a comparison fails.
    QByteArray bytes = readFile(path("cats.ctf"));
    // signature, name "N", empty description, then the block and nothing else
    EXPECT_EQ(bytes.mid(13 + 3 + 2).toHex(), c.block.toHex());
    DBNode* read = ReadCatalogFile(tree, path("cats.ctf"));
    EXPECT_EQ(AsCatalog(read->Data)->FlagNames[1], c.flag2);
    EXPECT_EQ(AsCatalog(read->Data)->Categories.size(), c.cats.size());
  }
}

// A text over its limit is shortened when saved, and a multi-byte character that would straddle
// the limit is dropped whole. Cutting at exactly 4096 would leave a lone C3 after the 4095 x's, so
// 4095 bytes are kept.
TEST_F(CatalogFileTest, LongTextsAreCutAtWholeCharacters) {
  CatalogBuilder b(tree, "N");
  b.rec()->Description = QByteArray(5000, 'd');
  DBNode* d = b.disk("D");
  // 4095 ASCII bytes then a two-byte character crossing the 4096 limit.
  b.file(d, "f", 1, QByteArray(4095, 'x') + "\xC3\xA9" + "tail");
  AsDisk(d->Data)->VolumeLabel = QByteArray(32, 'v') + "\xC3\xA9";
  Save(b.catalog(), path("long.ctf"));
  DBNode* read = ReadCatalogFile(tree, path("long.ctf"));
  EXPECT_EQ(AsCatalog(read->Data)->Description, QByteArray(4096, 'd'));
  TDiskRec* rd = AsDisk(read->child(0)->Data);
  EXPECT_EQ(rd->VolumeLabel, QByteArray(32, 'v'));
  EnsureFiles(read->child(0));
  EXPECT_EQ(PText(rd->Next->Description), QByteArray(4095, 'x'));
  // The count covers what is stored, the two-byte length plus the shortened text, 4097 in all, and
  // not the 4101 bytes of the text as it was given.
  EXPECT_EQ(rd->RootDescBytes, 2 + 4095);
}

TEST_F(CatalogFileTest, DiskWithoutFoldersEndsWithItsRecordAndFiles) {
  CatalogBuilder b(tree, "N");
  b.file(b.disk("D"), "x", 1);
  TSaveShadow s = Save(b.catalog(), path("nf.ctf"));
  ASSERT_EQ(s.Disks.size(), 1u);
  // The folder section would begin just where the block ends, which is how a disk without folders
  // shows in the offsets.
  EXPECT_EQ(s.Disks[0].FoldersOffset, s.Disks[0].BlockSize);
  DBNode* read = ReadCatalogFile(tree, path("nf.ctf"));
  EXPECT_EQ(read->child(0)->childCount(), 0);
}

// SubfoldersOffset carries the loading state: positive means subfolders are in the file but
// unread, zero means there are none, negative means they have been read. HasChildren is known
// before the children are loaded, so a tree view can offer to expand a folder whose childCount is
// still 0.
TEST_F(CatalogFileTest, OpeningReadsOneLevelAndExpandingReadsTheNext) {
  CatalogBuilder b(tree, "N");
  DBNode* d = b.disk("D");
  DBNode* top = b.folder(d, "Top");
  DBNode* mid = b.folder(top, "Mid");
  b.folder(mid, "Low");
  b.folder(top, "Mid2");
  b.folder(d, "Leaf");
  b.file(top, "t", 1);
  Save(b.catalog(), path("lazy.ctf"));

  DBNode* read = ReadCatalogFile(tree, path("lazy.ctf"));
  DBNode* disk = read->child(0);
  ASSERT_EQ(disk->childCount(), 2);
  DBNode* rTop = disk->child(0);
  DBNode* rLeaf = disk->child(1);
  TFolderRec* fTop = AsFolder(rTop->Data);
  EXPECT_TRUE(rTop->HasChildren);
  EXPECT_GT(fTop->SubfoldersOffset, 0);
  EXPECT_FALSE(rLeaf->HasChildren);
  EXPECT_EQ(AsFolder(rLeaf->Data)->SubfoldersOffset, 0);
  EXPECT_EQ(fTop->FilesInMemory, 0);
  EXPECT_EQ(+rTop->Data->Next, nullptr);

  // Reads one level only: Mid appears with HasChildren set, while its own child Low stays in the
  // file.
  EnsureSubfolders(rTop, false, false);
  ASSERT_EQ(rTop->childCount(), 2);
  EXPECT_EQ(rTop->child(0)->Text, "Mid");
  EXPECT_EQ(rTop->child(0)->childCount(), 0);
  EXPECT_TRUE(rTop->child(0)->HasChildren);
  EXPECT_LT(fTop->SubfoldersOffset, 0);
  EnsureSubfolders(rTop, false, false);  // read already: nothing more
  EXPECT_EQ(rTop->childCount(), 2);
  EnsureSubfolders(rLeaf, false, false);
  EXPECT_EQ(rLeaf->childCount(), 0);

  ASSERT_NE(EnsureFiles(rTop), nullptr);
  EXPECT_TRUE(rTop->Data->Kind & ifFileBlock);
  EXPECT_EQ(rTop->Data->Next->name(), "t");
  EXPECT_EQ(+rTop->Data->Next->Node, rTop);

  // A chain read from the file can be unloaded and read again, but not while listed.
  ItemList(ilSearchResults).Add(rTop->Data->Next);
  ReleaseItems(rTop, false, true);
  EXPECT_EQ(fTop->FilesInMemory, 1);
  ItemList(ilSearchResults).Clear();
  ReleaseItems(rTop, false, true);
  EXPECT_EQ(fTop->FilesInMemory, 0);
  EXPECT_EQ(+rTop->Data->Next, nullptr);
  EnsureFiles(rTop);
  EXPECT_EQ(rTop->Data->Next->name(), "t");
}

TEST_F(CatalogFileTest, PartlyLoadedChangedDiskCopiesItsUnreadSections) {
  DBNode* cat = buildFull();
  Save(cat, path("a.ctf"));
  DBNode* read = ReadCatalogFile(tree, path("a.ctf"));
  DBNode* disk = read->child(0);
  // Change only the root chain; the folders' chains stay unread and are copied.
  EnsureFiles(disk);
  SetEntryDescription(disk->Data->Next, "changed");
  // Without the mark the disk would count as unchanged and be copied from a.ctf, losing the new
  // description.
  MarkDiskModified(disk, true);
  Save(read, path("b.ctf"));
  EXPECT_EQ(AsDisk(disk->Data)->Modified, 1) << "records change only at commit";

  DBNode* again = ReadCatalogFile(tree, path("b.ctf"));
  // Save was not committed, so the offsets still belong to a.ctf and the unread chains are dumped
  // from there. Both dumps therefore describe the same content by way of different files.
  std::string expected = Dump(read);
  EXPECT_EQ(Dump(again), expected);
  EXPECT_NE(expected.find("changed"), std::string::npos);
}

TEST_F(CatalogFileTest, CommitMovesRecordsToTheNewFile) {
  DBNode* cat = buildFull();
  TSaveShadow s = Save(cat, path("a.ctf"), true);
  for (DBNode* d : cat->children()) {
    EXPECT_EQ(AsDisk(d->Data)->Modified, 0);
    EXPECT_GE(AsDisk(d->Data)->FileOffset, 1);
  }
  // With the new file as its stream, chains can be unloaded and read back from it.
  AsCatalog(cat->Data)->Stream = std::make_unique<TReadAheadStream>(path("a.ctf"), 16384);
  std::string before = Dump(cat);
  DBNode* docs = cat->child(0)->child(0);
  // Chains built in memory are never dropped: the file would not give them back unchanged
  // only if they were not written, so they stay.
  ReleaseItems(docs, false, true);
  EXPECT_EQ(AsFolder(docs->Data)->FilesInMemory, 1);
  Save(cat, path("b.ctf"));
  EXPECT_EQ(readFile(path("a.ctf")), readFile(path("b.ctf")));
  EXPECT_EQ(Dump(cat), before);
}

TEST_F(CatalogFileTest, OldVersionOpensModifiedAndIsRewrittenInFull) {
  DBNode* cat = buildFull();
  Save(cat, path("a.ctf"));
  QByteArray bytes = readFile(path("a.ctf"));
  // The version follows the eight characters "Catalog ". The replacement is equally long, so
  // nothing after it moves.
  bytes.replace(8, 4, "1.00");
  testsupport::writeFile(path("old.ctf"), bytes);
  DBNode* read = ReadCatalogFile(tree, path("old.ctf"));
  TCatalogRec* c = AsCatalog(read->Data);
  EXPECT_EQ(c->Modified, 1);
  EXPECT_EQ(c->FileOffsetsValid, 0);
  TSaveShadow s = Save(read, path("new.ctf"));
  // With FileOffsetsValid at 0 no disk may be copied from the old file, even though none was
  // edited.
  for (const auto& d : s.Disks) EXPECT_TRUE(d.WrittenInFull);
  EXPECT_EQ(readFile(path("new.ctf")), readFile(path("a.ctf")));
  CommitSave(s);
  EXPECT_EQ(c->FileOffsetsValid, 1);
}

TEST_F(CatalogFileTest, WideDiskRoundTrip) {
  CatalogBuilder b(tree, "N");
  DBNode* narrow = b.disk("Narrow");
  // 3 GiB is 3221225472, which would turn negative as a signed 32-bit number.
  b.file(narrow, "three-gib", 3LL << 30);  // below 4 GiB: a narrow disk, read unsigned
  DBNode* wide = b.disk("Wide");
  DBNode* f = b.folder(wide, "Videos");
  b.file(f, "five-gib", 5LL << 30);
  b.file(f, "small", 7);
  Save(b.catalog(), path("wide.ctf"));
  QByteArray bytes = readFile(path("wide.ctf"));
  // One wide disk is enough to raise the version of the whole file, although the narrow disk
  // beside it keeps its narrow form.
  EXPECT_EQ(bytes.left(13), QByteArray("Catalog 1.02\0", 13));

  DBNode* read = ReadCatalogFile(tree, path("wide.ctf"));
  EXPECT_FALSE(AsDisk(read->child(0)->Data)->Wide);
  EXPECT_TRUE(AsDisk(read->child(1)->Data)->Wide);
  // The dump includes the version. The built catalog still says 1.01 because the uncommitted save
  // did not touch its records, so that text is evened out before comparing.
  EXPECT_EQ(Dump(read), Replaced(Dump(b.catalog()), "\"1.01\"", "\"1.02\""));
  // The total is kept multiplied by 10000: 5368709127 bytes give 53687091270000.
  EXPECT_EQ(AsFolder(read->child(1)->child(0)->Data)->TotalSize, ((5LL << 30) + 7) * 10000);

  // Unchanged, the wide block is copied and the file stays 1.02; the disk stays wide.
  Save(read, path("copy.ctf"));
  EXPECT_EQ(readFile(path("copy.ctf")), bytes);

  // The same marker byte in a 1.01 file means nothing.
  CatalogBuilder n(tree, "M");
  b.file(n.disk("D"), "x", 1);
  Save(n.catalog(), path("narrow.ctf"));
  QByteArray nb = readFile(path("narrow.ctf"));
  EXPECT_EQ(nb.left(12), "Catalog 1.01");
}

// A 6 GiB file makes the whole disk wide. The chain of Old is still unread and stored in the
// narrow form, so its bytes cannot simply be copied: they must be read and written again in the
// wide form.
TEST_F(CatalogFileTest, NarrowDiskTurningWideRewritesItsUnreadSections) {
  CatalogBuilder b(tree, "N");
  DBNode* d = b.disk("D");
  b.file(b.folder(d, "Old"), "old", 100);
  Save(b.catalog(), path("a.ctf"));
  DBNode* read = ReadCatalogFile(tree, path("a.ctf"));
  DBNode* disk = read->child(0);
  TFileEntryRec* big = NewFileEntry("big");
  big->Size = 6LL << 30;
  AppendFileEntry(disk, big);
  MarkDiskModified(disk, true);
  Save(read, path("b.ctf"));
  DBNode* again = ReadCatalogFile(tree, path("b.ctf"));
  EXPECT_TRUE(AsDisk(again->child(0)->Data)->Wide);
  // Here the reloaded catalog is the one with the higher version, since the records in memory keep
  // 1.01 until a commit.
  EXPECT_EQ(Replaced(Dump(again), "\"1.02\"", "\"1.01\""), Dump(read));
}

TEST_F(CatalogFileTest, FailedSaveLeavesRecordsAsTheyWere) {
  DBNode* cat = buildFull();
  // Committing gives the disks real offsets and clears their flags, so later saves try to copy
  // them and there are known values to compare after a failure.
  Save(cat, path("a.ctf"), true);
  AsCatalog(cat->Data)->Stream = std::make_unique<TReadAheadStream>(path("a.ctf"), 16384);
  DBNode* disk = cat->child(1);
  MarkDiskModified(disk, true);
  std::vector<int64_t> offsets;
  for (DBNode* d : cat->children()) offsets.push_back(AsDisk(d->Data)->FileOffset);

  // A full disk while writing.
  if (QFile::exists("/dev/full")) {
    // On Linux this device accepts an open but reports a full disk on writing. Output may be
    // buffered, so the error can surface as late as close(), which is why close() sits inside the
    // checked block.
    TWriteStream full("/dev/full");
    EXPECT_THROW(
        {
          WriteCatalog(cat, full);
          full.close();
        },
        EWriteError);
  }
  // The old file lost its end: copying the unchanged disks fails.
  QFile::resize(path("a.ctf"), 200);
  // A new stream is opened on the shortened file, so data buffered by the earlier one cannot stand
  // in for the missing end.
  AsCatalog(cat->Data)->Stream = std::make_unique<TReadAheadStream>(path("a.ctf"), 16384);
  EXPECT_THROW(Save(cat, path("b.ctf")), EStreamError);
  for (int i = 0; i < cat->childCount(); ++i)
    EXPECT_EQ(AsDisk(cat->child(i)->Data)->FileOffset, offsets[i]);
  // The edited disk must still count as modified, or a later successful save would skip the
  // change.
  EXPECT_EQ(AsDisk(disk->Data)->Modified, 1);
}

TEST_F(CatalogFileTest, NotACatalogAndBadRecords) {
  testsupport::writeFile(path("x.ctf"), "Katalog 1.01");
  try {
    ReadCatalogFile(tree, path("x.ctf"));
    FAIL();
  } catch (const EInvalidCatalog& e) {
    EXPECT_EQ(e.message(), "This is not a valid catalog file!");
  }
  EXPECT_THROW(ReadCatalogFile(tree, path("missing.ctf")), EReadBufferError);

  CatalogBuilder b(tree, "N");
  b.file(b.disk("D"), "x", 1);
  Save(b.catalog(), path("ok.ctf"));
  QByteArray bytes = readFile(path("ok.ctf"));
  // The first disk record starts at 19: 13 bytes of signature, 3 for the name "N" with its length,
  // 2 for the empty description and 1 for the empty categories block.
  const int diskAt = 13 + 3 + 2 + 1;
  QByteArray badKind = bytes;
  badKind[diskAt] = 2;
  testsupport::writeFile(path("bad.ctf"), badKind);
  try {
    ReadCatalogFile(tree, path("bad.ctf"));
    FAIL();
  } catch (const EInvalidCatalog& e) {
    EXPECT_EQ(e.message(), "Internal catalog structure error detected.");
  }
  QByteArray longName = bytes;
  // The name length is stored low byte first: 0x01 + 0x20 * 256 = 8193. The 9000 bytes appended
  // below make sure the file holds that many, so the error concerns the length and not an early
  // end of file.
  longName[13] = '\x01';
  longName[14] = '\x20';  // name length 8193
  longName.append(9000, ' ');
  testsupport::writeFile(path("long.ctf"), longName);
  try {
    ReadCatalogFile(tree, path("long.ctf"));
    FAIL();
  } catch (const EInvalidCatalog& e) {
    EXPECT_EQ(e.message(), "String data too long!");
  }
  // The one root is the catalog built above. Each failed read must take back whatever it had
  // already added.
  EXPECT_EQ(tree.roots().size(), 1u) << "failed reads leave nothing in the tree";
}

TEST_F(CatalogFileTest, DamagedChainKeepsCompleteEntriesAndSaysSoOnce) {
  CatalogBuilder b(tree, "N");
  DBNode* d = b.disk("D");
  DBNode* f = b.folder(d, "Music");
  b.file(f, "one", 1);
  b.file(f, "two", 2, "desc");
  b.file(f, "three", 3);
  TSaveShadow s = Save(b.catalog(), path("ok.ctf"));
  QByteArray bytes = readFile(path("ok.ctf"));
  // Make the third entry's description claim more than 4096 bytes.
  const int64_t section = s.Disks[0].FileOffset + s.Folders[0].FilesOffset;
  // An entry is a one-byte name length, the name, 18 fixed bytes, then a two-byte description
  // length and its text. That makes 24 bytes for "one", 28 for "two" with "desc", and 24 to reach
  // the length field of "three": 76 in all. Another entry layout would need this sum redone.
  const int thirdDesc = section + (1 + 3 + 18 + 2) + (1 + 3 + 18 + 2 + 4) + (1 + 5 + 18);
  bytes[thirdDesc] = '\xFF';
  bytes[thirdDesc + 1] = '\xFF';
  testsupport::writeFile(path("bad.ctf"), bytes);

  DBNode* read = ReadCatalogFile(tree, path("bad.ctf"));
  DBNode* music = read->child(0)->child(0);
  EnsureFiles(music);
  // The second call must neither read the damaged chain again nor record the problem twice.
  EnsureFiles(music);
  // Told by whoever asked for the files, not by the reader.
  EXPECT_TRUE(ui.messages().empty());
  const util::TProblems problems = TakeReadProblems(music);
  ASSERT_EQ(problems.size(), 1);
  EXPECT_EQ(problems[0].title, "Error Loading Catalog");
  EXPECT_EQ(problems[0].text,
            "Program detected an error while trying to load files in folder \"\\Music\". "
            "Catalog file may be damaged.\r\nProgram will try to recover by skipping the rest "
            "of files in this folder.");
  EXPECT_TRUE(TakeReadProblems(tree).isEmpty()) << "taken once";
  QStringList names;
  for (TFileEntryRec* e = music->Data->Next; e; e = e->Next)
    names << QString(e->name().toByteArray());
  EXPECT_EQ(names, QStringList({"one", "two"}));
  // The shortened chain counts as loaded, so later calls settle for the two recovered entries.
  EXPECT_TRUE(AsFolder(music->Data)->FilesInMemory);
}

// Reading may fail only with EStreamError or a type derived from it; another exception leaves the
// test and fails it. Loading everything matters because damage in unread sections shows only when
// they are reached.
TEST_F(CatalogFileTest, EveryTruncationLoadsOrFailsCleanly) {
  DBNode* cat = buildFull();
  Save(cat, path("a.ctf"));
  QByteArray bytes = readFile(path("a.ctf"));
  for (int len = 0; len < bytes.size(); ++len) {
    testsupport::writeFile(path("cut.ctf"), bytes.left(len));
    // A separate tree for each round, so whatever a damaged read leaves behind is destroyed before
    // the next one.
    DBTree t;
    try {
      DBNode* read = ReadCatalogFile(t, path("cut.ctf"));
      LoadAll(read);
      Dump(read);
    } catch (const EStreamError&) {
    }
  }
  // Damaged bytes anywhere: loading everything ends in a catalog or an error, no crash.
  for (int i = 13; i < bytes.size(); ++i) {
    QByteArray bad = bytes;
    // XOR with a nonzero value changes every byte it meets, for example 00 to A5 and 01 to A4, so
    // no round repeats the intact file.
    bad[i] = static_cast<char>(bad[i] ^ 0xA5);
    testsupport::writeFile(path("bad.ctf"), bad);
    DBTree t;
    try {
      DBNode* read = ReadCatalogFile(t, path("bad.ctf"));
      LoadAll(read);
      Dump(read);
      QFile::remove(path("resaved.ctf"));
      // What survives the damage is also saved, since odd values accepted by the reader must not
      // crash the writer either.
      Save(read, path("resaved.ctf"));
    } catch (const EStreamError&) {
    }
  }
}

}  // namespace
