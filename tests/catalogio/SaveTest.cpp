/*
 * Drives the session's SaveCatalog against real files in a private temporary home and checks the
 * file, the catalog in memory and the recorded dialogs afterwards. The usual path is to write a
 * catalog file, open it, change it, queue the user's answers, save, and compare a fresh reading of
 * the file with a dump of the open catalog. Answers and step faults have to be set before the
 * save, because the questions are asked inside that call. A fault hook stays installed until it is
 * replaced or the fixture is destroyed. Paths and settings come from the fixture, so each test
 * starts with its own folders and session.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "SessionFixture.h"
#include "catalogfile/CatalogReader.h"

using namespace catalogio;
using namespace catalogiotest;
using testsupport::readFile;
using testsupport::UiCall;

namespace {

const QString kInUse =
    "This file already exists and is in use.\rEnter new file name or close this file in other "
    "applications.";
const QString kCantCreate =
    "Can not create this file for writing.\rPlease enter a valid file name and path, on "
    "write-enabled device.";
const QString kReplaceFailed =
    "There was a problem while trying to replace old catalog file.\rIf everything else fails, "
    "you can select 'Cancel', and use 'Save As...'\rto save the catalog under different name.";

// Helpers shared by the save tests. They work on the fixture's tree and session, except for
// FileContent, which keeps away from both.
class SaveTest : public SessionTest {
 protected:
  // A catalog opened from `file`, with a change waiting to be saved.
  DBNode* OpenModified(const QString& file) {
    // The catalog is written out and opened again instead of being used as built, so that it has a
    // file behind it and parts still to be read. Modify then changes only the last of the two
    // disks, which makes the save deal with an untouched disk and a changed one.
    MakeCatalogFile(file, "Shelf");
    DBNode* cat = Open(file);
    Modify(cat);
    return cat;
  }
  // The content of a catalog file, read afresh.
  static std::string FileContent(const QString& file) {
    // A tree of its own keeps the reading independent of the session's nodes. It has to live until
    // Dump returns, since the dump may still read from the file.
    DBTree other;
    return Dump(ReadCatalogFile(other, file));
  }
  // No temporary file or folder is left anywhere.
  void ExpectNoTemporaries() {
    // The filter matches names that begin with "ctf", so "shelf.ctf" does not count as a leftover.
    // Hidden entries are included, so a temporary name with other attributes is not missed.
    for (const QString& folder : {catalogs(), tempFolder()})
      EXPECT_TRUE(QDir(folder).entryList({"ctf*"}, QDir::AllEntries | QDir::Hidden).isEmpty())
          << folder.toStdString();
  }
};

TEST_F(SaveTest, UnmodifiedCatalogNeedsNoSaving) {
  MakeCatalogFile(path("a.ctf"), "A");
  DBNode* cat = Open(path("a.ctf"));
  // Drops what opening the file recorded, so the empty list below speaks for the save alone.
  ui.clear();
  EXPECT_TRUE(session.SaveCatalog(cat, false));
  EXPECT_TRUE(ui.calls().empty());
}

TEST_F(SaveTest, FirstSaveProposesTheNameInTheCatalogFolder) {
  // This catalog has no file yet, which is why a plain save has to ask for a path. Its name holds
  // "/" and ":", neither of which may reach the proposed file name: "a/b:c" becomes "a_b_c", while
  // the title shows it unchanged.
  DBNode* cat = AddCatalogNode(tree, "a/b:c", NewCatalogRec());
  MarkCatalogModified(cat, true);
  ui.answerPath(path("abc.ctf"));
  ASSERT_TRUE(session.SaveCatalog(cat, false));

  const UiCall save = ui.callsOf("save").at(0);
  EXPECT_EQ(save.dialog.title, "Save Catalog \"a/b:c\" As ...");
  EXPECT_EQ(save.dialog.fileName, "a_b_c");
  EXPECT_EQ(save.dialog.initialDir, settings.CatalogPathEdit);
  EXPECT_EQ(save.dialog.filter, "Catalog Files (*.ctf)|*.ctf");
  EXPECT_EQ(save.dialog.defaultExt, "ctf");
  EXPECT_TRUE(save.dialog.overwritePrompt && save.dialog.pathMustExist &&
              save.dialog.noReadOnlyResult);
  EXPECT_EQ(ui.callsOf("status").front().caption, "Saving catalog...");
  EXPECT_EQ(ui.callsOf("status").back().caption, "");
  const UiCall wait = ui.callsOf("wait").at(0);
  EXPECT_EQ(wait.caption, "Saving catalog, please wait...");
  EXPECT_TRUE(wait.withProgress);
  EXPECT_FALSE(wait.withCancel);
  EXPECT_EQ(ui.waitTotal, 1);  // nothing to measure
  EXPECT_FALSE(ui.waitShowing);

  TCatalogRec* rec = AsCatalog(cat->Data);
  EXPECT_EQ(rec->FileName, path("abc.ctf"));
  EXPECT_TRUE(rec->Stream);
  EXPECT_FALSE(rec->Modified);
  EXPECT_EQ(FileContent(path("abc.ctf")), Dump(cat));
  ExpectNoTemporaries();

  // Save As starts from the catalog's own file.
  ui.answerPath(QString());
  // The empty path stands for a cancelled dialog, so the save returns false. Passing true asks for
  // a name even though the catalog now has a file.
  EXPECT_FALSE(session.SaveCatalog(cat, true));
  const UiCall saveAs = ui.callsOf("save").at(1);
  EXPECT_EQ(saveAs.dialog.fileName, path("abc.ctf"));
  EXPECT_EQ(saveAs.dialog.initialDir, catalogs());
}

TEST_F(SaveTest, SaveAsRefusesOpenCatalogsAndUnwritableNames) {
  MakeCatalogFile(path("a.ctf"), "A");
  MakeCatalogFile(path("b.ctf"), "B");
  DBNode* a = Open(path("a.ctf"));
  Open(path("b.ctf"));
  ASSERT_TRUE(QFile::link(path("b.ctf"), path("link-to-b.ctf")));
  const QByteArray before = readFile(path("b.ctf"));
  ui.clear();
  // One call to SaveCatalog uses up these four answers: three are refused with a warning and the
  // dialog is shown again, and the empty one ends it. The link shows that an open catalog is
  // recognised by its file and not just by its path.
  for (const QString& answer :
       {path("b.ctf"), path("link-to-b.ctf"), home.filePath("no/such/x.ctf"), QString()})
    ui.answerPath(answer);
  EXPECT_FALSE(session.SaveCatalog(a, true));
  std::vector<UiCall> m = ui.messages();
  ASSERT_EQ(m.size(), 3u);
  for (const UiCall& c : m) {
    EXPECT_EQ(c.caption, "File create error");
    EXPECT_EQ(c.icon, ui::MsgIcon::Warning);
  }
  EXPECT_EQ(m[0].text, kInUse);
  EXPECT_EQ(m[1].text, kInUse);
  EXPECT_EQ(m[2].text, kCantCreate);
  EXPECT_EQ(readFile(path("b.ctf")), before);
  EXPECT_EQ(AsCatalog(a->Data)->FileName, path("a.ctf"));

  // The catalog's own file is always acceptable.
  ui.answerPath(path("a.ctf"));
  EXPECT_TRUE(session.SaveCatalog(a, true));
}

TEST_F(SaveTest, BackupHoldsThePreviousContentByLinkOrCopy) {
  for (bool linksWork : {true, false}) {
    SCOPED_TRACE(linksWork ? "hard link" : "copy");
    // Both rounds build the same catalog, so a backup left from the first could satisfy the check
    // in the second.
    QFile::remove(path("shelf.BAK"));
    // In the second round the "link" step fails with EPERM, and the backup has to come about by
    // copying. In the first round the hook returns 0, which lets each step run.
    SetFileStepFault(
        [linksWork](const char* step) { return !linksWork && !qstrcmp(step, "link") ? EPERM : 0; });
    DBNode* cat = OpenModified(path("shelf.ctf"));
    const QByteArray old = readFile(path("shelf.ctf"));
    ASSERT_TRUE(session.SaveCatalog(cat, false));
    EXPECT_EQ(readFile(path("shelf.BAK")), old);
    EXPECT_EQ(FileContent(path("shelf.ctf")), Dump(cat));
    ExpectNoTemporaries();
    // The next round writes and opens the same path again, so this catalog must leave the tree
    // first.
    DeleteItemNode(cat);
  }

  settings.CreateBakCheck = false;
  DBNode* cat = OpenModified(path("other.ctf"));
  ASSERT_TRUE(session.SaveCatalog(cat, false));
  EXPECT_FALSE(QFile::exists(path("other.BAK")));
}

TEST_F(SaveTest, ReplacedFileKeepsModeGroupAndSymbolicLink) {
  QDir().mkpath(path("real"));
  DBNode* cat = OpenModified(path("real/shelf.ctf"));
  // Only the file was wanted here. The catalog is dropped with its change unsaved and opened again
  // below through the link.
  DeleteItemNode(cat);
  ASSERT_TRUE(QFile::link(path("real/shelf.ctf"), path("link.ctf")));
  const QByteArray target = QFile::encodeName(path("real/shelf.ctf"));
  ASSERT_EQ(::chmod(target, 0640), 0);
  const bool root = ::geteuid() == 0;
  // Giving a file to an arbitrary group takes privileges, so the group is set and checked only
  // when running as root.
  if (root) {
    ASSERT_EQ(::chown(target, 0, 4321), 0);
  }

  cat = Open(path("link.ctf"));
  Modify(cat);
  ASSERT_TRUE(session.SaveCatalog(cat, false));
  EXPECT_TRUE(QFileInfo(path("link.ctf")).isSymLink());
  EXPECT_EQ(FileContent(path("real/shelf.ctf")), Dump(cat));
  EXPECT_EQ(AsCatalog(cat->Data)->FileName, path("link.ctf"));
  // The backup lies beside the real file, not beside a link that may be in another folder.
  EXPECT_TRUE(QFile::exists(path("real/shelf.BAK")));
  struct stat st;
  ASSERT_EQ(::stat(target, &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(st.st_gid, 4321u);
  }
}

TEST_F(SaveTest, FailedRenamesAskAndCancelLeavesEverythingAsItWas) {
  settings.CreateBakCheck = false;
  DBNode* cat = OpenModified(path("shelf.ctf"));
  const QByteArray old = readFile(path("shelf.ctf"));
  const std::string content = Dump(cat);
  int renames = 0;
  // Counts the renames and fails each with EBUSY; other steps pass. The count of 6 below shows
  // that the save tries several times before asking, and not again after Cancel.
  SetFileStepFault([&](const char* step) {
    if (qstrcmp(step, "rename")) return 0;
    ++renames;
    return EBUSY;
  });
  ui.answer(ui::mbCancel);
  EXPECT_FALSE(session.SaveCatalog(cat, false));
  ASSERT_EQ(ui.messages().size(), 1u);  // the question; Cancel is silent
  EXPECT_EQ(ui.messages()[0].caption, "Save error");
  EXPECT_EQ(ui.messages()[0].text, kReplaceFailed);
  EXPECT_EQ(ui.messages()[0].buttons, ui::mbRetry | ui::mbCancel);
  EXPECT_EQ(ui.messages()[0].icon, ui::MsgIcon::Error);
  EXPECT_EQ(renames, 6);
  EXPECT_EQ(readFile(path("shelf.ctf")), old);
  EXPECT_TRUE(AsCatalog(cat->Data)->Modified);
  EXPECT_EQ(Dump(cat), content);  // still read lazily from the old file
  ExpectNoTemporaries();

  // Retry goes on trying.
  renames = -9;  // six attempts, the question, three more attempts fail, then it works
  ui.clear();
  ui.answer(ui::mbRetry);
  // The counter goes up before it is tested: nine renames take it from -9 to 0 and fail, the tenth
  // makes it 1 and passes. Other steps return 0 before the counter is touched.
  SetFileStepFault(
      [&](const char* step) { return qstrcmp(step, "rename") || ++renames > 0 ? 0 : EBUSY; });
  EXPECT_TRUE(session.SaveCatalog(cat, false));
  EXPECT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(FileContent(path("shelf.ctf")), content);
}

TEST_F(SaveTest, WriteErrorsAreReportedWithTheirReason) {
  DBNode* cat = OpenModified(path("shelf.ctf"));
  const QByteArray old = readFile(path("shelf.ctf"));
  // Fails the "folder" step, so the message names the catalog folder as the place of the error,
  // followed by the system's text for ENOSPC.
  SetFileStepFault([](const char* step) { return qstrcmp(step, "folder") ? 0 : ENOSPC; });
  EXPECT_FALSE(session.SaveCatalog(cat, false));
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].caption, "Save error");
  EXPECT_EQ(ui.messages()[0].text, "An error occurred while saving the catalog " +
                                       path("shelf.ctf") + ".\rError writing " + catalogs() +
                                       ": No space left on device");
  EXPECT_EQ(readFile(path("shelf.ctf")), old);
  EXPECT_TRUE(AsCatalog(cat->Data)->Modified);
}

TEST_F(SaveTest, CatalogThatLostItsFileFailsInsteadOfWritingPartOfIt) {
  DBNode* cat = OpenModified(path("shelf.ctf"));
  AsCatalog(cat->Data)->Stream.reset();  // as after a reopen that failed
  ui.answerPath(path("copy.ctf"));
  EXPECT_FALSE(session.SaveCatalog(cat, true));
  ASSERT_EQ(ui.messages().size(), 1u);
  // Only the start of the message is compared; the reason after it is not fixed by this test.
  EXPECT_TRUE(ui.messages()[0].text.startsWith("An error occurred while saving the catalog " +
                                               path("copy.ctf") + ".\r"));
  EXPECT_FALSE(QFile::exists(path("copy.ctf")));
  ExpectNoTemporaries();
}

TEST_F(SaveTest, RefusedWhileSearching) {
  DBNode* cat = OpenModified(path("shelf.ctf"));
  ui.clear();
  session.SetSearchRunning(true);
  EXPECT_FALSE(session.SaveCatalog(cat, false));
  EXPECT_FALSE(session.SaveCatalog(cat, true));
  // Counts calls of any kind: one message for each attempt and nothing else, so Save As is refused
  // before its file dialog appears.
  ASSERT_EQ(ui.calls().size(), 2u);
  for (const UiCall& c : ui.messages()) {
    EXPECT_EQ(c.caption, "Can't Save Catalog");
    EXPECT_EQ(c.text,
              "Sorry, can't save catalog while search is in progress.\rPlease cancel the search or "
              "wait for search to finish.");
  }
}

}  // namespace
