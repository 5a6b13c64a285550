// A catalog file that another program replaced or rewrote after it was opened: the save
// asks before it writes over it, and each answer does what it says.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <QFile>
#include <QThread>

#include "SessionFixture.h"
#include "catalogfile/CatalogReader.h"
#include "catalogio/CatalogLock.h"

using namespace catalogio;
using namespace catalogiotest;

namespace {

class ChangedFileTest : public SessionTest {
 protected:
  // The disk names of a catalog file, read afresh.
  static QStringList DisksIn(const QString& file) {
    DBTree other;
    QStringList names;
    for (DBNode* d : ReadCatalogFile(other, file)->children()) names << QString(d->Text);
    return names;
  }
  // Another program's version, put in place as a save does: by a rename.
  void ReplaceByAnother(const QString& file) {
    MakeCatalogFile(path("theirs.tmp"), "Theirs", 1);
    ASSERT_EQ(::rename(QFile::encodeName(path("theirs.tmp")).constData(),
                       QFile::encodeName(file).constData()),
              0);
  }
  QString Question(const QString& file) const {
    return file + " was changed by another program since you opened it. Save your version "
                  "over it (their changes are lost), save yours under another name, or cancel?";
  }
};

TEST_F(ChangedFileTest, EachAnswerOfTheQuestionDoesWhatItSays) {
  struct Case {
    ui::MsgButton answer;
    bool saved;
    QStringList inFile;  // the disks at the catalog's name afterwards
  };
  const Case cases[] = {
      {ui::mbCancel, false, {"Disk 1"}},
      {ui::mbYes, true, {"Disk 1", "Disk 2"}},
      {ui::mbNo, true, {"Disk 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.answer));
    const QString file = path("shelf.ctf");
    MakeCatalogFile(file, "Shelf");
    DBNode* cat = Open(file);
    Modify(cat);
    ReplaceByAnother(file);
    ui.clear();
    ui.answer(c.answer);
    const QString mine = path("mine.ctf");
    if (c.answer == ui::mbNo) ui.answerPath(mine);
    EXPECT_EQ(session.SaveCatalog(cat, false), c.saved);
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_EQ(ui.messages().front().text, Question(file));
    EXPECT_EQ(DisksIn(file), c.inFile);
    if (c.answer == ui::mbNo) EXPECT_EQ(DisksIn(mine), QStringList({"Disk 1", "Disk 2"}));
    // The catalog keeps showing what it read, whatever is at the name now.
    EXPECT_EQ(cat->children().size(), 2u);
    EXPECT_TRUE(Dump(cat).find("added description") != std::string::npos);
    session.CloseCatalog(cat, false);
    QFile::remove(mine);
  }
}

TEST_F(ChangedFileTest, AFileRewrittenInPlaceIsNoticedAndAnUnchangedOneIsNot) {
  const QString file = path("shelf.ctf");
  MakeCatalogFile(file, "Shelf");
  DBNode* cat = Open(file);
  Modify(cat);
  // Saved twice with no one else writing: no question either time.
  ASSERT_TRUE(session.SaveCatalog(cat, false));
  Modify(cat);
  ASSERT_TRUE(session.SaveCatalog(cat, false));
  EXPECT_TRUE(ui.messages().empty());

  // Another program writes into the same inode, keeping size and modification time.
  const QFileInfo before(file);
  const QDateTime mtime = before.lastModified();
  QByteArray bytes = testsupport::readFile(file);
  QThread::msleep(20);
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write(bytes);
    f.setFileTime(mtime, QFileDevice::FileModificationTime);
  }
  Modify(cat);
  ui.answer(ui::mbCancel);
  EXPECT_FALSE(session.SaveCatalog(cat, false));
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages().front().text, Question(file));
}

TEST_F(ChangedFileTest, ASaveWaitsForAnotherWriterAndGivesUpAfterTheWait) {
  const QString file = path("shelf.ctf");
  MakeCatalogFile(file, "Shelf");
  DBNode* cat = Open(file);
  Modify(cat);
  QString error;
  auto held = TCatalogLock::Acquire(file, 0, {}, {}, &error);
  ASSERT_TRUE(held) << error.toStdString();
  session.SetLockWait(0);
  EXPECT_FALSE(session.SaveCatalog(cat, false));
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages().front().text,
            "Another program is saving " + file + ". Try again when it has finished.");
  EXPECT_TRUE(AsCatalog(cat->Data)->Modified);

  // Held a while by the other writer: the notice, then the save.
  std::thread other([&] {
    QThread::msleep(1300);
    held.reset();
  });
  QStringList notices;
  session.SetLockWait(10);
  session.SetLockNotice([&](const QString& text) { notices << text; });
  EXPECT_TRUE(session.SaveCatalog(cat, false));
  other.join();
  EXPECT_EQ(notices, QStringList({"Waiting for " + file + ", which another program is saving..."}));
  EXPECT_FALSE(QFile::exists(LockFileName(file)));
}

}  // namespace

namespace {

// Temporary folders beside the catalog: a killed save's goes with the next save, a live
// save's (locked) and a kept complete copy's stay.
TEST_F(ChangedFileTest, TheNextSaveRemovesOnlyTemporariesNoLiveProgramOwns) {
  const QString file = path("shelf.ctf");
  MakeCatalogFile(file, "Shelf");
  auto age = [](const QString& folder) {
    const struct timeval hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(folder).constData(), hourAgo), 0);
  };
  const QString stale = path("ctfAAAAAA"), kept = path("ctfBBBBBB"), young = path("ctfCCCCCC");
  for (const QString& folder : {stale, kept, young}) {
    QDir().mkpath(folder);
    testsupport::writeFile(folder + "/catalog.tmp", "part of a catalog");
  }
  testsupport::writeFile(kept + "/" + kKeptCopyMark, "");
  age(stale);
  age(kept);
  TPrivateTemp live(catalogs());
  testsupport::writeFile(live.filePath(), "being written");
  age(QFileInfo(live.filePath()).absolutePath());

  DBNode* cat = Open(file);
  Modify(cat);
  ASSERT_TRUE(session.SaveCatalog(cat, false));
  EXPECT_FALSE(QFileInfo::exists(stale));
  EXPECT_TRUE(QFileInfo::exists(kept));
  EXPECT_TRUE(QFileInfo::exists(young));
  EXPECT_TRUE(QFileInfo::exists(live.filePath()));
}

}  // namespace
