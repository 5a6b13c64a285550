// Copying catalogued items back from a medium: folder trees, the reduction of the list,
// the overwrite answers, and the cases where a copy must refuse or clean up.
#include <sys/mount.h>
#include <sys/resource.h>

#include <csignal>

#include "FileOpsFixture.h"
#include "fileops/MediumPath.h"

using fileops::TCopyOptions;
using fileops::TOverwriteAnswer;
using fileops::TOverwriteMode;
using fileops::TOverwriteReply;

TEST_F(FileOpsFixture, FolderIsCopiedWithSubfoldersNamesSizesAndTimes) {
  file("Doc/a.txt", "alpha", 1000000000);
  file("Doc/Sub/b.txt", "bravo!", 1100000000);
  file("Doc/Sub/Deep/c.bin", QByteArray(40000, 'c'), 1200000000);  // more than one block
  auto& r = run();
  copy(r, {folderRec("Doc")});
  // The expected order is by character code, capitals first: "Doc/Sub" comes before "Doc/a.txt".
  EXPECT_EQ(filesBelow(dest), QStringList({"Doc/Sub/Deep/c.bin", "Doc/Sub/b.txt", "Doc/a.txt"}));
  EXPECT_EQ(text(dest + "/Doc/a.txt"), "alpha");
  EXPECT_EQ(QFileInfo(dest + "/Doc/Sub/Deep/c.bin").size(), 40000);
  EXPECT_EQ(mtimeOf(dest + "/Doc/a.txt"), 1000000000);
  EXPECT_EQ(mtimeOf(dest + "/Doc/Sub/Deep/c.bin"), 1200000000);
  EXPECT_EQ(r.FilesCopied(), 3);
  // 5 bytes of "alpha", 6 of "bravo!" and 40000 of c.bin.
  EXPECT_EQ(r.BytesCopied(), 40011);
  EXPECT_TRUE(r.Failures().empty());
  EXPECT_EQ(r.ResultText(), "All files were successfully copied.");
  EXPECT_TRUE(fakeUi.messages().empty());
}

TEST_F(FileOpsFixture, WithoutSubfoldersOnlyTheFolderFilesAreCopied) {
  file("Doc/a.txt", "a");
  TFileEntryRec* deep = file("Doc/Sub/b.txt", "b");
  TCopyOptions o;
  o.withSubfolders = false;
  auto& r = run(o);
  // The file below the sub-folder was selected too: the folder's copy does not cover it.
  copy(r, {folderRec("Doc"), deep}, false);
  // A file selected by itself arrives without its folders, so b.txt lies directly in dest and not
  // below Doc/Sub.
  EXPECT_EQ(filesBelow(dest), QStringList({"Doc/a.txt", "b.txt"}));
}

TEST_F(FileOpsFixture, ReductionComparesWholePathComponents) {
  TFileEntryRec* inDoc = file("DOC/a.txt", "a");
  TFileEntryRec* inDocs = file("DOCS/x.txt", "x");
  TFileEntryRec* deep = file("DOC/Sub/b.txt", "b");
  TItemHeader* doc = folderRec("DOC");
  TItemHeader* docSub = folderRec("DOC/Sub");
  // The order of expected counts as well. In the first case a.txt is dropped because its folder
  // DOC is selected, while x.txt stays: "DOCS" begins with "DOC" but is another folder. Without
  // sub-folders, DOC no longer covers what lies in DOC/Sub, so both entries remain. An item
  // selected twice is kept once.
  struct Case {
    std::vector<TItemHeader*> items;
    bool withSub;
    std::vector<TItemHeader*> expected;
  } cases[] = {
      {{inDocs, inDoc, doc}, true, {doc, inDocs}},
      {{deep, docSub, doc}, true, {doc}},
      {{deep, doc}, false, {doc, deep}},
      {{docSub, doc}, false, {doc, docSub}},
      {{inDoc, inDoc}, true, {inDoc}},
  };
  for (const Case& c : cases) EXPECT_EQ(fileops::PrepareCopyList(c.items, c.withSub), c.expected);
  // "\DOC" copied while "\DOCS" also selected: both arrive, nothing twice.
  auto& r = run();
  // x.txt was selected as a file and arrives without DOCS, while a.txt comes with its folder,
  // although it was selected too.
  copy(r, {inDocs, doc, inDoc});
  EXPECT_EQ(filesBelow(dest), QStringList({"DOC/Sub/b.txt", "DOC/a.txt", "x.txt"}));
  EXPECT_EQ(r.FilesCopied(), 3);
}

