// The files of a folder looked up in catalogs.
#include <gtest/gtest.h>

#include <QDir>

#include "compare/CheckFiles.h"
#include "compare/CompareFixture.h"

namespace {

// Uses two folders: root is the medium that file() fills and scanDisk() catalogues, and checked()
// holds the files to look up, written by put(). Nothing in checked() is catalogued itself.
class CheckFilesTest : public CompareFixture {
 protected:
  // A second folder, checked against the catalogued one.
  CheckFilesTest() { QDir().mkpath(checked()); }
  QString checked() const { return tmp.path() + "/checked"; }
  void put(const QString& rel, const QByteArray& bytes) const {
    QDir().mkpath(QFileInfo(checked() + '/' + rel).path());
    testsupport::writeFile(checked() + '/' + rel, bytes);
  }
  // Gives the checked file the catalogued file's stamp, `later` seconds later.
  void sameTime(const QString& checkedRel, const QString& mediumRel, int later = 0) const {
    // Call this after put(), since writing the file again would give it a new time. The medium's
    // file has to exist still, because the time is read from disk and not from the catalog.
    const QDateTime t = QFileInfo(root + '/' + mediumRel).lastModified().addSecs(later);
    QFile f(checked() + '/' + checkedRel);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
  }
  // Counts in `told` the catalogued files each checked file was found as.
  compare::TCheckResult check(const std::vector<DBNode*>& disks, const compare::TCheckOptions& o,
                              size_t* told = nullptr) {
    // Left as it is when the caller wants no count. Otherwise the number of matches is added up
    // over all checked files, so one file matching three records adds 3.
    compare::TFileMatches count;
    if (told) {
      *told = 0;
      count = [told](const compare::TNewFiles&, int, const std::vector<compare::TCheckMatch>& m) {
        *told += m.size();
      };
    }
    return compare::CheckFiles(checked(), disks, o, compare::CheckRulesOf(checked()), count);
  }
};

TEST_F(CheckFilesTest, SortsFilesByEachOption) {
  file("same.txt", "12345");
  file("Docs/resized.txt", "12345");
  file("restamped.txt", "12345");
  DBNode* disk = scanDisk();
  // The bytes differ from the catalogued ones but the length is the same, and the file still
  // counts as found: contents are not compared.
  put("same.txt", "abcde");
  sameTime("same.txt", "same.txt");
  // The folder differs from the catalogued Docs on purpose, as files are matched by name wherever
  // they lie. This one has the same time but 3 bytes instead of 5.
  put("Sub/resized.txt", "123");
  sameTime("Sub/resized.txt", "Docs/resized.txt");
  put("restamped.txt", "abcde");
  sameTime("restamped.txt", "restamped.txt", 10);
  put("unknown.txt", "?");

  struct Case {
    bool size, date;
    QStringList found, changed;
  } cases[] = {
      {true, true, {"\\same.txt"}, {"\\Docs\\resized.txt", "\\restamped.txt"}},
      {true, false, {"\\restamped.txt", "\\same.txt"}, {"\\Docs\\resized.txt"}},
      {false, true, {"\\Docs\\resized.txt", "\\same.txt"}, {"\\restamped.txt"}},
      {false, false, {"\\Docs\\resized.txt", "\\restamped.txt", "\\same.txt"}, {}},
  };
  // With both options on, one difference is enough to move a file to changed; with both off the
  // name alone decides. Found and changed list catalogued paths, while notFound lists the checked
  // file. The count of 4 covers all files put into the checked folder.
  for (const Case& c : cases) {
    compare::TCheckOptions o;
    o.sameSize = c.size;
    o.sameDate = c.date;
    const compare::TCheckResult r = check({disk}, o);
    EXPECT_EQ(names(r.found), c.found) << c.size << c.date;
    EXPECT_EQ(names(r.changed), c.changed) << c.size << c.date;
    EXPECT_EQ(names(r.notFound), QStringList({"unknown.txt"}));
    EXPECT_EQ(r.files.count(), 4);
  }
}

TEST_F(CheckFilesTest, AttributesCountOnlyWhenAsked) {
  file("ro.txt", "12345");
  DBNode* disk = scanDisk();
  put("ro.txt", "12345");
  sameTime("ro.txt", "ro.txt");
  // Taking away write permission makes the file read-only, which its catalogued twin is not. It
  // comes last because setting the time needs the file open for writing.
  QFile::setPermissions(checked() + "/ro.txt", QFileDevice::ReadOwner);
  compare::TCheckOptions o;
  EXPECT_EQ(names(check({disk}, o).found), QStringList({"\\ro.txt"}));
  o.sameAttr = true;
  EXPECT_EQ(names(check({disk}, o).changed), QStringList({"\\ro.txt"}));
}

TEST_F(CheckFilesTest, AFileOnTwoDisksIsFoundOnBoth) {
  file("twice.txt", "12345");
  // Two scans of the unchanged medium give two disks with equal records. The third scan follows
  // the rewrite and records 7 bytes.
  DBNode* first = scanDisk();
  DBNode* second = scanDisk();
  file("twice.txt", "1234567");
  DBNode* third = scanDisk();
  put("twice.txt", "12345");
  compare::TCheckOptions o;
  // The files are written at different moments, so the date is left out and the size decides: 5
  // bytes match the first two disks and not the third.
  o.sameDate = false;
  size_t told = 0;
  const compare::TCheckResult r = check({first, second, third}, o, &told);
  ASSERT_EQ(r.found.size(), 2u);
  // Both entries have the same name, so the nodes themselves are compared to show that they are
  // two records.
  EXPECT_NE(r.found[0], r.found[1]);
  ASSERT_EQ(r.changed.size(), 1u);
  EXPECT_EQ(ItemDiskNode(r.changed[0]), third);
  EXPECT_EQ(told, 3u);  // one per catalogued file of the name
  // Only the chosen disks are looked at.
  EXPECT_EQ(check({third}, o).found.size(), 0u);
}

TEST_F(CheckFilesTest, OneRecordReachedByTwoFilesIsListedOnce) {
  file("dup.txt", "12345");
  DBNode* disk = scanDisk();
  // Both checked files lead to the one catalogued record. The result lists it once, but the
  // callback hears of it for each file, which makes 1 + 1 = 2.
  put("A/dup.txt", "12345");
  put("B/dup.txt", "12345");
  compare::TCheckOptions o;
  o.sameDate = false;
  size_t told = 0;
  const compare::TCheckResult r = check({disk}, o, &told);
  EXPECT_EQ(names(r.found), QStringList({"\\dup.txt"}));
  EXPECT_EQ(told, 2u);
}

TEST_F(CheckFilesTest, SubfoldersAreOptionalAndAnEmptyCheckFindsNothing) {
  file("a.txt", "a");
  DBNode* disk = scanDisk();
  put("Sub/a.txt", "a");
  compare::TCheckOptions o;
  o.subfolders = false;
  // The checked folder has no files at its top level, so without subfolders there is nothing to
  // look up, not even as not found.
  EXPECT_TRUE(check({disk}, o).Empty());
  o.subfolders = true;
  EXPECT_FALSE(check({disk}, o).Empty());
  EXPECT_EQ(compare::CheckFolderText("/x/y"), "/x/y/");
}

TEST_F(CheckFilesTest, ShowsProgressAndCancelEndsSilently) {
  file("a.txt", "a");
  file("Docs/b.txt", "b");
  DBNode* disk = scanDisk();
  put("a.txt", "a");
  compare::TCheckOptions o;
  check({disk}, o);
  const auto waits = fakeUi.callsOf("wait");
  ASSERT_FALSE(waits.empty());
  EXPECT_EQ(waits[0].caption, "Loading catalog data, please wait...");
  EXPECT_TRUE(waits[0].withProgress && waits[0].withCancel);
  // The text of the window changes while it is open, so the texts are collected and searched for
  // the disk's name.
  QStringList texts;
  for (const auto& c : fakeUi.callsOf("waittext")) texts << c.caption;
  EXPECT_TRUE(texts.contains("Loading disk \"Medium\"")) << texts.join('|').toStdString();
  EXPECT_FALSE(fakeUi.waitShowing);
  EXPECT_DOUBLE_EQ(fakeUi.waitTotal, 2.0);

  // Forgets the calls of the first run, so that the checks below speak of the cancelled one.
  fakeUi.clear();
  fakeUi.cancelWaitAfter(1);
  // The cancellation is told through the result alone: no message appears and the wait window is
  // closed again.
  EXPECT_TRUE(check({disk}, o).cancelled);
  EXPECT_TRUE(fakeUi.messages().empty());
  EXPECT_FALSE(fakeUi.waitShowing);
}

}  // namespace
