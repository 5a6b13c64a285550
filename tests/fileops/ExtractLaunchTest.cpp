// Extract To, Launch, View and Open in File Manager on real archives and files of a
// medium found the way FindMedia finds it, and the removal of extracted files at exit.
#include <thread>

#include "ExtractFixture.h"
#include "fileops/ViewText.h"
#include "jobs/Job.h"

TEST_F(ExtractFixture, ExtractToKeepsStoredFoldersAndNeverWritesOutsideTheDestination) {
  const fileops::TExtractItemsResult r =
      fileops::ExtractItems({zip->Data}, dest, true, false, overwrite);
  EXPECT_TRUE(r.ok);
  // The ".." parts of ../../evil.txt are dropped and the member still arrives, directly in `dest`.
  EXPECT_EQ(filesBelow(dest), QStringList({"Doc/a.txt", "evil.txt", "notes.txt", "setup.exe"}));
  // One level up is where a single surviving ".." would lead; the next line checks two levels, the
  // name taken literally.
  EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/evil.txt"));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(tmp.path()).path() + "/evil.txt"));
  EXPECT_EQ(text(dest + "/Doc/a.txt"), "alpha");
}

TEST_F(ExtractFixture, SelectedMembersOfOneArchiveAreExtractedTogether) {
  // The disk record in the selection is neither extracted nor counted as an error, and both
  // members count as one archive. With the first flag false, Doc\a.txt arrives as a.txt.
  const fileops::TExtractItemsResult r = fileops::ExtractItems(
      {member(zip, "Doc\\a.txt"), member(zip, "notes.txt"), disk->Data}, dest, false, false,
      overwrite);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.archives, 1);
  EXPECT_EQ(filesBelow(dest), QStringList({"a.txt", "notes.txt"}));
}

TEST_F(ExtractFixture, ExtractToCommandReportsAStaleCatalog) {
  // The catalog names a member the archive no longer holds.
  TFileEntryRec* stale = cat.file(zip, "gone.txt", 1);
  fileops::SetExtractFolderChooser([&](const QString& caption, bool keep, const QString& start) {
    EXPECT_EQ(caption, "Extract \"gone.txt\" to:");
    EXPECT_EQ(start, QDir::homePath());  // never the private folder of temporary files
    return std::optional<fileops::TFolderChoice>({dest, keep});
  });
  fileops::ExtractToCommand(stale, {stale});
  // The chooser is global and its lambda refers to this test's fixture, so it must not outlive the
  // test.
  fileops::SetExtractFolderChooser({});
  const auto boxes = fakeUi.messages();
  // The particular error comes first, then the closing message that takes the place of the
  // summary.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "Extract Error");
  EXPECT_EQ(boxes[0].text, fileops::ExtractErrorMessage(25132));
  EXPECT_EQ(boxes[1].text, "Extracting file(s) was NOT completed successfully!");
}

TEST_F(ExtractFixture, ExtractToEndsWithASummaryAndRemembersTheFolderAndTheFolderOption) {
  // Makes the first proposal start with the option off; the chooser answers with it on, so the
  // second proposal shows whether that was remembered.
  settings::Live().RestoreDirCheck = false;
  std::vector<std::pair<QString, bool>> proposed;
  fileops::SetExtractFolderChooser([&](const QString&, bool keep, const QString& start) {
    proposed.push_back({start, keep});
    return std::optional<fileops::TFolderChoice>({dest, true});
  });
  TFileEntryRec* a = member(zip, "Doc\\a.txt");
  fileops::ExtractToCommand(a, {a});
  ASSERT_EQ(fakeUi.messages().size(), 1u);
  EXPECT_EQ(fakeUi.messages()[0].text, "1 file extracted into " + dest + ".");
  EXPECT_EQ(text(dest + "/Doc/a.txt"), "alpha");
  // Again: the folder used last is proposed, with the option as it was chosen; the file
  // that is there now is asked about.
  fakeUi.answer(ui::mbNo);
  fileops::ExtractToCommand(a, {a});
  fileops::SetExtractFolderChooser({});
  ASSERT_EQ(proposed.size(), 2u);
  EXPECT_EQ(proposed[0], std::make_pair(QDir::homePath(), false));
  EXPECT_EQ(proposed[1], std::make_pair(dest, true));
  // The first summary, then the question and the summary of the second run.
  ASSERT_EQ(fakeUi.messages().size(), 3u);
  EXPECT_EQ(fakeUi.messages()[1].caption, "Replace Item?");
  EXPECT_EQ(fakeUi.messages()[2].text, "0 files extracted into " + dest + ", 1 existing file kept.");
}

