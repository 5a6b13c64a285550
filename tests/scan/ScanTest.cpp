// Scanning folder trees: what the catalog holds afterwards.
#include <fcntl.h>
#include <sys/mount.h>

#include <QCollator>
#include <QFileInfo>
#include <algorithm>

#include "ScanFixture.h"
#include "catalogfile/CatalogWriter.h"
#include "util/DateTime.h"

namespace {

// Runs `work` with the permissions of an ordinary user: as root, the effective user
// becomes nobody for the time of the call. False when that is not possible.
bool AsOrdinaryUser(const std::function<void()>& work) {
  // A process that is not root already has ordinary permissions, so the work runs unchanged.
  if (::geteuid() != 0) {
    work();
    return true;
  }
  // The group goes first: once the effective user is nobody, the process may no longer change its
  // group.
  if (::setegid(65534) != 0) return false;
  // When the user cannot be changed, the group is put back, so the tests that follow do not run as
  // root with a foreign group.
  if (::seteuid(65534) != 0) {
    ::setegid(0);
    return false;
  }
  work();
  // Back in the reverse order, as root's rights are needed to set the group. This works because
  // seteuid leaves the saved user id at 0. A failure is reported by the EXPECT below, while the
  // result stays true because the work did run.
  const bool back = ::seteuid(0) == 0 && ::setegid(0) == 0;
  EXPECT_TRUE(back);
  return true;
}

}  // namespace

class ScanTest : public ScanFixture {};

// Four files (two in the root, one in Sub, one in Sub/Deeper) and five folders (Sub, Sub/Deeper,
// empty, Zeta, alpha) give the counts checked below.
TEST_F(ScanTest, CataloguesTheTreeWithTotalsAndCounts) {
  file("a.txt", QByteArray(10, 'a'));
  file("README.TXT");
  file("Sub/b.bin", QByteArray(5000, 'b'));
  file("Sub/Deeper/c", "c");
  mkdir("empty");
  mkdir("Zeta");
  mkdir("alpha");
  const scan::TScanOutcome out = run();
  ASSERT_TRUE(out.succeeded);
  DBNode* d = out.disk;
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Text, "Medium");
  EXPECT_EQ(d->parent(), cat.catalog());
  TDiskRec* disk = AsDisk(d->Data);
  EXPECT_EQ(disk->FileCount, 4);
  EXPECT_EQ(disk->FolderCount, 5u);  // the root is not a folder
  EXPECT_EQ(disk->RootFileCount, 2);
  EXPECT_EQ(disk->ScanFlags, 0);
  EXPECT_TRUE(disk->Kind & ifVirtualRoot);
  EXPECT_TRUE(disk->RootPath.startsWith('\\') && disk->RootPath.endsWith("\\medium\\"));
  EXPECT_TRUE(cat.rec()->Modified);
  // Names as they are on a case-sensitive file system; folders in locale order.
  EXPECT_EQ(fileNames(d), QStringList({"README.TXT", "a.txt"}));
  // The expected order is sorted here with QCollator instead of being written down, since it
  // depends on the locale of the machine that runs the test.
  QStringList folders = {"alpha", "empty", "Sub", "Zeta"};
  QCollator collator;
  std::sort(folders.begin(), folders.end(),
            [&](const QString& x, const QString& y) { return collator.compare(x, y) < 0; });
  EXPECT_EQ(folderNames(d), folders);
  DBNode* sub = folderAt(d, "Sub");
  TFolderRec* subRec = AsFolder(sub->Data);
  // The bits of the in-memory state are masked out, so that the comparison sees the stored kind
  // alone.
  EXPECT_EQ(subRec->Kind & ~kMemoryStateBits, ikFolder);
  EXPECT_EQ(subRec->Attributes & 16, 16);
  EXPECT_EQ(subRec->FileCount, 1);
  // Sizes of folders are held in ten-thousandths of a byte and include the subfolders: 5000 bytes
  // of b.bin and 1 byte of Deeper/c make 5001 * 10000. FileCount above is 1 because it counts the
  // folder's direct files.
  EXPECT_EQ(subRec->TotalSize, 5001 * 10000LL);
  EXPECT_EQ(subRec->DiskNode, d);
  EXPECT_EQ(AsFolder(folderAt(d, "Sub/Deeper")->Data)->TotalSize, 10000);
  TFileEntryRec* a = fileIn(d, "a.txt");
  ASSERT_NE(a, nullptr);
  // The unary plus hands the macro a plain value instead of a reference to the record's field.
  EXPECT_EQ(+a->Size, 10);
  // A file in the root hangs on the disk's own node, as there is no folder record for the root.
  EXPECT_EQ(+a->Node, d);
  EXPECT_EQ(+a->IconIndex, -1);
  EXPECT_EQ(+a->WriteTime, util::PackDosDateTime(QFileInfo(root + "/a.txt").lastModified()));
  // Clusters: each non-empty file takes whole clusters; the rest of the volume is other.
  const int64_t cluster = int64_t(disk->BytesPerSector) * disk->SectorsPerCluster;
  // The division rounds up. With clusters of 4096 bytes b.bin takes (5000 + 4095) / 4096 = 2, so
  // the sum is 4; README.TXT is empty and takes none.
  const int64_t counted = 2 + (5000 + cluster - 1) / cluster;  // a.txt, c and b.bin
  // The numbers of the volume come from the record itself, so the check holds whatever else lies
  // on the disk that has the temporary folder.
  EXPECT_EQ(disk->OtherClusters, disk->TotalClusters - disk->FreeClusters - counted);
  EXPECT_EQ(DiskSize(disk, dsUsed), counted * cluster * 10000);
  EXPECT_EQ(progress.percents.back(), 100);
  EXPECT_TRUE(progress.tops.contains("Scanning disk, please wait..."));
  EXPECT_EQ(fakeUi.status, QString());  // the status bar is given back
}