TEST_F(FileOpsFixture, ArchiveMembersAndUpItemAreNotCopied) {
  DBNode* zip = cat.archive(disk, "a.zip", 10);
  TFileEntryRec* member = cat.file(zip, "m.txt", 1);
  EXPECT_FALSE(fileops::IsCopyable(member));
  EXPECT_FALSE(fileops::IsCopyable(UpItem()));
  // The archive is an ordinary file on the medium and can be copied; its member cannot.
  EXPECT_TRUE(fileops::IsCopyable(zip->Data));
  // The disk's own record is dropped from the list as well, so a selection of only such items
  // leaves nothing to copy.
  EXPECT_TRUE(fileops::PrepareCopyList({member, UpItem(), disk->Data}, true).empty());
}

TEST_F(FileOpsFixture, MediumNotMountedIsAFailureNamingTheDisk) {
  TFileEntryRec* a = file("a.txt", "a");
  TCopyOptions quiet;
  quiet.interactive = false;
  // A destination still to be made is not made for a copy that cannot start.
  fileops::TCopyRun r(dest + "/new", quiet);
  // An empty optional means that no medium was found. Without interaction this becomes a failure;
  // in the second half of the test it ends the run as aborted.
  r.locateMedium = [](DBNode*) { return std::optional<QString>(); };
  copy(r, {a});
  ASSERT_EQ(r.Failures().size(), 1u);
  EXPECT_THAT(r.Failures()[0].reason.toStdString(),
              ::testing::MatchesRegex("Disk \"Disk\" .*is not mounted\\."));
  EXPECT_FALSE(QFileInfo::exists(dest + "/new"));
  // The desktop's lookup returns nothing only when the user gave up: the copy ends.
  auto& gui = run();
  gui.locateMedium = [](DBNode*) { return std::optional<QString>(); };
  copy(gui, {a});
  EXPECT_TRUE(gui.Aborted());
}

TEST_F(FileOpsFixture, EachOverwriteAnswer) {
  struct Case {
    const char* name;
    TOverwriteMode mode;
    std::vector<TOverwriteReply> replies;
    time_t targetTime;
    const char* expected;
    int skipped;
    bool aborted;
  } cases[] = {
      {"yes", TOverwriteMode::Yes, {}, 900000000, "new", 0, false},
      {"no", TOverwriteMode::No, {}, 900000000, "old", 1, false},
      {"newer, target older", TOverwriteMode::Newer, {}, 900000000, "new", 0, false},
      {"newer, target newer", TOverwriteMode::Newer, {}, 1200000000, "old", 1, false},
      {"ask yes", TOverwriteMode::Ask, {{TOverwriteAnswer::Yes, false}}, 0, "new", 0, false},
      {"ask no", TOverwriteMode::Ask, {{TOverwriteAnswer::No, false}}, 0, "old", 1, false},
      {"ask cancel", TOverwriteMode::Ask, {{TOverwriteAnswer::Cancel, false}}, 0, "old", 0, true},
  };
  TFileEntryRec* a = file("a.txt", "new", 1000000000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::writeFile(dest + "/a.txt", "old");
    // Set after the file is written, because writing gives it the current time.
    const utimbuf t{c.targetTime, c.targetTime};
    ::utime(QFile::encodeName(dest + "/a.txt").constData(), &t);
    TCopyOptions o;
    o.overwrite = c.mode;
    auto& r = run(o);
    // Each question takes one reply from the front. The cases with a fixed mode script none, so a
    // question there fails the test, and a reply left over shows that an expected question was not
    // asked.
    std::deque<TOverwriteReply> replies(c.replies.begin(), c.replies.end());
    r.askOverwrite = [&](const QString& existing, const QString& incoming, const QString&) {
      EXPECT_EQ(existing, dest + "/a.txt");
      EXPECT_EQ(incoming, medium + "/a.txt");
      EXPECT_FALSE(replies.empty());
      TOverwriteReply reply = replies.front();
      replies.pop_front();
      return reply;
    };
    copy(r, {a});
    EXPECT_TRUE(replies.empty());
    EXPECT_EQ(text(dest + "/a.txt"), c.expected);
    EXPECT_EQ(r.Skipped(), c.skipped);
    EXPECT_TRUE(r.Failures().empty());  // files left alone are no failures
    EXPECT_EQ(r.Aborted(), c.aborted);
  }
}