TEST_F(ExtractFixture, LaunchedMemberGoesToAPrivateFolderAndOnlyItIsRemovedAtExit) {
  QDir().mkpath(extractDir);
  // Stands for a file the program did not make, in the very folder that holds its private ones.
  testsupport::writeFile(extractDir + "/users-own.txt", "keep me");
  fileops::LaunchItem(member(zip, "Doc\\a.txt"));
  ASSERT_EQ(shell.calls.size(), 1u);
  const QString launched = shell.calls[0].path;
  EXPECT_EQ(shell.calls[0].what, "open");
  EXPECT_EQ(QFileInfo(launched).fileName(), "a.txt");
  const QString folder = QFileInfo(launched).path();
  // The member lies one level below `extractDir`, in a folder of its own that group and others
  // cannot read.
  EXPECT_EQ(QFileInfo(folder).path(), extractDir);
  EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
  EXPECT_EQ(fileops::TempFiles().Remaining(), QStringList({launched}));

  // Extract To of the same member makes it the user's: never removed.
  fileops::ExtractItems({member(zip, "notes.txt")}, extractDir, false, false, overwrite);
  // Still only the launched file: notes.txt went to the same folder but is not listed for removal.
  EXPECT_EQ(fileops::TempFiles().Remaining(), QStringList({launched}));

  // Asked, "No" keeps it; leave-mode asks nothing; remove-mode removes only ours.
  fakeUi.answer(ui::mbNo);
  // 0 asks, -1 leaves and 1 removes. The removing call has to come last, as the others check that
  // the file is still there.
  fileops::TempFiles().Cleanup(0);
  ASSERT_EQ(fakeUi.messages().size(), 1u);
  EXPECT_EQ(fakeUi.messages()[0].caption, "Ondrak");
  EXPECT_TRUE(QFileInfo::exists(launched));
  fileops::TempFiles().Cleanup(-1);
  EXPECT_TRUE(QFileInfo::exists(launched));
  fileops::TempFiles().Cleanup(1);
  EXPECT_FALSE(QFileInfo::exists(launched));
  // The private folder goes with its file, while `extractDir` stays because it holds the user's
  // files.
  EXPECT_FALSE(QFileInfo::exists(folder));
  EXPECT_EQ(text(extractDir + "/users-own.txt"), "keep me");
  EXPECT_TRUE(QFileInfo::exists(extractDir + "/notes.txt"));
  // Still the one question from the first cleanup; the other two modes asked nothing.
  EXPECT_EQ(fakeUi.messages().size(), 1u);
}

TEST_F(ExtractFixture, LaunchOpensPlainFilesAndArchivesOnTheMedium) {
  TFileEntryRec* plain = file("Pack/readme.txt", "r");
  fileops::LaunchItem(plain);
  fileops::LaunchItem(zip->Data);
  fileops::LaunchItem(folderRec("Pack"));  // folders are not launched
  // Three launches but two calls: the folder is passed over silently.
  ASSERT_EQ(shell.calls.size(), 2u);
  EXPECT_EQ(shell.calls[0].path, medium + "/Pack/readme.txt");
  EXPECT_EQ(shell.calls[1].path, medium + "/Pack/pack.zip");
  // Without an application for the type.
  shell.result = false;
  fileops::LaunchItem(plain);
  ASSERT_EQ(fakeUi.messages().size(), 1u);
  EXPECT_EQ(fakeUi.messages()[0].text, "No program is associated with this file type (TXT).");
  // A file gone from the medium.
  QFile::remove(medium + "/Pack/readme.txt");
  // The shell still refuses everything, yet the message names the missing file rather than a
  // missing program.
  fileops::LaunchItem(plain);
  ASSERT_EQ(fakeUi.messages().size(), 2u);
  EXPECT_EQ(fakeUi.messages()[1].caption, "File not found");
}

TEST_F(ExtractFixture, SetupInsideAnArchiveAsksAndYesExtractsTheWholeArchive) {
  fakeUi.answer(ui::mbYes);
  fileops::SetExtractFolderChooser([&](const QString& caption, bool, const QString&) {
    EXPECT_EQ(caption, "Extract \"pack.zip\" to:");
    return std::optional<fileops::TFolderChoice>({dest, true});
  });
  // A setup program may need the files beside it, so Yes brings out all four members and starts
  // setup.exe from the chosen folder.
  fileops::LaunchItem(member(zip, "setup.exe"));
  fileops::SetExtractFolderChooser({});
  // At least one, because only the first box, the question, matters here.
  ASSERT_GE(fakeUi.messages().size(), 1u);
  EXPECT_EQ(fakeUi.messages()[0].caption, "Launching installation File");
  EXPECT_EQ(filesBelow(dest), QStringList({"Doc/a.txt", "evil.txt", "notes.txt", "setup.exe"}));
  ASSERT_EQ(shell.calls.size(), 1u);
  EXPECT_EQ(shell.calls[0].path, dest + "/setup.exe");
  // The files went where the user chose, so none is listed for removal at exit.
  EXPECT_TRUE(fileops::TempFiles().Remaining().isEmpty());
}