TEST_F(ScanTest, IgnoreRules) {
  file(".hidden-file", "x");
  file(".hidden-dir/inside", "x");
  file("RECYCLED/x", "x");
  file("Recycled2/x", "x");
  mkdir("Recycled");
  file("recycled", "a file of that name");
  const scan::TScanOutcome out = run();
  ASSERT_TRUE(out.succeeded);
  EXPECT_EQ(fileNames(out.disk), QStringList({"recycled"}));
  EXPECT_EQ(folderNames(out.disk), QStringList({"Recycled2"}));
  EXPECT_EQ(AsDisk(out.disk->Data)->ScanFlags & 1, 1);
  // What was left out is counted and told in the status bar.
  EXPECT_EQ(out.ignoredItems, 4);
  EXPECT_EQ(fakeUi.StatusText(), "4 items left out by the ignore rules (Settings > Disk Scan)");

  scan::TScanRequest r = request();
  r.diskName = "All";
  r.options.ignoreHiddenFiles = r.options.ignoreHiddenFolders = r.options.ignoreRecycled = false;
  const scan::TScanOutcome all = run(r);
  EXPECT_EQ(fileNames(all.disk), QStringList({".hidden-file", "recycled"}));
  EXPECT_EQ(folderNames(all.disk).size(), 4);
  EXPECT_EQ(AsDisk(all.disk->Data)->ScanFlags, 0);
  EXPECT_EQ(all.ignoredItems, 0);
  EXPECT_EQ(fakeUi.StatusText(), "");
  EXPECT_EQ(fileIn(all.disk, ".hidden-file")->Attributes & 2, 2);
}

TEST_F(ScanTest, FoldersDeeperThanACatalogHoldsAreCutTheRestIsKeptAndSaves) {
  QString deep = "top";
  for (int i = 0; i < 299; ++i) deep += "/d";
  file(deep + "/leaf.txt", "leaf");
  file("first.txt", "1");
  const scan::TScanOutcome out = run();
  ASSERT_TRUE(out.succeeded);
  DBNode* n = folderAt(out.disk, "top");
  int depth = 1;
  while (n && !n->children().empty()) n = n->children().front(), ++depth;
  EXPECT_EQ(depth, 255);
  EXPECT_EQ(out.cutFolders, 1);
  QByteArray first = "\\top";
  for (int i = 1; i < 255; ++i) first += "\\d";
  first += "\\d";  // the first folder left out, below the deepest kept
  EXPECT_EQ(out.firstCut, first);
  EXPECT_EQ(out.unreadableFolders, 0);
  EXPECT_EQ(AsDisk(out.disk->Data)->ScanFlags & 1, 1);
  EXPECT_EQ(fileNames(out.disk), QStringList({"first.txt"}));
  ASSERT_EQ(fakeUi.messages().size(), 1u);
  EXPECT_TRUE(fakeUi.messages().front().text.contains("the first at \"" + QString::fromUtf8(first) + "\"."))
      << fakeUi.messages().front().text.toStdString();
  // What is left can be saved.
  const QString saved = tmp.path() + "/deep.ctf";
  TWriteStream stream(saved);
  EXPECT_NO_THROW(WriteCatalog(cat.catalog(), stream));
}