TEST_F(FileOpsFixture, NoForAllSkipsEveryLaterExistingTargetAfterOneQuestion) {
  TFileEntryRec* a = file("a.txt", "new");
  TFileEntryRec* b = file("b.txt", "new");
  TFileEntryRec* c = file("c.txt", "new");
  // c.txt gets no old target, so the answer given for all must not keep it from being copied.
  for (const char* n : {"/a.txt", "/b.txt"}) testsupport::writeFile(dest + n, "old");
  auto& r = run();
  int asked = 0;
  r.askOverwrite = [&](const QString&, const QString&, const QString&) {
    ++asked;
    // The true extends the answer to all later targets, so b.txt is skipped without a second
    // question.
    return TOverwriteReply{TOverwriteAnswer::No, true};
  };
  copy(r, {a, b, c});
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(r.Skipped(), 2);
  EXPECT_EQ(r.FilesCopied(), 1);
  EXPECT_EQ(text(dest + "/b.txt"), "old");
  EXPECT_EQ(r.ResultText(), "Warning: 2 files or folders were skipped.");
}

TEST_F(FileOpsFixture, ExistingFolderIsMergedAfterYes) {
  file("Doc/a.txt", "new");
  QDir().mkpath(dest + "/Doc");
  testsupport::writeFile(dest + "/Doc/mine.txt", "keep");
  auto& r = run();
  // The answer has to be queued before the copy, which asks while it runs.
  fakeUi.answer(ui::mbYes);  // the default question: replace the folder "Doc"?
  copy(r, {folderRec("Doc")});
  // One question for the folder is enough: a.txt has no counterpart in dest/Doc, so it raises none
  // of its own.
  ASSERT_EQ(fakeUi.messages().size(), 1u);
  EXPECT_EQ(fakeUi.messages()[0].caption, "Replace Item?");
  EXPECT_THAT(fakeUi.messages()[0].text.toStdString(), ::testing::HasSubstr("(folder, date: "));
  // Yes merges the folders instead of replacing the old one, so mine.txt, which the source lacks,
  // is still there.
  EXPECT_EQ(filesBelow(dest), QStringList({"Doc/a.txt", "Doc/mine.txt"}));
}

TEST_F(FileOpsFixture, DestinationInsideTheSourceIsRefused) {
  file("Doc/a.txt", "a");
  file("Doc/Sub/b.txt", "b");
  TCopyOptions o;
  o.interactive = false;
  // Copying Doc to this place would create Doc/Sub/Doc within the tree being read, so the copy
  // could meet its own output.
  fileops::TCopyRun r(medium + "/Doc/Sub", o);
  r.locateMedium = [this](DBNode*) { return std::optional<QString>(medium); };
  r.Run(fileops::PrepareCopyList({folderRec("Doc")}, true));
  ASSERT_EQ(r.Failures().size(), 1u);
  EXPECT_THAT(r.Failures()[0].reason.toStdString(), ::testing::HasSubstr("inside the folder"));
  EXPECT_FALSE(QFileInfo::exists(medium + "/Doc/Sub/Doc"));
}