TEST_F(ExtractFixture, MembersOfArchivesThatCannotBeExtractedAreNotLaunched) {
  DBNode* cab = cat.archive(disk, "data.cab", 10);
  // A catalog entry is enough: nothing is written to the medium, and the launch ends without a
  // call or a message.
  cat.file(cab, "inside.txt", 1);
  fileops::LaunchItem(cab->Data->Next);
  EXPECT_TRUE(shell.calls.empty());
  EXPECT_TRUE(fakeUi.messages().empty());
}

TEST_F(ExtractFixture, ViewUsesTheExternalViewerOrFallsBackToTheBuiltInOne) {
  TFileEntryRec* plain = file("view.txt", "v");
  // The returned path is what the built-in viewer should show; an empty one means there is nothing
  // for it to show, as when an external viewer has taken the file.
  EXPECT_EQ(fileops::ViewItem(plain), medium + "/view.txt");  // built-in viewer
  settings::Live().ExternalViewerCheck = true;
  settings::Live().ViewerEdit = "myviewer";
  EXPECT_EQ(fileops::ViewItem(plain), QString());
  ASSERT_EQ(shell.calls.size(), 1u);
  EXPECT_EQ(shell.calls[0].path, "myviewer");
  EXPECT_EQ(shell.calls[0].args, QStringList({medium + "/view.txt"}));
  shell.result = false;  // the viewer cannot be started
  EXPECT_EQ(fileops::ViewItem(plain), medium + "/view.txt");
  // A member is extracted first.
  const QString extracted = fileops::ViewItem(member(zip, "notes.txt"));
  EXPECT_EQ(text(extracted), "notes");
  EXPECT_TRUE(extracted.startsWith(extractDir + '/'));
  EXPECT_EQ(fileops::ViewItem(folderRec("Pack")), QString());
}

TEST_F(ExtractFixture, HugeFileIsLoadedOnlyInPart) {
  const QString path = medium + "/huge.bin";
  {
    // The inner block closes the file, so that its content is on the disk before it is loaded.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("HEAD");
    // 2 << 30 is 2147483648, one more than a signed 32-bit integer holds, so a size kept in an int
    // would show up here.
    ASSERT_TRUE(f.resize(qint64(2) << 30));  // sparse: 2 GB without taking the space
  }
  const fileops::TViewContent c = fileops::LoadViewFile(path);
  EXPECT_EQ(c.fileSize, qint64(2) << 30);
  EXPECT_EQ(c.bytes.size(), fileops::kViewLimit);
  EXPECT_TRUE(c.truncated);
  EXPECT_TRUE(c.bytes.startsWith("HEAD"));
  EXPECT_EQ(fileops::TruncationNote(c), "Only the first 2 MB of 2 GB are shown.");
  // An explicit limit replaces the default one: 4 bytes give just the "HEAD" at the start.
  const fileops::TViewContent small = fileops::LoadViewFile(path, 4);
  EXPECT_EQ(small.bytes, "HEAD");
}

TEST(ViewText, HexDumpAndDosCharacters) {
  // A short row is padded to 16 bytes so that the text column lines up: 12 missing bytes at 3
  // characters each plus 2 make 38 spaces. The unprintable 01 is shown as a dot.
  EXPECT_EQ(fileops::HexDump("ABC\x01"), "00000000  41 42 43 01" + QString(12 * 3 + 2, ' ') + " ABC.\n");
  // 17 bytes make a full row of 16 and a second row of one.
  EXPECT_EQ(fileops::HexDump(QByteArray(17, 'a')).count('\n'), 2);
  // With true the bytes are DOS characters: C4 and B3 are box-drawing lines, shown as "-" and "|".
  // With false they are read as UTF-8, where C3 A9 is one letter.
  EXPECT_EQ(fileops::ViewText("\xC4\xB3", true), "-|");
  EXPECT_EQ(fileops::ViewText("\xC3\xA9", false), QString::fromUtf8("\xC3\xA9"));
}