TEST_F(ScanTest, FilesOfFiveGibibytesKeepTheirSize) {
  const QString big = root + "/sparse.img";
  QFile f(big);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_TRUE(f.resize(5LL << 30));
  f.close();
  file("Dir/small", "s");
  const scan::TScanOutcome out = run();
  ASSERT_TRUE(out.succeeded);
  TFileEntryRec* e = fileIn(out.disk, "sparse.img");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(+e->Size, 5LL << 30);
  TDiskRec* disk = AsDisk(out.disk->Data);
  // The space in use is what the volume gave the files: the sparse one takes next to none.
  const int64_t cluster = int64_t(disk->BytesPerSector) * disk->SectorsPerCluster;
  EXPECT_GT(DiskSize(disk, dsUsed), 0);
  EXPECT_LE(DiskSize(disk, dsUsed), 2 * cluster * 10000);
}

TEST_F(ScanTest, LinksAndPipesAreCataloguedNotFollowedOrOpened) {
  file("Dir/f", "12345");
  // The link points back to its own folder, so a walk that followed it would go round in
  // Dir/loop/loop and so on.
  ASSERT_EQ(::symlink(".", QFile::encodeName(root + "/Dir/loop").constData()), 0);
  ASSERT_EQ(::symlink("/etc", QFile::encodeName(root + "/etc-link").constData()), 0);
  // A pipe under a description file's name would hang a reader that opened it.
  ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/FILE_ID.DIZ").constData(), 0600), 0);
  scan::TScanRequest r = request();
  r.options.descriptions = descfiles::DescImportFromSettings(settings::TSettingsValues{});
  // With every kind of description file switched on, FILE_ID.DIZ is a candidate for reading and
  // the pipe really puts the import to the test.
  r.options.descriptions.enabled.fill(true);
  const scan::TScanOutcome out = run(r);
  ASSERT_TRUE(out.succeeded);
  EXPECT_EQ(fileNames(out.disk), QStringList({"FILE_ID.DIZ", "etc-link"}));
  // The size of a link is the length of its target, and "/etc" has 4 characters.
  EXPECT_EQ(+fileIn(out.disk, "etc-link")->Size, 4);  // the link itself
  EXPECT_EQ(fileIn(out.disk, "etc-link")->Attributes & kAttrSymLink, kAttrSymLink);
  EXPECT_EQ(fileIn(out.disk, "FILE_ID.DIZ")->Attributes & kAttrSymLink, 0);
  DBNode* dir = folderAt(out.disk, "Dir");
  EXPECT_EQ(fileNames(dir), QStringList({"f", "loop"}));
  // The loop is listed among the files, so Dir has no child node and remains the one folder
  // counted for the disk.
  EXPECT_EQ(dir->childCount(), 0);
  EXPECT_EQ(AsDisk(out.disk->Data)->FolderCount, 1u);
}

