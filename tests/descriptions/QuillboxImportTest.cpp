/*
 * Writes small Quillbox databases into a temporary folder, imports them into an empty tree and
 * checks the nodes, counters and messages that result. The writer collects records in memory, and
 * nothing reaches the disk until write is called, so a test has to describe or damage its database
 * before that. The order of the file records matters, because folders and archives stay open until
 * a later record closes them. Sound and slightly odd databases give a catalog node; malformed ones
 * give null and leave the tree untouched. The last test repeats the import as a job on another
 * thread.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <thread>

#include "descriptions/QuillboxDatabase.h"
#include "descriptions/QuillboxImport.h"
#include "descriptions/QuillboxWriter.h"
#include "jobs/Job.h"
#include "media/MediaKinds.h"
#include "model/Model.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"
#include "support/TreeWatch.h"
#include "util/DateTime.h"

using namespace quillboxtest;
using descriptions::ImportQuillbox;

namespace {

// The user interface is a fake that records wait windows, status texts and messages, so the tests
// can check what was shown and that it was closed again.
class QuillboxImportTest : public ::testing::Test {
 protected:
  // Writes whatever db holds at this moment and imports it. The result is null when the database
  // is refused, so tests check it before going on.
  DBNode* import() { return ImportQuillbox(tree, db.write(tmp.path())); }
  // Looks at direct children only and compares the name as imported, after the change of case:
  // "Docs", not "DOCS". Gives null when there is no such child.
  static DBNode* child(DBNode* n, const char* name) {
    for (DBNode* c : n->children())
      if (c->Text == name) return c;
    return nullptr;
  }
  // The node's own record heads the list, so the walk starts at the one behind it. Names come in
  // list order, which the tests compare as well.
  static std::vector<QByteArray> entryNames(DBNode* n) {
    std::vector<QByteArray> names;
    for (TFileEntryRec* e = n->Data->Next; e; e = e->Next) names.push_back(e->name().toByteArray());
    return names;
  }
  static TFileEntryRec* entry(DBNode* n, const char* name) {
    for (TFileEntryRec* e = n->Data->Next; e; e = e->Next)
      if (e->name() == name) return e;
    return nullptr;
  }
  // Sizes are kept multiplied by 10000; dividing gives bytes again.
  static ScaledBytes total(DBNode* n) { return AsFolder(n->Data)->TotalSize / 10000; }

  QTemporaryDir tmp;
  testsupport::FakeUi fakeUi;
  DBTree tree;
  QuillboxWriter db;
};

// One disk with folders, archives, descriptions and levels left open at the disk's end.
TEST_F(QuillboxImportTest, BuildsTheTreeWithNamesTotalsAndCounts) {
  db.header = "My Old \x81ooks";  // CP437 0x81 is u-umlaut
  db.disk(1, "WORK");
  db.disk(2, "SPARE");
  // The returned number identifies the entry within its disk, and describe uses it to attach a
  // text.
  const int readme = db.file(1, "README.TXT", 100);
  db.file(1, "mIXed.Txt", 5);
  const int docs = db.dir(1, "DOCS");
  db.file(1, "Letter.Doc", 200);
  db.dir(1, "SUB");
  db.file(1, "A.TXT", 50);
  // The two calls close SUB and then DOCS, so the archive that follows lands in the root.
  db.up(1);
  db.up(1);
  db.archive(1, "BACKUP.ZIP", 300);
  const int member = db.file(1, "M1.TXT", 1000);
  db.file(1, "M2.TXT", 2000);
  db.archive(1, "OTHER.ARJ", 400);  // closes BACKUP.ZIP: a sibling, not a member
  db.file(1, "X.TXT", 10);
  db.up(1);
  db.dir(1, "LAST");
  db.file(1, "L.TXT", 30);
  db.dir(1, "INNER");
  db.file(1, "I.TXT", 70);  // LAST and INNER are still open when disk 2 begins
  db.file(2, "ONLY.TXT", 1);
  // The length is given because the text holds a zero byte: 8 + 1 + 8 + 2 = 19. The import turns
  // the zero byte into a line break and drops the two trailing blanks.
  db.describe(1, readme, QByteArray("Line one\0Line two  ", 19));
  db.describe(1, docs, "Documents");
  db.describe(1, member, "Inside");
  // Descriptions for an unknown entry and comments for an unknown disk are passed over without a
  // message. When a disk has several comments, the last one wins.
  db.describe(1, 999, "Nobody's");
  db.comment(1, "Work disk");
  db.comment(99, "No such disk");
  db.comment(1, "Work disk, second thoughts");

  DBNode* cat = import();
  ASSERT_NE(cat, nullptr);
  ASSERT_EQ(tree.roots().size(), 1u);
  EXPECT_EQ(cat->Text, "My Old \xC3\xBC" "ooks");
  TCatalogRec* rec = AsCatalog(cat->Data);
  EXPECT_TRUE(rec->Modified);
  EXPECT_FALSE(rec->FileOffsetsValid);
  // A fresh import has no file of its own yet, which goes with its being marked as modified.
  EXPECT_TRUE(rec->FileName.isEmpty());
  EXPECT_FALSE(rec->Kind & ifInSearch);
  ASSERT_EQ(cat->childCount(), 2);

  DBNode* work = cat->child(0);
  TDiskRec* disk = AsDisk(work->Data);
  EXPECT_EQ(work->Text, "WORK");
  EXPECT_EQ(disk->Description, "Work disk, second thoughts");
  EXPECT_EQ(+(disk->FileCount), 8);  // six files and two archives
  // M1, M2 and X are counted here and not in FileCount.
  EXPECT_EQ(+(disk->ArchivedFileCount), 3);
  // DOCS, SUB, LAST and INNER; the archives have nodes too but do not count as folders.
  EXPECT_EQ(+(disk->FolderCount), 4u);
  // README.TXT and mIXed.Txt; the two archives in the root are not included.
  EXPECT_EQ(+(disk->RootFileCount), 2);
  EXPECT_EQ(+(disk->ListSlot[0]), -1);
  EXPECT_TRUE(disk->Kind & ifDescribedFiles);
  // A name wholly in capitals is rewritten with a capital first letter and the rest small, while a
  // name in mixed case only gets its first letter raised.
  EXPECT_EQ(entryNames(work), (std::vector<QByteArray>{"Readme.txt", "MIXed.Txt"}));
  EXPECT_EQ(PText(entry(work, "Readme.txt")->Description), "Line one\r\nLine two");

  DBNode* docsNode = child(work, "Docs");
  ASSERT_NE(docsNode, nullptr);
  EXPECT_EQ(PText(AsFolder(docsNode->Data)->Description), "Documents");
  // 200 for the letter plus 50 from SUB: a folder's total includes its sub-folders.
  EXPECT_EQ(total(docsNode), 250);
  EXPECT_EQ(total(child(docsNode, "Sub")), 50);

  DBNode* zip = child(work, "Backup.zip");
  DBNode* arj = child(work, "Other.arj");
  ASSERT_TRUE(zip && arj);
  EXPECT_TRUE(zip->Data->Kind & ifArchive);
  EXPECT_EQ(+(zip->ImageIndex), iiArchiveClosed);
  EXPECT_EQ(total(zip), 300);  // the archive's size, not its members'
  EXPECT_EQ(entryNames(zip), (std::vector<QByteArray>{"M1.txt", "M2.txt"}));
  EXPECT_TRUE(entry(zip, "M1.txt")->Kind & ifArchive);
  EXPECT_EQ(PText(entry(zip, "M1.txt")->Description), "Inside");
  EXPECT_TRUE(zip->Data->Kind & ifDescribedFiles);
  // Confirms that the second archive did not end up inside the first.
  EXPECT_EQ(zip->childCount(), 0);
  EXPECT_EQ(entryNames(arj), (std::vector<QByteArray>{"X.txt"}));

  DBNode* last = child(work, "Last");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(total(child(last, "Inner")), 70);
  EXPECT_EQ(total(last), 100);  // closed at the disk's end with its open sub-folder

  EXPECT_EQ(entryNames(cat->child(1)), (std::vector<QByteArray>{"Only.txt"}));

  EXPECT_EQ(fakeUi.callsOf("wait").at(0).caption, "Importing Quillbox database...");
  EXPECT_DOUBLE_EQ(fakeUi.waitTotal, 2);
  EXPECT_DOUBLE_EQ(fakeUi.waitDone, 2);
  EXPECT_EQ(fakeUi.callsOf("status").at(0).caption, "Importing Quillbox database, please wait...");
  EXPECT_FALSE(fakeUi.waitShowing);
  EXPECT_TRUE(fakeUi.status.isEmpty());
  EXPECT_TRUE(fakeUi.messages().empty());
}

// Disk records: names, media kinds from the type byte and capacity, dates, geometry.
TEST_F(QuillboxImportTest, DisksTakeNameKindDateAndGeometry) {
  struct Case {
    uint8_t type;
    int32_t capacity;
    uint8_t kind;
  };
  // The type byte alone does not settle the kind: type 2 stands for three floppy kinds that differ
  // in capacity. The last row is a hard disk in spite of its 1000 bytes.
  const std::vector<Case> cases = {
      {2, 1474560, media::mkFloppy35HD},   {2, 737280, media::mkFloppy35DD},
      {2, 2949120, media::mkFloppy35EHD},  {1, 1228800, media::mkFloppy525HD},
      {0, 368640, media::mkFloppy525DD},   {(1 << 5) | 4, 681574400, media::mkCdRom},
      {3, 209715200, media::mkHardDisk},  {(2 << 5) | 9, 1000, media::mkHardDisk},
  };
  // Disk numbers start at 1 while the table starts at 0.
  for (size_t i = 0; i < cases.size(); ++i)
    db.disk(int16_t(i + 1), "D" + QByteArray::number(int(i)), cases[i].type, cases[i].capacity);
  // An empty disk name and an empty header make the import fall back to the default texts checked
  // below.
  db.disks[0].name.clear();
  db.header.clear();

  DBNode* cat = import();
  ASSERT_NE(cat, nullptr);
  EXPECT_EQ(cat->Text, "Quillbox Catalog");
  ASSERT_EQ(cat->childCount(), int(cases.size()));
  EXPECT_EQ(cat->child(0)->Text, "(unknown)");
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const TDiskRec* d = AsDisk(cat->child(int(i))->Data);
    EXPECT_EQ(+(d->MediaKind), cases[i].kind);
    // The icon is found by adding the media kind to a base, so the drive icons must stay in the
    // order of the kinds.
    EXPECT_EQ(+(cat->child(int(i))->ImageIndex), iiDriveBase + cases[i].kind);
    EXPECT_EQ(d->FileSystem, cases[i].kind == media::mkCdRom ? "CDFS" : "FAT");
    // Sizes are stored as whole clusters, so a capacity may come back changed by less than one
    // cluster. The product is formed in 64 bits to rule out an overflow.
    const int64_t cluster = int64_t(d->BytesPerSector) * d->SectorsPerCluster;
    EXPECT_LT(std::abs(DiskSize(d, dsTotal) / 10000 - cases[i].capacity), cluster);
    EXPECT_LT(std::abs(DiskSize(d, dsFree) / 10000 - cases[i].capacity / 4), cluster);
    EXPECT_EQ(+(d->MaxNameLength), 255);
    EXPECT_EQ(+(d->SerialNumber), 0u);
    EXPECT_TRUE(d->VolumeLabel.isEmpty());
    EXPECT_EQ(util::FromDayCount(d->CatalogedOn), QDateTime(QDate(1994, 3, 15), QTime(0, 0)));
  }
}

TEST_F(QuillboxImportTest, MissingSideFiles) {
  db.disk(1, "ONE");
  db.file(1, "A.TXT", 1);
  const QString dsk = db.write(tmp.path());
  // Without the comment file the header is gone too, since it is that file's first line; the
  // catalog then takes the default name.
  QFile::remove(tmp.filePath("OLDBASE.CMT"));
  QFile::remove(tmp.filePath("OLDBASE.FDS"));
  DBNode* cat = ImportQuillbox(tree, dsk);
  ASSERT_NE(cat, nullptr);
  EXPECT_EQ(cat->Text, "Quillbox Catalog");
  EXPECT_TRUE(fakeUi.messages().empty());
  // Takes the first catalog out of the tree before the same database is imported again.
  DeleteItemNode(cat);

  // Losing the file list is reported, yet the import still returns a catalog with its disk, which
  // then has no entries.
  QFile::remove(tmp.filePath("OLDBASE.FIL"));
  cat = ImportQuillbox(tree, dsk);
  ASSERT_NE(cat, nullptr);
  ASSERT_EQ(fakeUi.messages().size(), 1u);
  EXPECT_EQ(fakeUi.messages()[0].caption, "Problem");
  EXPECT_EQ(fakeUi.messages()[0].text, "Can't open Quillbox catalog file!");
  EXPECT_EQ(fakeUi.messages()[0].icon, ui::MsgIcon::Error);
  ASSERT_EQ(cat->childCount(), 1);
  EXPECT_EQ(+(cat->child(0)->Data->Next), nullptr);
}

// Faulty databases: refused with the file and the fault named, nothing left in the tree,
// the wait window and status text closed.
TEST_F(QuillboxImportTest, MalformedDatabasesAreRefusedWhole) {
  struct Case {
    const char* what;
    std::function<void(QuillboxWriter&)> damage;
    const char* file;
    QString fault;
    int chop = 0;  // bytes cut from the end of `file` after writing
  };
  // Both size faults report 77: two disk records of 39 bytes less 1, and four file records of 20
  // bytes less 3.
  const std::vector<Case> cases = {
      {"disk list cut short", [](QuillboxWriter&) {}, "OLDBASE.DSK", "the file size 77 is no multiple of 39 bytes", 1},
      {"impossible date", [](QuillboxWriter& w) { w.disks.back().month = 13; }, "OLDBASE.DSK",
       "disk record 2 has the impossible date 15.13.1994"},
      {"negative capacity", [](QuillboxWriter& w) { w.disks.back().capacity = -5; },
       "OLDBASE.DSK", "disk record 2 has a negative size"},
      {"disk name too long", [](QuillboxWriter& w) { w.disks.back().nameLength = 25; },
       "OLDBASE.DSK", "disk record 2 has a name longer than 20 characters"},
      {"comment without number",
       [](QuillboxWriter& w) {
         // Past the part the dialog looks at.
         for (int i = 0; i < 40; ++i) w.comment(1, "a comment line of some length");
         w.comments += "abcdefgh\r\n";
       },
       "OLDBASE.CMT", "line 42 does not begin with a disk number"},
      {"file list cut short", [](QuillboxWriter&) {}, "OLDBASE.FIL", "the file size 77 is no multiple of 20 bytes", 3},
      {"negative file size", [](QuillboxWriter& w) { w.records[3].size = -1; }, "OLDBASE.FIL",
       "file record 4 has a negative size"},
      {"negative archive size", [](QuillboxWriter& w) { w.records[0].attributes = kArc; w.records[0].size = -9; },
       "OLDBASE.FIL", "file record 1 has a negative size"},
      {"file name too long", [](QuillboxWriter& w) { w.records[3].nameLength = 13; },
       "OLDBASE.FIL", "file record 4 has a name longer than 12 characters"},
      {"description cut short",
       [](QuillboxWriter& w) { w.descriptions += QByteArray("\x01\x00\x05", 3); }, "OLDBASE.FDS",
       "description 2 is cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from the same sound database. Its file records are DIR, A.TXT, the step up
    // and B.TXT, so records[3] is B.TXT, which the messages call record 4 because they count from
    // 1.
    QuillboxWriter w;
    w.disk(1, "ONE");
    w.disk(2, "TWO");
    w.dir(1, "DIR");
    w.file(1, "A.TXT", 10);
    w.up(1);
    w.file(2, "B.TXT", 20);
    w.describe(1, 2, "A file");
    c.damage(w);
    const QString dsk = w.write(tmp.path());
    // Cutting bytes has to wait until the files are written, unlike the other damage, which
    // changes the records beforehand.
    if (c.chop) {
      QByteArray bytes = testsupport::readFile(tmp.filePath(c.file));
      bytes.chop(c.chop);
      QuillboxWriter::put(tmp.filePath(c.file), bytes);
    }
    fakeUi.clear();
    EXPECT_EQ(ImportQuillbox(tree, dsk), nullptr);
    // No partly built catalog may remain, even when the fault lies in a late record.
    EXPECT_TRUE(tree.roots().empty());
    ASSERT_EQ(fakeUi.messages().size(), 1u);
    const testsupport::UiCall m = fakeUi.messages()[0];
    EXPECT_EQ(m.caption, "Quillbox Import");
    EXPECT_EQ(m.icon, ui::MsgIcon::Error);
    EXPECT_TRUE(m.text.contains(QString(c.file) + ": " + c.fault)) << m.text.toStdString();
    EXPECT_FALSE(fakeUi.waitShowing);
    EXPECT_TRUE(fakeUi.status.isEmpty());
  }
}

// Damage the import can live with: imported, nothing lost that was sound.
TEST_F(QuillboxImportTest, ToleratedOddities) {
  db.disk(1, "ONE");
  db.up(1);  // at the level of the disk: closes nothing
  db.dir(1, "DIR");
  db.file(1, "A.TXT", 10);
  db.up(1);
  // The first step up closes DIR; this one finds the disk's root already reached, so B.TXT goes
  // into the root.
  db.up(1);
  db.file(1, "B.TXT", 20);
  db.file(7, "STRAY.TXT", 1);  // a disk the list does not have
  db.file(1, "C.TXT", 30);     // disk 1 again: appended to its root
  DBNode* cat = import();
  ASSERT_NE(cat, nullptr);
  DBNode* one = cat->child(0);
  EXPECT_EQ(entryNames(one), (std::vector<QByteArray>{"B.txt", "C.txt"}));
  EXPECT_EQ(entryNames(child(one, "Dir")), (std::vector<QByteArray>{"A.txt"}));
  // A.TXT, B.TXT and C.TXT; the stray file is counted nowhere.
  EXPECT_EQ(+(AsDisk(one->Data)->FileCount), 3);
  EXPECT_EQ(+(AsDisk(one->Data)->FolderCount), 1u);
  EXPECT_TRUE(fakeUi.messages().empty());
}

TEST_F(QuillboxImportTest, QuestionBeforeTheDialog) {
  // The fake returns this answer to the next question, so each answer must be set before its call.
  fakeUi.answer(ui::mbNo);
  EXPECT_FALSE(descriptions::ConfirmQuillboxImport());
  fakeUi.answer(ui::mbYes);
  EXPECT_TRUE(descriptions::ConfirmQuillboxImport());
  const testsupport::UiCall q = fakeUi.messages().at(0);
  EXPECT_EQ(q.caption, "Quillbox Import");
  EXPECT_EQ(q.buttons, ui::mbYes | ui::mbNo);
  EXPECT_EQ(q.icon, ui::MsgIcon::Question);
  // Breaks only between the paragraph and the question, never inside a sentence.
  EXPECT_EQ(q.text,
            "Ondrak can import catalog data from its predecessor, Quillbox 3.5, disk catalog "
            "program for DOS, but imported catalog will lack some information missing in the old "
            "database.\r\rAre you sure you want to import Quillbox database?");
}

}  // namespace

namespace {

TEST_F(QuillboxImportTest, AsAJobTheCatalogIsBuiltApartAndJoinsTheTreeInOneStep) {
  testsupport::EnsureCoreApp();
  db.disk(1, "WORK");
  db.dir(1, "DOCS");
  db.file(1, "A.TXT", 50);
  const QString dsk = db.write(tmp.path());
  // The watch must exist before the import starts, or it would miss the change it is meant to
  // count.
  testsupport::TTreeWatch changes(tree);
  DBNode* cat = nullptr;
  std::thread::id worker;
  jobs::RunAndWait([&] {
    worker = std::this_thread::get_id();
    cat = ImportQuillbox(tree, dsk);
  });
  EXPECT_NE(worker, std::this_thread::get_id());
  ASSERT_TRUE(cat);
  EXPECT_EQ(tree.roots(), std::vector<DBNode*>{cat});
  ASSERT_EQ(cat->childCount(), 1);
  DBNode* docs = cat->child(0)->childCount() == 1 ? cat->child(0)->child(0) : nullptr;
  ASSERT_TRUE(docs);
  // The nodes are built apart from the tree, so this checks that nodes deep in the catalog belong
  // to it after joining.
  EXPECT_EQ(docs->tree(), &tree);
  EXPECT_EQ(changes.changes, 1);  // the whole catalog, once
  EXPECT_FALSE(changes.offOwner);
  EXPECT_TRUE(AsCatalog(cat->Data)->Modified);

  // A damaged one leaves the tree as it was.
  db.records.back().size = -1;  // the file's
  const QString broken = db.write(tmp.path());
  fakeUi.answer(ui::mbOK);
  jobs::RunAndWait([&] { EXPECT_EQ(ImportQuillbox(tree, broken), nullptr); });
  EXPECT_EQ(tree.roots(), std::vector<DBNode*>{cat});
  // Still 1, so the refused import did not add a catalog even for a moment.
  EXPECT_EQ(changes.changes, 1);
}

}  // namespace