TEST_F(FileOpsFixture, SourceAndTargetTheSameFileIsNeverTruncated) {
  TFileEntryRec* a = file("Doc/a.txt", "precious");
  // The destination is the medium's own folder, reached through a link.
  ASSERT_TRUE(QFile::link(medium + "/Doc", tmp.path() + "/link"));
  TCopyOptions o;
  // With Yes there is no question that could stop the copy before source and target are found to
  // be the same.
  o.overwrite = TOverwriteMode::Yes;
  // The target "link/a.txt" and the source "Doc/a.txt" differ as text but name one file, so
  // comparing paths would not notice it. Opening the target for writing with truncation would
  // empty the source.
  fileops::TCopyRun r(tmp.path() + "/link", o);
  r.locateMedium = [this](DBNode*) { return std::optional<QString>(medium); };
  r.Run(fileops::PrepareCopyList({a}, true));
  EXPECT_EQ(text(medium + "/Doc/a.txt"), "precious");
  // Said as it is, never "successfully copied".
  ASSERT_EQ(r.Failures().size(), 1u);
  EXPECT_THAT(r.Failures()[0].reason.toStdString(), ::testing::HasSubstr("not copied onto itself"));
  EXPECT_EQ(r.FilesCopied(), 0);
  EXPECT_NE(r.ResultText(), "All files were successfully copied.");
}

TEST_F(FileOpsFixture, MissingItemIsReportedAndSkipped) {
  TFileEntryRec* a = file("a.txt", "a");
  TFileEntryRec* gone = file("gone.txt", "g");
  // Only the file goes; its record stays in the catalogue, as when a medium changes after it was
  // read.
  QFile::remove(medium + "/gone.txt");
  auto& r = run();
  QStringList shown;
  r.confirmMissing = [&](const QStringList& missing) {
    shown = missing;
    // True lets the copy go on with the items that are there; the missing one is then counted as
    // skipped and also listed as a failure.
    return true;
  };
  copy(r, {a, gone});
  EXPECT_EQ(shown, QStringList({medium + "/gone.txt"}));
  EXPECT_EQ(r.FilesCopied(), 1);
  EXPECT_EQ(r.ResultText(), "Warning: 1 file or folder was skipped.");
  ASSERT_EQ(r.Failures().size(), 1u);
  // Abort in the missing-items dialog copies nothing.
  auto& r2 = run();
  r2.confirmMissing = [](const QStringList&) { return false; };
  // The first run left this file behind, so without removing it the last check could not tell
  // whether the second run copied anything.
  QFile::remove(dest + "/a.txt");
  copy(r2, {a, gone});
  EXPECT_TRUE(r2.Aborted());
  EXPECT_FALSE(QFileInfo::exists(dest + "/a.txt"));
}

TEST_F(FileOpsFixture, CatalogNamesThatLeaveTheMediumAreRefused) {
  struct Case {
    QByteArray name;
    bool ok;
  } cases[] = {{"..", false}, {".", false}, {"a/b", false}, {"", false}, {"a.b", true}, {"..x", true}};
  for (const Case& c : cases)
    EXPECT_EQ(!fileops::SafeName(c.name).isEmpty(), c.ok) << c.name.constData();
  // Joined to the medium's path, this name would lead to the folder above it.
  TFileEntryRec* evil = cat.file(disk, "..", 1);
  EXPECT_FALSE(fileops::MediumPath(medium, evil).ok());
  TCopyOptions o;
  o.interactive = false;
  auto& r = run(o);
  copy(r, {evil});
  ASSERT_EQ(r.Failures().size(), 1u);
  EXPECT_EQ(filesBelow(tmp.path() + "/dest"), QStringList());
}