// The scan must run without root's rights, because root reads folders whatever their mode says.
// QTemporaryDir makes its folder for the owner alone, so each level from the medium up to it is
// opened first.
TEST_F(ScanTest, UnreadableFolderKeepsWhatCouldBeRead) {
  file("Open/readable", "r");
  file("Closed/secret", "s");
  ASSERT_TRUE(QDir().mkpath(root + "/Closed/Inner"));
  // An ordinary user must be able to reach the tree.
  for (QString p = root; p.startsWith(tmp.path()); p = QFileInfo(p).path())
    ::chmod(QFile::encodeName(p).constData(), 0755);
  ::chmod(QFile::encodeName(root + "/Open/readable").constData(), 0644);
  ::chmod(QFile::encodeName(root + "/Closed").constData(), 0);
  scan::TScanOutcome out;
  const bool ran = AsOrdinaryUser([&] { out = run(); });
  ::chmod(QFile::encodeName(root + "/Closed").constData(), 0755);
  // The skip comes after the mode of Closed is restored; otherwise an ordinary user could not
  // remove the temporary folder.
  if (!ran) GTEST_SKIP() << "cannot act as an ordinary user";
  ASSERT_TRUE(out.succeeded);
  // Closed counts once. Its subfolder Inner adds nothing, since the walk cannot list Closed and so
  // does not learn of it.
  EXPECT_EQ(out.unreadableFolders, 1);
  EXPECT_EQ(AsDisk(out.disk->Data)->ScanFlags & 1, 1);
  DBNode* closed = folderAt(out.disk, "Closed");
  ASSERT_NE(closed, nullptr);
  // The folder itself stays in the catalog, without files and without children.
  EXPECT_EQ(+closed->Data->Next, nullptr);
  EXPECT_EQ(closed->childCount(), 0);
  EXPECT_EQ(fileNames(folderAt(out.disk, "Open")), QStringList({"readable"}));
  const auto messages = fakeUi.messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].text.startsWith("1 folder could not be read."));
}

TEST_F(ScanTest, CancelLeavesTheCatalogAsItWas) {
  DBNode* old = cat.disk("Medium");
  cat.file(old, "old.txt", 3, "described");
  AsDisk(old->Data)->Description = "The disk";
  file("A/a", "a");
  file("B/b", "b");
  scan::TScanRequest r = request();
  r.updateDisk = old;
  // The recorder asks for the cancel once more than 1 path was shown, that is at the second, so
  // the scan is stopped in the middle of its walk.
  progress.cancelAtPath = 1;
  const scan::TScanOutcome out = run(r);
  EXPECT_FALSE(out.succeeded);
  EXPECT_TRUE(out.cancelled);
  ASSERT_EQ(cat.catalog()->childCount(), 1);
  // The very same node must still be there, not an equal copy, and Modified stays false so that
  // the catalog does not count as changed.
  EXPECT_EQ(cat.catalog()->child(0), old);
  EXPECT_FALSE(cat.rec()->Modified);
  EXPECT_EQ(PText(old->Data->Next->Description), "described");
  // A cancel is the user's own wish and brings up no message.
  EXPECT_TRUE(fakeUi.messages().empty());
}

TEST_F(ScanTest, UpdateReplacesTheOldDiskWhenDone) {
  DBNode* old = cat.disk("Medium");
  DBNode* other = cat.disk("Other");
  AsDisk(old->Data)->Description = "The disk";
  file("new.txt", "n");
  scan::TScanRequest r = request();
  r.updateDisk = old;
  const scan::TScanOutcome out = run(r);
  ASSERT_TRUE(out.succeeded);
  ASSERT_EQ(cat.catalog()->childCount(), 2);
  // The old disk stood first. Now Other does, so the old node is gone and the new one comes after
  // it.
  EXPECT_EQ(cat.catalog()->child(0), other);
  EXPECT_EQ(out.disk->Text, "Medium");  // its own old name is no clash
  // The description was typed into the old disk and is taken over by the new one, as nothing in
  // the scanned folder could supply it.
  EXPECT_EQ(AsDisk(out.disk->Data)->Description, "The disk");

  // Without a disk to update, the same request adds another one, and the name already taken gets a
  // number.
  r.updateDisk = nullptr;
  EXPECT_EQ(run(r).disk->Text, "Medium (2)");
}

TEST_F(ScanTest, DescriptionFilesAreImported) {
  file("Game.zip", "not an archive");
  // The text starts with three bytes that are not ASCII; the import is expected to turn them into
  // "+-+".
  file("Docs/FILE_ID.DIZ", "\xC9\xCD\xBB Manuals");
  file("Docs/manual.txt", "m");
  // The entries differ in case from the real names Game.zip and Docs and must still find them.
  // Docs is described twice, here and by its own FILE_ID.DIZ, and the last check shows that its
  // own file wins.
  file("descript.ion", "game.zip A good game\r\nDOCS From the parent\r\n");
  scan::TScanRequest r = request();
  r.options.descriptions = descfiles::DescImportFromSettings(settings::TSettingsValues{});
  r.options.descriptions.enabled.fill(true);
  const scan::TScanOutcome out = run(r);
  ASSERT_TRUE(out.succeeded);
  EXPECT_EQ(PText(fileIn(out.disk, "Game.zip")->Description), "A good game");
  // The disk's record is marked as holding described files.
  EXPECT_TRUE(out.disk->Data->Kind & ifDescribedFiles);
  EXPECT_EQ(PText(AsFolder(folderAt(out.disk, "Docs")->Data)->Description), "+-+ Manuals");
}

