#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "SessionFixture.h"
#include "catalogfile/CatalogReader.h"
#include "catalogio/InterruptedSave.h"
#include "catalogio/SaveSizes.h"

using namespace catalogio;
using namespace catalogiotest;
using testsupport::readFile;

namespace {

const QString kNoSpace = "There is not enough disk space on destination drive to save the catalog.";

class LowSpaceTest : public SessionTest {
 protected:
  // Makes the system's temporary folder lie on another file system than the catalogs.
  bool UseOtherFileSystemForTemporaries() {
    if (!other.isValid()) return false;
    // Different device numbers mean different file systems, between which a rename cannot move a
    // file. If both folders shared one, these tests would not reach the copy, so the callers skip.
    const std::optional<TFileId> a = FileIdOf(other.path()), b = FileIdOf(catalogs());
    if (!a || !b || a->dev == b->dev) return false;
    env.set("TMPDIR", other.path());
    return true;
  }
  // Bytes the catalog takes when saved now.
  int64_t SavedSize(DBNode* cat) {
    const QString scratch = home.filePath("scratch.ctf");
    // Written without CommitSave, so the records keep their offsets and measuring does not disturb
    // the catalog. The stream is closed before the size is read, so that everything has reached
    // the file.
    TWriteStream out(scratch);
    WriteCatalog(cat, out);
    out.close();
    return QFileInfo(scratch).size();
  }
  static std::string FileContent(const QString& file) {
    // This `other` is a tree of its own, not the temporary folder of the fixture. Reading into it
    // makes the dump show what the file holds, independent of the catalog open in the test.
    DBTree other;
    return Dump(ReadCatalogFile(other, file));
  }
  bool NoTemporaries() const {
    // The pattern matches names that begin with "ctf", so shelf.ctf and its backup do not count.
    for (const QString& folder : {catalogs(), other.path()})
      if (!QDir(folder).entryList({"ctf*"}, QDir::AllEntries).isEmpty()) return false;
    return true;
  }

  QTemporaryDir other{"/dev/shm/catalogio-XXXXXX"};
};

TEST_F(LowSpaceTest, TemporaryFileOnAnotherFileSystem) {
  if (!UseOtherFileSystemForTemporaries()) GTEST_SKIP() << "no second file system for /dev/shm";
  MakeCatalogFile(path("shelf.ctf"), "Shelf");
  const QByteArray old = readFile(path("shelf.ctf"));
  // This catalog just yields the sizes and the expected content. It is removed before the cases,
  // which open their own.
  DBNode* probe = Open(path("shelf.ctf"));
  Modify(probe);
  const int64_t size = SavedSize(probe), oldSize = old.size();
  const std::string newContent = Dump(probe);
  DeleteItemNode(probe);
  // Keeps the first case from giving a negative amount. With size 1000 and oldSize 900 the cases
  // offer 99, 999 and 1000 bytes: 99 + 900 is still one short, 999 is enough once the old file is
  // gone, and 1000 fits beside it.
  ASSERT_GT(size, oldSize);

  struct Case {
    const char* what;
    int64_t free;
    bool saved;
    bool backup;
  };
  const Case cases[] = {
      {"too little even without the old file", size - oldSize - 1, false, false},
      {"room only once the old file is gone", size - 1, true, false},
      {"room beside the old file", size, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each round starts from the old file without a backup, whatever the round before left behind.
    testsupport::writeFile(path("shelf.ctf"), old);
    QFile::remove(path("shelf.BAK"));
    DBNode* cat = Open(path("shelf.ctf"));
    Modify(cat);
    // A precondition of the cases: the space offered must not exceed one and a half times the
    // estimate.
    ASSERT_LE(double(c.free), 1.5 * double(EstimateCatalogSize(cat)));
    session.SetFreeSpaceProbe([&](const QString&) { return c.free; });
    ui.clear();
    EXPECT_EQ(session.SaveCatalog(cat, false), c.saved);
    if (c.saved) {
      EXPECT_TRUE(ui.messages().empty());
      EXPECT_EQ(ui.callsOf("waittext").at(0).caption,
                "Moving catalog file to specified location...");
      EXPECT_EQ(FileContent(path("shelf.ctf")), newContent);
    } else {
      ASSERT_EQ(ui.messages().size(), 1u);
      EXPECT_EQ(ui.messages()[0].caption, "Save error");
      EXPECT_EQ(ui.messages()[0].text, kNoSpace);
      EXPECT_EQ(readFile(path("shelf.ctf")), old);
    }
    // A backup is the old file kept under another name, so it can exist only when there was room
    // for both.
    EXPECT_EQ(QFile::exists(path("shelf.BAK")), c.backup);
    EXPECT_EQ(Dump(cat), newContent);
    EXPECT_EQ(AsCatalog(cat->Data)->Modified, !c.saved);
    EXPECT_TRUE(NoTemporaries());
    DeleteItemNode(cat);
  }
}

TEST_F(LowSpaceTest, OldFileGoneFirstKeepsTheWrittenFileWhenTheMoveFails) {
  if (!UseOtherFileSystemForTemporaries()) GTEST_SKIP() << "no second file system for /dev/shm";
  MakeCatalogFile(path("shelf.ctf"), "Shelf");
  DBNode* cat = Open(path("shelf.ctf"));
  Modify(cat);
  const int64_t size = SavedSize(cat);
  const std::string newContent = Dump(cat);
  // One byte too few to keep the old file, so the save has to remove it before the new one is put
  // in place.
  session.SetFreeSpaceProbe([&](const QString&) { return size - 1; });

  // The old file cannot be removed: the user is asked, and Cancel leaves all as it was.
  SetFileStepFault([](const char* step) { return qstrcmp(step, "remove") ? 0 : EACCES; });
  // qstrcmp returns 0 for equal strings, so the fault yields EACCES for "remove" and 0, meaning no
  // fault, for other steps.
  ui.answer(ui::mbCancel);
  EXPECT_FALSE(session.SaveCatalog(cat, false));
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].text,
            "There was a problem while trying to replace old catalog file.\rIt seems this file "
            "is still in use, probably in some other application.\r\rIf everything else fails, "
            "you can select 'Cancel', and use 'Save As...'\rto save the catalog under different "
            "name.");
  EXPECT_TRUE(AsCatalog(cat->Data)->Stream);  // opened again on the old file
  EXPECT_EQ(Dump(cat), newContent);
  EXPECT_TRUE(NoTemporaries());

