// Carrying descriptions over: real scans of a temporary tree, described, changed on disk
// and scanned again as an update (or a new disk) with the add/update-disk hooks.
#include <QDateTime>
#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>

#include "adddisk/CarryOver.h"
#include "catalogfile/CatalogFileTestUtil.h"
#include "scan/ScanFixture.h"

namespace {

// Keeps the lines given to SetFoundLine in order, empty ones included, so a test can compare the
// whole sequence.
class TFoundLineProgress : public TRecordingProgress {
 public:
  void SetFoundLine(const QString& t) override { found << t; }
  QStringList found;
};

// A test scans the tree with scanned(), marks items of that image, changes the files and scans
// again with carryScan(). The hooks are a member, so whatever they hold outlasts a single scan and
// can be looked at afterwards.
class CarryOverTest : public ScanFixture {
 protected:
  // Describes a catalogued file as the description editor does (its holder is marked).
  static void describe(DBNode* holder, const QByteArray& name, const QByteArray& description,
                       uint8_t category = 0) {
    TFileEntryRec* e = fileIn(holder, name);
    ASSERT_NE(e, nullptr) << name.constData();
    SetEntryDescription(e, description);
    e->Category = category;
    // The mark goes on the node that directly holds the file, so a file in Docs marks Docs and not
    // the disk. An empty description leaves the mark as it was.
    if (!description.isEmpty()) holder->Data->Kind |= ifDescribedFiles;
  }
  void setWriteTime(const QString& rel, const QDateTime& t) const {
    QFile f(root + '/' + rel);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
  }
  // Scans with carrying over switched on. A null updateDisk adds a new disk; otherwise a
  // successful scan replaces that disk, and pointers into the old image must not be used
  // afterwards.
  scan::TScanOutcome carryScan(DBNode* updateDisk, bool fromAllDisks = false,
                               const QByteArray& diskName = "Medium") {
    scan::TScanRequest r = request();
    r.diskName = diskName;
    r.updateDisk = updateDisk;
    r.options.keepCurrent = true;
    r.options.carryFromAllDisks = fromAllDisks;
    scan::TDiskScanner scanner(progress, hooks);
    return scanner.ScanDisk(r);
  }
  DBNode* scanned(const QByteArray& diskName = "Medium") {
    scan::TScanRequest r = request();
    r.diskName = diskName;
    const scan::TScanOutcome out = run(r);
    // A nonfatal check, because fatal assertions need a function returning void.
    EXPECT_TRUE(out.succeeded);
    return out.disk;
  }