TEST_F(ScanTest, AnotherVolumeBelowTheRootIsNotEntered) {
  // This file lies on the volume being scanned, but the mount covers it; the file written later
  // lies on the mounted volume. Neither may appear in the catalog.
  file("Mnt/hidden-by-mount", "x");
  const QByteArray mnt = QFile::encodeName(root + "/Mnt");
  if (::mount("ondrak-test", mnt.constData(), "tmpfs", 0, "size=1m") != 0)
    GTEST_SKIP() << "cannot mount here";
  testsupport::writeFile(root + "/Mnt/on-the-other-volume", "y");
  const scan::TScanOutcome out = run();
  ::umount(mnt.constData());
  // The checks wait until the volume is unmounted, because a failed ASSERT leaves the test at once
  // and would leave the mount behind in the temporary folder.
  ASSERT_TRUE(out.succeeded);
  DBNode* m = folderAt(out.disk, "Mnt");
  // The mount point is still catalogued as a folder, just an empty one.
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(+m->Data->Next, nullptr);
  EXPECT_EQ(AsDisk(out.disk->Data)->FolderCount, 1u);
}

TEST_F(ScanTest, ASparseFileLeavesTheVolumesOwnFigures) {
  const QString mountPoint = root + "/vol";
  mkdir("vol");
  if (::mount("ondrak-test", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=4m") != 0)
    GTEST_SKIP() << "cannot mount here";
  struct TUnmount {
    QByteArray at;
    ~TUnmount() { ::umount(at.constData()); }
  } unmount{QFile::encodeName(mountPoint)};
  testsupport::writeFile(mountPoint + "/data.bin", QByteArray(1 << 20, 'd'));
  QFile sparse(mountPoint + "/sparse.img");
  ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(int64_t(1) << 30));
  sparse.close();
  scan::TScanRequest r = request();
  r.drive = *scan::DriveOf(mountPoint);
  ASSERT_EQ(r.drive.mountPoint, mountPoint);
  r.rootPath.clear();
  const scan::TScanOutcome out = run(r);
  ASSERT_TRUE(out.succeeded);
  const TDiskRec* d = AsDisk(out.disk->Data);
  const int64_t cluster = int64_t(d->BytesPerSector) * d->SectorsPerCluster;
  EXPECT_EQ(int64_t(d->TotalClusters) * cluster, int64_t(4) << 20);  // as the volume says
  EXPECT_GT(+(d->FreeClusters), 0);
  EXPECT_FALSE(d->Kind & ifCompressed);
  EXPECT_EQ(+(fileIn(out.disk, "sparse.img")->Size), int64_t(1) << 30);  // its size is kept
}

TEST_F(ScanTest, EmptyMedium) {
  const scan::TScanOutcome out = run();
  ASSERT_TRUE(out.succeeded);
  // The root is the disk itself, so an empty medium has no folder at all.
  EXPECT_EQ(AsDisk(out.disk->Data)->FolderCount, 0u);
  EXPECT_EQ(AsDisk(out.disk->Data)->FileCount, 0);
  EXPECT_EQ(+out.disk->Data->Next, nullptr);
}

TEST_F(ScanTest, NamesAreTidiedOnlyWhereLookupsIgnoreCase) {
  file("README.TXT", "r");
  file("DOCS/INDEX.HTM", "i");
  file("DOCS/DESCRIPT.ION", "index.htm The index\r\n");
  file("ReadMe.Now", "n");
  scan::TScanRequest r = request();
  r.options.descriptions = descfiles::DescImportFromSettings(settings::TSettingsValues{});
  r.options.descriptions.enabled.fill(true);
  // The real file system stays as it was; just the name the scanner judges by is changed. If
  // lookups here heed case, opening "Docs" instead of "DOCS" would fail, which is what the test is
  // after.
  r.drive.fsType = "vfat";  // as a FAT medium would be mounted
  const scan::TScanOutcome out = run(r);
  ASSERT_TRUE(out.succeeded);
  // README.TXT has no small letter and is tidied, while ReadMe.Now has some and is kept.
  EXPECT_EQ(fileNames(out.disk), QStringList({"ReadMe.Now", "Readme.txt"}));
  DBNode* docs = folderAt(out.disk, "Docs");
  ASSERT_NE(docs, nullptr);  // walked under its real name
  // The entry index.htm has to match the file INDEX.HTM, which is catalogued as Index.htm.
  EXPECT_EQ(PText(fileIn(docs, "Index.htm")->Description), "The index");
}

// Records what the walk hands to the archive listing and the carry-over.
class TRecordingHooks : public scan::TScanHooks {
 public:
  void CollectOldDescriptions(const scan::TScanRequest&, scan::TScanProgress&) override {
    collected = true;
  }
  void CarryOverDescription(TItemHeader* item, DBNode*, DBNode*) override {
    carried << QString::fromUtf8(AsFile(item) ? AsFile(item)->name().toByteArray()
                                              : item->Node->Text);
  }
  bool ListArchive(scan::TScanDirectory& dir, const scan::TArchiveFile& f, DBNode*) override {
    listed << QString::fromUtf8(f.name);
    if (f.name == "listed.zip") {
      ++dir.disk->FileCount;
      return true;
    }
    dir.pendingDizText = "From the archive's FILE_ID.DIZ";
    return false;
  }
  void EndScan(bool succeeded) override { ended << succeeded; }

  bool collected = false;
  QStringList carried, listed;
  QList<bool> ended;
};

TEST_F(ScanTest, HooksOfTheArchiveListingAndTheCarryOver) {
  file("listed.zip", "zip");
  file("plain.arj", "arj");
  file("off.rar", "rar");
  file("Sub/x.txt", "x");
  // The name ends in .zip, but a pipe must not be offered to the listing, which might open it and
  // wait for a writer.
  ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/pipe.zip").constData(), 0600), 0);
  scan::TScanRequest r = request();
  r.options.keepCurrent = true;
  // The numbers of archive types start at 1 and the array at 0, so type 8 is at index 7.
  r.options.archiveTypes[8 - 1] = false;  // RAR switched off
  TRecordingHooks hooks;
  scan::TDiskScanner scanner(progress, hooks);
  const scan::TScanOutcome out = scanner.ScanDisk(r);
  ASSERT_TRUE(out.succeeded);
  EXPECT_TRUE(hooks.collected);
  hooks.listed.sort();
  EXPECT_EQ(hooks.listed, QStringList({"listed.zip", "plain.arj"}));
  EXPECT_EQ(fileNames(out.disk), QStringList({"off.rar", "pipe.zip", "plain.arj"}));
  // Four files were entered by the walk (off.rar, pipe.zip, plain.arj, Sub/x.txt) and listed.zip
  // was counted by the hook.
  EXPECT_EQ(AsDisk(out.disk->Data)->FileCount, 5);
  EXPECT_EQ(PText(fileIn(out.disk, "plain.arj")->Description), "From the archive's FILE_ID.DIZ");
  hooks.carried.sort();
  // Folders are offered for the carry-over as well as files. The archive taken by the hook is
  // missing, since the walk made no item of it.
  EXPECT_EQ(hooks.carried, QStringList({"Sub", "off.rar", "pipe.zip", "plain.arj", "x.txt"}));
  EXPECT_EQ(hooks.ended, QList<bool>({true}));

  // Without browsing, archives are never offered to the listing.
  r.options.browseArchives = false;
  // With keepCurrent off the carry-over must stay silent too, which the empty list below confirms.
  r.options.keepCurrent = false;
  hooks.listed.clear();
  hooks.carried.clear();
  r.diskName = "Unbrowsed";
  ASSERT_TRUE(scanner.ScanDisk(r).succeeded);
  EXPECT_TRUE(hooks.listed.isEmpty());
  EXPECT_TRUE(hooks.carried.isEmpty());
  progress.cancel = true;
  EXPECT_TRUE(scanner.ScanDisk(r).cancelled);
  // EndScan is called for a cancelled scan as well, with false, so the hooks can rely on it after
  // each of the three scans.
  EXPECT_EQ(hooks.ended, QList<bool>({true, true, false}));
}