  // The old file is gone and the copy fails: the written file stays and is named.
  SetFileStepFault([](const char* step) { return qstrcmp(step, "copy") ? 0 : EIO; });
  // Now "remove" works and "copy" fails with EIO. At this point the old file no longer exists, so
  // deleting the temporary file would destroy the last copy on disk.
  ui.clear();
  EXPECT_FALSE(session.SaveCatalog(cat, false));
  ASSERT_EQ(ui.messages().size(), 1u);
  const QString text = ui.messages()[0].text;
  const QString prefix =
      "There was a problem while trying to replace old catalog file.\rThe saved catalog was kept "
      "in the file ";
  ASSERT_TRUE(text.startsWith(prefix)) << text.toStdString();
  // Takes the text up to the first full stop followed by a line break. Dots inside the path do no
  // harm, as no \r follows them.
  const QString kept = text.mid(prefix.size()).section(".\r", 0, 0);
  EXPECT_TRUE(kept.startsWith(other.path()));
  EXPECT_TRUE(text.endsWith("Input/output error"));
  // Ends the fault, so that the save further down can succeed.
  SetFileStepFault({});
  EXPECT_EQ(FileContent(kept), newContent);
  TCatalogRec* rec = AsCatalog(cat->Data);
  // The catalog reads from the kept file, but FileName still names the original place and Modified
  // stays set, so the next save goes to shelf.ctf again.
  EXPECT_EQ(rec->Stream->fileName(), kept);
  EXPECT_TRUE(rec->Modified);
  EXPECT_EQ(rec->FileName, path("shelf.ctf"));
  EXPECT_EQ(Dump(cat), newContent);  // read lazily from the kept file

  // A save with room enough puts it in place.
  session.SetFreeSpaceProbe(FreeSpace);
  ui.clear();
  EXPECT_TRUE(session.SaveCatalog(cat, false));
  EXPECT_EQ(FileContent(path("shelf.ctf")), newContent);
}

// A real small file system: the free space is measured, not given.
class SmallFileSystemTest : public LowSpaceTest {
 protected:
  // GTEST_SKIP returns at once, yet TearDown still runs. The mounted flag is set after a
  // successful mount, so a skipped test does not unmount anything.
  void SetUp() override {
    if (!UseOtherFileSystemForTemporaries()) GTEST_SKIP() << "no second file system for /dev/shm";
    small = home.filePath("small");
    QDir().mkpath(small);
    if (::mount("tmpfs", QFile::encodeName(small), "tmpfs", 0, "size=256k") != 0)
      GTEST_SKIP() << "cannot mount a tmpfs (needs root)";
    mounted = true;
  }
  void TearDown() override {
    // MNT_DETACH takes the file system out of the tree even while files on it are open, as the
    // catalog of the test still is at this point.
    if (mounted) ::umount2(QFile::encodeName(small), MNT_DETACH);
  }
  // Adds `count` files to the catalog's last disk.
  static void Grow(DBNode* cat, int count) {
    DBNode* disk = cat->children().back();
    // The disk's own files are read in before new ones are appended, since a catalog is loaded
    // lazily.
    EnsureFiles(disk);
    for (int i = 0; i < count; ++i) {
      TFileEntryRec* e = NewFileEntry("grown file number " + QByteArray::number(i));
      e->Size = i;
      AppendFileEntry(disk, e);
    }
    MarkDiskModified(disk, true);
  }
  QString small;
  bool mounted = false;
};