TEST_F(ExtractFixture, OpenInFileManagerShowsTheItemInItsFolder) {
  TFileEntryRec* plain = file("Pack/readme.txt", "r");
  fileops::OpenInFileManager(plain);
  // A member has no place of its own on the medium, so the archive that holds it is shown and
  // nothing is extracted.
  fileops::OpenInFileManager(member(zip, "notes.txt"));
  fileops::OpenInFileManager(folderRec("Pack"));
  fileops::OpenInFileManager(disk->Data);
  // This item does not tell its folder by itself; the second argument supplies it, and the result
  // is the same path as for Pack.
  fileops::OpenInFileManager(UpItem(), folderNode("Pack"));
  ASSERT_EQ(shell.calls.size(), 5u);
  EXPECT_EQ(shell.calls[0].path, medium + "/Pack/readme.txt");
  EXPECT_FALSE(shell.calls[0].folder);
  EXPECT_EQ(shell.calls[1].path, medium + "/Pack/pack.zip");
  EXPECT_EQ(shell.calls[2].path, medium + "/Pack");
  EXPECT_TRUE(shell.calls[2].folder);
  EXPECT_EQ(shell.calls[3].path, medium);
  EXPECT_EQ(shell.calls[4].path, medium + "/Pack");
  // The user's file manager gets the folder as its one argument.
  settings::Live().ShellEdit = "myfm";
  fileops::OpenInFileManager(plain);
  EXPECT_EQ(shell.calls.back().what, "start");
  // The item is a file, but the program receives the folder that contains it.
  EXPECT_EQ(shell.calls.back().args, QStringList({medium + "/Pack"}));
  settings::Live().ShellEdit.clear();
  // A folder gone from the medium.
  TItemHeader* pack = folderRec("Pack");
  QDir(medium + "/Pack").removeRecursively();
  fileops::OpenInFileManager(pack);
  ASSERT_EQ(fakeUi.messages().size(), 1u);
  EXPECT_EQ(fakeUi.messages()[0].caption, "Folder not found");
}

TEST_F(ExtractFixture, ViewAndLaunchNeverHandALinkOfTheMediumToAProgram) {
  testsupport::writeFile(tmp.path() + "/id_rsa", "secret");
  ASSERT_TRUE(QFile::link(tmp.path() + "/id_rsa", medium + "/notes.txt"));
  // Only the catalog entry is added: the fixture's file() would also write to that path, where the
  // link stands. To the catalog it is a plain file, so the link must be noticed on the medium.
  TFileEntryRec* notes = cat.file(disk, "notes.txt", 6);
  EXPECT_TRUE(fileops::ViewItem(notes).isEmpty());
  fileops::LaunchItem(notes);
  EXPECT_TRUE(shell.calls.empty());
  // One message from View and one from Launch; neither reaches the shell.
  ASSERT_EQ(fakeUi.messages().size(), 2u);
  for (const auto& m : fakeUi.messages())
    EXPECT_EQ(m.text, "\"" + medium + "/notes.txt\" is a symbolic link on the medium: it is not followed.");
}

TEST_F(ExtractFixture, ExtractToRunsItsExtractionAsAJobAndAsksOnTheOwnersThread) {
  testsupport::EnsureCoreApp();
  fileops::SetExtractFolderChooser([&](const QString&, bool, const QString&) {
    return std::optional<fileops::TFolderChoice>({dest, true});
  });
  TFileEntryRec* a = member(zip, "Doc\\a.txt");
  const std::thread::id owner = std::this_thread::get_id();
  // As the desktop runs it: the extraction on a worker, what follows on this thread.
  auto asJob = [&](jobs::TJob& job, std::thread::id& worker, bool& thenHere) {
    return [&](std::function<void()> work, std::function<void()> then) {
      // Set before Start, so the job cannot finish without its follow-up. Both functions are
      // captured by copy, since the runner's parameters are gone by the time the job uses them.
      job.OnFinished = [&, then] {
        thenHere = std::this_thread::get_id() == owner;
        then();
      };
      job.Start([&, work] {
        worker = std::this_thread::get_id();
        work();
      });
    };
  };
  // The first pass finds no file and asks nothing; the second finds the one just extracted, so the
  // worker's question has to be answered.
  for (const bool again : {false, true}) {
    fakeUi.clear();
    if (again) fakeUi.answer(ui::mbNo);  // the file is there now: kept
    jobs::TJob job;
    std::thread::id worker;
    bool thenHere = false;
    fileops::ExtractToCommand(a, {a}, asJob(job, worker, thenHere));
    // By the time this returns the follow-up must have run on this thread, as the checks below
    // read its results at once.
    job.Wait();
    EXPECT_NE(worker, owner);
    EXPECT_TRUE(thenHere);
    const auto boxes = fakeUi.messages();
    // The summary closes both passes; the second has the question before it.
    ASSERT_EQ(boxes.size(), again ? 2u : 1u);
    if (again) EXPECT_EQ(boxes[0].caption, "Replace Item?");
    EXPECT_EQ(boxes.back().caption, "Extract To");
  }
  fileops::SetExtractFolderChooser({});
  EXPECT_EQ(text(dest + "/Doc/a.txt"), "alpha");
}