TEST_F(FileOpsFixture, AbortDuringAFileLeavesNoPartialCopy) {
  TFileEntryRec* big = file("big.bin", QByteArray(200000, 'b'));
  testsupport::writeFile(dest + "/big.bin", "old");
  TCopyOptions o;
  o.overwrite = TOverwriteMode::Yes;
  auto& r = run(o);
  // The view calls back into the run that reports to it, so Abort arrives in the middle of a copy,
  // on the first totals shown.
  struct AbortingView : fileops::TCopyView {
    fileops::TCopyRun* run = nullptr;
    void ShowTotals(const QString&) override { run->Abort(); }
  } view;
  fileops::TCopyRun aborting(dest, o, &view);
  // The run needs the view when it is constructed and the view needs the run, so the pointer is
  // filled in afterwards, but before Run can use it.
  view.run = &aborting;
  aborting.locateMedium = r.locateMedium;
  aborting.Run(fileops::PrepareCopyList({big}, true));
  EXPECT_TRUE(aborting.Aborted());
  // A temporary file left behind would show up in this list. The old content shows that an
  // existing target is not touched before the new data is complete.
  EXPECT_EQ(filesBelow(dest), QStringList({"big.bin"}));
  EXPECT_EQ(text(dest + "/big.bin"), "old");
}

TEST_F(FileOpsFixture, WriteErrorRemovesThePartialFileAndIsReported) {
  TFileEntryRec* big = file("big.bin", QByteArray(100000, 'b'));
  TFileEntryRec* small = file("small.txt", "s");
  TCopyOptions o;
  o.interactive = false;
  auto& r = run(o);
  // A file size limit makes the write fail half way, as a full disk does.
  rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the write
  // fail with an error that the copy can report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = old;
  // Half of big.bin's 100000 bytes, and far more than small.txt needs. Only the soft limit is
  // lowered, so the process may raise it again.
  limited.rlim_cur = 50000;
  setrlimit(RLIMIT_FSIZE, &limited);
  copy(r, {big, small});
  // Restored before the checks: a failed ASSERT leaves the test at once, and the limit would then
  // stay in force for the tests that follow.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  ASSERT_EQ(r.Failures().size(), 1u);
  EXPECT_EQ(r.Failures()[0].path, medium + "/big.bin");
  EXPECT_THAT(r.Failures()[0].reason.toStdString(),
              ::testing::HasSubstr("\"" + (dest + "/big.bin").toStdString() + "\" could not be written"));
  // small.txt comes after the failed file, so one write error does not end the run.
  EXPECT_EQ(filesBelow(dest), QStringList({"small.txt"}));
}

TEST_F(FileOpsFixture, FullDestinationIsReportedWithNothingLeftBehind) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const QString small = tmp.path() + "/small";
  QDir().mkpath(small);
  // 256k is 262144 bytes, too little for the 600000 of big.bin but plenty for the 4 of fits.txt.
  if (::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "tmpfs cannot be mounted here";
  TFileEntryRec* big = file("big.bin", QByteArray(600000, 'b'));
  TFileEntryRec* fits = file("fits.txt", "fits");
  TCopyOptions o;
  o.interactive = false;
  fileops::TCopyRun r(small, o);
  r.locateMedium = [this](DBNode*) { return std::optional<QString>(medium); };
  r.Run(fileops::PrepareCopyList({big, fits}, true));
  // Read before the unmount, which takes the contents of the tmpfs with it. The checks wait until
  // after it, because a failed ASSERT would return with the file system still mounted.
  const QStringList left = filesBelow(small);
  ::umount(QFile::encodeName(small).constData());
  ASSERT_EQ(r.Failures().size(), 1u);
  EXPECT_EQ(r.Failures()[0].path, medium + "/big.bin");
  EXPECT_THAT(r.Failures()[0].reason.toStdString(), ::testing::HasSubstr("destination disk is full"));
  EXPECT_EQ(left, QStringList({"fits.txt"}));
}