TEST_F(SmallFileSystemTest, SavesWhenTheOldFileMakesRoomAndAbortsWhenNothingDoes) {
  const QString target = small + "/shelf.ctf";
  MakeCatalogFile(target, "Shelf", 8, 30);  // about 50 KB
  const QByteArray old = readFile(target);
  // Leave less room than the grown catalog takes beside the old one.
  testsupport::writeFile(small + "/filler", QByteArray(150 * 1024, 'x'));

  // Of the 256 KB the filler takes 150 and the old catalog about 50, which leaves roughly 56 KB,
  // or 106 KB once the old file is gone. The two rounds aim above the larger figure and between
  // the two.
  DBNode* cat = Open(target);
  Grow(cat, 6000);  // far more than the whole file system
  const std::string grown = Dump(cat);
  EXPECT_FALSE(session.SaveCatalog(cat, false));
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].text, kNoSpace);
  EXPECT_EQ(readFile(target), old);
  EXPECT_EQ(Dump(cat), grown);
  DeleteItemNode(cat);

  // Opened afresh from the untouched old file, so the 6000 entries of the first round are gone.
  cat = Open(target);
  Grow(cat, 1200);  // fits once the old file is gone
  const std::string content = Dump(cat);
  const int64_t freeBefore = FreeSpace(small).value_or(0);
  ui.clear();
  EXPECT_TRUE(session.SaveCatalog(cat, false));
  // The new file is larger than the space measured before the save, so it could not have been
  // written beside the old one.
  EXPECT_LT(freeBefore, QFileInfo(target).size());  // the old file had to make room
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(FileContent(target), content);
  EXPECT_FALSE(QFile::exists(small + "/shelf.BAK"));
  EXPECT_TRUE(NoTemporaries());
  // NoTemporaries does not look into this folder, so it is checked separately.
  EXPECT_TRUE(QDir(small).entryList({"ctf*"}, QDir::AllEntries).isEmpty());
}

}  // namespace

namespace {

// A save with room for one copy only, killed at random moments in a child process: the
// catalog's name holds a complete catalog, or the note beside it names the complete copy,
// which the next open offers to put in place.
TEST_F(LowSpaceTest, AKilledSaveLeavesTheCatalogOrANamedCompleteCopy) {
  if (!UseOtherFileSystemForTemporaries()) GTEST_SKIP() << "no second file system for /dev/shm";
  const QString file = path("shelf.ctf");
  int restored = 0;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    MakeCatalogFile(file, "Shelf", 40, 40);
    DBNode* cat = Open(file);
    Modify(cat);
    const std::string newContent = Dump(cat);
    const int64_t oldSize = QFileInfo(file).size();
    session.SetFreeSpaceProbe([oldSize](const QString&) { return oldSize / 2; });
    const pid_t child = ::fork();
    if (child == 0) {
      session.SaveCatalog(cat, false);
      ::_exit(0);
    }
    ::usleep(useconds_t(std::rand() % 40000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    session.CloseCatalog(cat, false);

    const std::optional<QString> copy = InterruptedSaveCopy(file);
    if (copy) {
      EXPECT_EQ(FileContent(*copy), newContent);
      ui.clear();
      ui.answer(ui::mbYes);
      DBNode* reopened = Open(file);
      ASSERT_TRUE(reopened);
      ASSERT_FALSE(ui.messages().empty());
      EXPECT_TRUE(ui.messages().front().text.contains(*copy));
      EXPECT_EQ(Dump(reopened), newContent);
      EXPECT_FALSE(QFileInfo::exists(*copy));
      session.CloseCatalog(reopened, false);
      ++restored;
    } else {
      ASSERT_TRUE(QFileInfo::exists(file)) << "neither the catalog nor a copy";
      FileContent(file);  // complete: it reads without an error
    }
    // The next save leaves no temporary folder of the killed one behind.
    QDir(catalogs()).removeRecursively();
    QDir(other.path()).removeRecursively();
    QDir().mkpath(catalogs());
    QDir().mkpath(other.path());
  }
  RecordProperty("restored", restored);
}

}  // namespace