  adddisk::TAddDiskHooks hooks;
};

TEST_F(CarryOverTest, UnchangedAndMovedItemsKeepTheirDescriptionsChangedFilesLoseThem) {
  file("same.txt", "aaa");
  file("Docs/grown.txt", "b");
  file("Docs/touched.txt", "c");
  file("Old/moved.txt", "m");
  file("Photos/p.jpg", "p");
  DBNode* old = scanned();
  describe(old, "same.txt", "Same", 2);
  describe(folderAt(old, "Docs"), "grown.txt", "Grown");
  describe(folderAt(old, "Docs"), "touched.txt", "Touched", 1);
  describe(folderAt(old, "Old"), "moved.txt", "Moved", 3);
  TFolderRec* photos = AsFolder(folderAt(old, "Photos")->Data);
  SetFolderDescription(photos, "Holiday");
  photos->Reserved = 5;
  photos->Category = 4;

  // The content grows from 1 byte to 6, so the size no longer matches the old entry.
  file("Docs/grown.txt", "bigger");
  // The content stays the same, so the write time, now an hour back, is all that differs.
  setWriteTime("Docs/touched.txt", QDateTime::currentDateTime().addSecs(-3600));
  // A rename keeps size and write time, so the entry still matches although its folder has changed
  // from Old to Docs.
  ASSERT_TRUE(QFile::rename(root + "/Old/moved.txt", root + "/Docs/moved.txt"));
  const scan::TScanOutcome out = carryScan(old);
  ASSERT_TRUE(out.succeeded);
  ASSERT_EQ(cat.catalog()->childCount(), 1);  // the old image is gone

  const struct {
    const char* folder;
    const char* name;
    const char* description;
    uint8_t category;
  } cases[] = {
      {"", "same.txt", "Same", 2},
      {"Docs", "grown.txt", "", 0},    // size changed
      {"Docs", "touched.txt", "", 0},  // write time changed
      {"Docs", "moved.txt", "Moved", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TFileEntryRec* e = fileIn(folderAt(out.disk, c.folder), c.name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(PText(e->Description), c.description);
    EXPECT_EQ(e->Category, c.category);
  }
  EXPECT_TRUE(ItemIs(out.disk->Data, ifDescribedFiles));
  // Of the three files in Docs only moved.txt still has a description, so the mark on Docs can
  // come from that file alone.
  EXPECT_TRUE(ItemIs(folderAt(out.disk, "Docs")->Data, ifDescribedFiles));
  const TFolderRec* newPhotos = AsFolder(folderAt(out.disk, "Photos")->Data);
  EXPECT_EQ(PText(newPhotos->Description), "Holiday");
  EXPECT_EQ(newPhotos->Reserved, 5);
  EXPECT_EQ(newPhotos->Category, 4);
}

// Writing a file into a folder (exporting its descriptions does) changes the folder's time:
// the folder at the same path keeps its description all the same, while one of the same
// name elsewhere still needs an equal time. What is still on the medium and lost its
// description is counted.
TEST_F(CarryOverTest, AFolderKeepsItsDescriptionByPathAndLostDescriptionsAreCounted) {
  file("A/Docs/x.txt", "x");
  file("A/Docs/kept.txt", "k");
  file("B/y.txt", "y");
  DBNode* old = scanned();
  SetFolderDescription(AsFolder(folderAt(old, "A/Docs")->Data), "Docs of A");
  AsFolder(folderAt(old, "A/Docs")->Data)->Category = 3;
  describe(folderAt(old, "A/Docs"), "x.txt", "X");
  describe(folderAt(old, "A/Docs"), "kept.txt", "Kept");
  describe(folderAt(old, "B"), "y.txt", "Y");

  file("A/Docs/x.txt", "bigger");  // changed: its description is lost
  ASSERT_TRUE(QFile::remove(root + "/B/y.txt"));  // gone: nothing to count
  mkdir("B/Docs");
  auto setFolderTime = [&](const QString& rel, int secondsAgo) {
    const timespec t = {QDateTime::currentSecsSinceEpoch() - secondsAgo, 0};
    const timespec times[2] = {t, t};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(root + '/' + rel).constData(), times, 0), 0);
  };
  setFolderTime("A/Docs", 3600);
  setFolderTime("B/Docs", 7200);
  const scan::TScanOutcome out = carryScan(old);
  ASSERT_TRUE(out.succeeded);

  const TFolderRec* docs = AsFolder(folderAt(out.disk, "A/Docs")->Data);
  EXPECT_EQ(PText(docs->Description), "Docs of A");
  EXPECT_EQ(docs->Category, 3);
  EXPECT_TRUE(PText(AsFolder(folderAt(out.disk, "B/Docs")->Data)->Description).isEmpty());
  EXPECT_EQ(PText(fileIn(folderAt(out.disk, "A/Docs"), "kept.txt")->Description), "Kept");
  EXPECT_EQ(hooks.Lost(), 1);
}

// Matching goes by name across the two kinds: the file Notes becomes a folder and the folder Thing
// becomes a file, and each new item takes description and category from its namesake.
TEST_F(CarryOverTest, AFileAndAFolderOfTheSameNameTakeEachOthersDescription) {
  file("Notes", "n");
  file("Thing/x.txt", "x");
  DBNode* old = scanned();
  describe(old, "Notes", "File notes", 1);
  TFolderRec* thing = AsFolder(folderAt(old, "Thing")->Data);
  SetFolderDescription(thing, "Folder thing");
  thing->Reserved = 6;
  thing->Category = 5;
  old->Data->Kind &= ~ifDescribedFiles;  // only the carried folder description may set it

  ASSERT_TRUE(QFile::remove(root + "/Notes"));
  mkdir("Notes");
  ASSERT_TRUE(QDir(root + "/Thing").removeRecursively());
  file("Thing", "t");
  const scan::TScanOutcome out = carryScan(old);
  ASSERT_TRUE(out.succeeded);
  const TFolderRec* notes = AsFolder(folderAt(out.disk, "Notes")->Data);
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(PText(notes->Description), "File notes");
  EXPECT_EQ(notes->Category, 1);
  EXPECT_EQ(notes->Reserved, 0);  // a file has no flags to give
  const TFileEntryRec* thingFile = fileIn(out.disk, "Thing");
  ASSERT_NE(thingFile, nullptr);
  EXPECT_EQ(PText(thingFile->Description), "Folder thing");
  EXPECT_EQ(thingFile->Category, 5);
  EXPECT_TRUE(ItemIs(out.disk->Data, ifDescribedFiles));
}

// Every name is found, whatever it begins with; spellings that differ only in case are
// different files, and a file renamed to another case is a different file.
TEST_F(CarryOverTest, NamesAreFoundByTheirExactBytesWhateverTheirFirstCharacter) {
  // The escaped names are UTF-8 bytes whose first letter lies outside ASCII. Three spellings of
  // readme differ only in case, so the test needs a file system that keeps them as three files.
  const QByteArray names[] = {"_under.txt", "~tilde",       "1digit",     "\xC3\x84rger.txt",
                              "zeta",       "\xC3\xA9mile", "[x]",        "readme.txt",
                              "README.TXT", "ReadMe.txt",   "Renamed.txt"};
  for (const QByteArray& n : names) file(QString::fromUtf8(n), "same bytes");
  // All files have the same size. This time sets readme.txt apart from its two namesakes, so
  // taking the wrong spelling shows up as a lost or a foreign description.
  setWriteTime("readme.txt", QDateTime::currentDateTime().addSecs(-7200));
  DBNode* old = scanned();
  for (const QByteArray& n : names) describe(old, n, "About " + n);

  // Size and write time survive the rename, which leaves the spelling as the only difference.
  ASSERT_TRUE(QFile::rename(root + "/Renamed.txt", root + "/renamed.txt"));
  const scan::TScanOutcome out = carryScan(old);
  ASSERT_TRUE(out.succeeded);
  for (const QByteArray& n : names) {
    if (n == "Renamed.txt") continue;
    SCOPED_TRACE(n.constData());
    const TFileEntryRec* e = fileIn(out.disk, n);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(PText(e->Description), "About " + n);
  }
  EXPECT_TRUE(PText(fileIn(out.disk, "renamed.txt")->Description).isEmpty());
}

TEST_F(CarryOverTest, SourceDisksFollowTheModeAndTheChosenSource) {
  file("x.txt", "x");
  const struct {
    const char* what;
    bool update;
    bool fromAllDisks;
    const char* expected;
  } cases[] = {
      {"new disk: every disk of the catalog", false, false, "From A"},
      {"update: the updated disk only", true, false, ""},
      {"update: every disk of the catalog", true, true, "From A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    while (cat.catalog()->childCount() > 0) DeleteItemNode(cat.catalog()->child(0));
    DBNode* a = scanned("A");
    describe(a, "x.txt", "From A");
    // B is scanned from the same tree but gets no description. The result therefore tells the
    // source: "From A" means that A was searched, an empty text that only B was.
    DBNode* b = scanned("B");
    const scan::TScanOutcome out = carryScan(c.update ? b : nullptr, c.fromAllDisks, "B");
    ASSERT_TRUE(out.succeeded);
    EXPECT_EQ(PText(fileIn(out.disk, "x.txt")->Description), c.expected);
    // Carrying over copies: A keeps its own text. A is never the updated disk, so the pointer is
    // still good here.
    EXPECT_EQ(PText(fileIn(a, "x.txt")->Description), "From A");
  }
}

// A catalog read from its file: the chains of folders without described files are read
// only when categories or flag names can give their entries a meaning.
TEST_F(CarryOverTest, FolderChainsAreReadWhenCategoriesOrFlagNamesExist) {
  const struct {
    const char* what;
    bool category;
    bool flagName;
    bool plainRead;
  } cases[] = {
      {"neither", false, false, false},
      {"a category", true, false, true},
      {"a flag name", false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DBTree built;
    testsupport::CatalogBuilder b(built, "Lazy");
    if (c.category) b.rec()->Categories.append({"Music", 1});
    if (c.flagName) b.rec()->FlagNames[1] = "Lent";
    DBNode* disk = b.disk("D");
    b.file(b.folder(disk, "Described"), "d.txt", 1, "Described file");
    b.file(b.folder(disk, "Plain"), "p.txt", 2)->Category = 1;
    const QString path = tmp.filePath("lazy.ctf");
    QFile::remove(path);
    cftest::Save(b.catalog(), path);

    DBTree reopened;
    DBNode* lazyDisk = ReadCatalogFile(reopened, path)->child(0);
    TFoundLineProgress found;
    adddisk::TCarryOverList list;
    list.Collect({lazyDisk}, found);
    DBNode* plain = folderAt(lazyDisk, "Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(AsFolder(plain->Data)->FilesInMemory != 0, c.plainRead);
    EXPECT_EQ(list.size(), c.plainRead ? 2u : 1u);
    EXPECT_EQ(found.paths, QStringList({"D"}));
    EXPECT_EQ(found.found,
              QStringList({"( Descriptions found so far: 0 )", ""}));  // cleared when done
  }
}

TEST_F(CarryOverTest, ACancelledUpdateKeepsTheOldDiskAndEmptiesTheList) {
  file("a.txt", "a");
  file("Sub/b.txt", "b");
  DBNode* old = scanned();
  describe(old, "a.txt", "A");
  const TFileEntryRec* a = fileIn(old, "a.txt");
  // A new entry like a.txt takes its description while the list is filled.
  auto probe = [&] {
    TFileEntryRec* e = NewFileEntry("a.txt");
    e->Size = a->Size;
    e->WriteTime = a->WriteTime;
    hooks.CarryOverDescription(e, old, nullptr);
    const QByteArray description = PText(e->Description).toByteArray();
    FreeFileEntry(old->Data, e);
    return description;
  };
  scan::TScanRequest r = request();
  r.updateDisk = old;
  hooks.CollectOldDescriptions(r, progress);
  ASSERT_EQ(probe(), "A");

  progress.cancelAtPath = 1;  // the walk's first folder, after the collection's disk name
  EXPECT_TRUE(carryScan(old).cancelled);
  ASSERT_EQ(cat.catalog()->childCount(), 1);
  EXPECT_EQ(cat.catalog()->child(0), old);
  EXPECT_EQ(PText(fileIn(old, "a.txt")->Description), "A");
  EXPECT_EQ(probe(), "");
}

}  // namespace
