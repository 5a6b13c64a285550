// A catalogued disk or folder compared with its medium.
#include <gtest/gtest.h>

#include <QDir>

#include "catalogfile/CatalogReader.h"
#include "compare/CompareCommand.h"
#include "compare/CompareFixture.h"
#include "media/FindMedia.h"
#include "media/MediaKinds.h"
#include "media/MediumPath.h"
#include "scan/IsoMaker.h"
#include "support/ZipMaker.h"

using compare::TCompareEnd;

namespace {

// Scans a small folder tree into a catalog disk, changes the tree and compares the two, so what
// the scan recorded is the baseline for everything the compare reports. The result carries four
// lists: same, changed, new and deleted. Catalogued files are printed as backslash paths from the
// disk's root, new files as slash paths from the compared folder. The command tests go one level
// higher and queue the user's answers in fakeUi before the call, because the questions are asked
// while it runs.
class MediaCompareTest : public CompareFixture {};

TEST_F(MediaCompareTest, UnchangedMediumHasNoChangesAndTheCatalogStaysAsItWas) {
  file("a.txt", "hello");
  file("Docs/b.txt", "world");
  file("Docs/Old/c.txt", "x");
  DBNode* disk = scanDisk();
  const compare::TCompareResult r = compareDisk(disk);
  EXPECT_EQ(r.end, TCompareEnd::ceDone);
  EXPECT_TRUE(r.Unchanged());
  EXPECT_EQ(names(r.same), QStringList({"\\a.txt", "\\Docs\\b.txt", "\\Docs\\Old\\c.txt"}));
  // scanDisk() cleared both flags, so a flag that is set here could only have been set by the
  // compare, which must leave the catalog alone.
  EXPECT_FALSE(cat.rec()->Modified);
  EXPECT_FALSE(AsDisk(disk->Data)->Modified);
}

TEST_F(MediaCompareTest, SortsChangedNewAndDeletedFilesOfASubFolder) {
  file("Docs/keep.txt", "same");
  file("Docs/grow.txt", "small");
  file("Docs/gone.txt", "bye");
  file("Docs/Moved.txt", "moving");
  DBNode* disk = scanDisk();
  file("Docs/grow.txt", "much larger now");
  file("Docs/fresh.txt", "new");
  QFile::remove(root + "/Docs/gone.txt");
  QDir().mkpath(root + "/Other");
  // Name, content and size survive the move, yet a file is paired within its own folder only:
  // Moved.txt counts as deleted from Docs and as new in Other.
  QFile::rename(root + "/Docs/Moved.txt", root + "/Other/Moved.txt");

  const compare::TCompareResult r = compareDisk(disk);
  ASSERT_EQ(r.end, TCompareEnd::ceDone);
  EXPECT_FALSE(r.Unchanged());
  EXPECT_EQ(names(r.newFiles), QStringList({"Docs/fresh.txt", "Other/Moved.txt"}));
  EXPECT_EQ(names(r.same), QStringList({"\\Docs\\keep.txt"}));
  EXPECT_EQ(names(r.changed), QStringList({"\\Docs\\grow.txt"}));
  EXPECT_EQ(names(r.deleted), QStringList({"\\Docs\\gone.txt", "\\Docs\\Moved.txt"}));
  // The changed file carries the medium's size beside the catalog's.
  EXPECT_EQ(r.changed[0].size, 15);
  EXPECT_EQ(compare::CatalogSize(r.changed[0].rec), 5);
  // The folder of a new file is given in full and with a closing slash, unlike the relative path
  // in the list above.
  EXPECT_EQ(r.newFiles.FolderText(0), QDir(root).filePath("Docs") + '/');
}

TEST_F(MediaCompareTest, AStampTwoSecondsLaterIsAChange) {
  file("a.txt", "same size");
  file("b.txt", "untouched");
  DBNode* disk = scanDisk();
  // The size stays the same, so the time alone has to give the change away; b.txt shows that an
  // untouched stamp still counts as equal.
  shiftTime("a.txt", 2);
  const compare::TCompareResult r = compareDisk(disk);
  EXPECT_EQ(names(r.changed), QStringList({"\\a.txt"}));
  EXPECT_EQ(names(r.same), QStringList({"\\b.txt"}));
  EXPECT_NE(r.changed[0].writeTime, compare::CatalogWriteTime(r.changed[0].rec));
}

TEST_F(MediaCompareTest, FilesOfFiveGibibytesKeepTheirSize) {
  // 5 GiB is 5368709120 bytes, more than 32 bits hold. Cut to 32 bits it would read as 1 GiB, and
  // big.bin would turn up as changed if only one side lost the upper bits.
  const int64_t size = int64_t(5) << 30;
  file("big.bin");
  ASSERT_TRUE(QFile::resize(root + "/big.bin", size));
  DBNode* disk = scanDisk();
  file("bigger.bin");
  // One byte more than big.bin, so a size that was rounded or cut on its way into the new-files
  // list would show.
  ASSERT_TRUE(QFile::resize(root + "/bigger.bin", size + 1));
  const compare::TCompareResult r = compareDisk(disk);
  EXPECT_EQ(names(r.same), QStringList({"\\big.bin"}));
  ASSERT_EQ(r.newFiles.count(), 1);
  EXPECT_EQ(r.newFiles.at(0).size, size + 1);
  EXPECT_TRUE(r.changed.empty());
}

TEST_F(MediaCompareTest, FortyThousandNewFiles) {
  file("old.txt", "x");
  DBNode* disk = scanDisk();
  for (int d = 0; d < 40; ++d) {
    const QString folder = root + QString("/New%1").arg(d);
    QDir().mkpath(folder);
    for (int i = 0; i < 1000; ++i) {
      QFile f(folder + QString("/f%1.dat").arg(i));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
  }
  const compare::TCompareResult r = compareDisk(disk);
  EXPECT_EQ(r.newFiles.count(), 40000);
  EXPECT_EQ(names(r.same), QStringList({"\\old.txt"}));
  // Sorted by name without regard to case, whatever the folder.
  EXPECT_EQ(r.newFiles.at(0).name, "f0.dat");
  // Each of the names f0.dat to f999.dat exists in 40 folders. Sorted by name, the 40 copies of
  // f0.dat fill places 0 to 39 and those of f999.dat fill places 39960 to 39999.
  EXPECT_EQ(r.newFiles.at(39999).name, "f999.dat");
}

TEST_F(MediaCompareTest, IgnoreRulesApplyToTheMediumAsToTheScan) {
  file("a.txt", "x");
  file(".hidden", "h");
  file("Recycled/trash.txt", "t");
  file(".cache/c.txt", "c");
  DBNode* disk = scanDisk();
  // The compare uses the rules of the scan, so the ignored files are missing on both sides and
  // none of them counts as new.
  EXPECT_TRUE(compareDisk(disk).Unchanged());
  // Rules that keep what the scan left out see those files as new.
  const compare::TCompareResult r = compareWith(disk, root, rules(false));
  // Sorted by name.
  EXPECT_EQ(names(r.newFiles), QStringList({".hidden", ".cache/c.txt", "Recycled/trash.txt"}));
}

// Twins such as A.txt and a.txt differ in size, so a wrong pairing shows up as a changed file.
// These cases need a temporary folder that tells case apart; elsewhere the twins would be one
// file.
TEST_F(MediaCompareTest, NamesDifferingInCaseArePairedExactlyFirst) {
  using Files = QList<QPair<QString, int>>;  // name and size, made in this order
  struct Case {
    const char* what;
    bool ignoreCase;  // the medium's lookups ignore case (its names were tidied)
    // The order matters because a folder may list its files in the order they were made, and the
    // pairing must not depend on that.
    Files before, after;
    // Compare the third and fourth case: Notes.txt is not paired with notes.txt, but a catalogued
    // Readme.txt is paired with README.TXT, even though the medium's lookups respect case in both.
    QStringList same, newFiles, deleted;
  } cases[] = {
      {"case twins made again the other way round", false, {{"A.txt", 1}, {"a.txt", 2}},
       {{"a.txt", 2}, {"A.txt", 1}}, {"\\A.txt", "\\a.txt"}, {}, {}},
      {"and the first way round", false, {{"a.txt", 2}, {"A.txt", 1}},
       {{"A.txt", 1}, {"a.txt", 2}}, {"\\A.txt", "\\a.txt"}, {}, {}},
      {"a case-only rename", false, {{"Notes.txt", 3}}, {{"notes.txt", 3}}, {}, {"notes.txt"},
       {"\\Notes.txt"}},
      {"a name the tidying rule made", false, {{"Readme.txt", 4}}, {{"README.TXT", 4}},
       {"\\Readme.txt"}, {}, {}},
      {"a case-insensitive medium", true, {{"\u00C4rger.txt", 5}, {"1st.txt", 6}},
       {{"\u00E4RGER.txt", 5}, {"1st.txt", 6}}, {"\\1st.txt", "\\\u00C4rger.txt"}, {}, {}},
  };
  // Every file gets the same stamp, which leaves name and size as the only things that can decide
  // a case.
  const struct utimbuf stamp{1600000000, 1600000000};
  auto make = [&](const Files& files) {
    for (const auto& [name, size] : files) {
      file(name, QByteArray(size, 'x'));
      // A failed ASSERT leaves only this lambda; the case that called it goes on.
      ASSERT_EQ(::utime(QFile::encodeName(root + '/' + name).constData(), &stamp), 0);
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty tree, or files of the case before would be scanned into its
    // disk.
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    make(c.before);
    DBNode* disk = scanDisk();
    // The old files go first so that the new set is really created in its own order; writing over
    // them would keep the existing entries, and Readme.txt would stand beside README.TXT.
    for (const auto& f : c.before) QFile::remove(root + '/' + f.first);
    make(c.after);
    scan::TMediumRules r = rules();
    // Set for the compare only. The scan above ran without it, so the catalog holds the names as
    // they were written.
    r.tidyNames = c.ignoreCase;
    const compare::TCompareResult result = compareWith(disk, root, r);
    EXPECT_EQ(names(result.same), c.same);
    EXPECT_TRUE(result.changed.empty()) << names(result.changed).join(',').toStdString();
    EXPECT_EQ(names(result.newFiles), c.newFiles);
    EXPECT_EQ(names(result.deleted), c.deleted);
    // Takes the disk out of the catalog again, so the next case scans into a catalog without it.
    DeleteItemNode(disk);
  }
}

TEST_F(MediaCompareTest, AFolderOfAVirtualRootDiskIsComparedWithItsOwnFolder) {
  file("Docs/a.txt", "a");
  file("Docs/Sub/b.txt", "b");
  file("top.txt", "t");
  DBNode* disk = scanDisk();
  ASSERT_TRUE(ItemIs(disk->Data, ifVirtualRoot));
  DBNode* docs = folderAt(disk, "Docs");
  // The disk's root stands for a folder somewhere on the volume, so the path of Docs has to lead
  // from the mount point through that folder, not straight from the mount point to Docs.
  const std::optional<QString> folder =
      compare::MediumFolderOf(docs, request().drive.mountPoint);
  ASSERT_TRUE(folder);
  // Canonical paths are compared, so a symbolic link on the way to the temporary folder makes no
  // difference.
  EXPECT_EQ(QFileInfo(*folder).canonicalFilePath(), QFileInfo(root + "/Docs").canonicalFilePath());
  file("Docs/Sub/c.txt", "c");
  const compare::TCompareResult r = compareWith(docs, *folder);
  EXPECT_EQ(names(r.same), QStringList({"\\Docs\\a.txt", "\\Docs\\Sub\\b.txt"}));
  EXPECT_EQ(names(r.newFiles), QStringList({"Sub/c.txt"}));  // below the compared folder
  EXPECT_TRUE(r.deleted.empty());  // top.txt lies outside the folder
}

TEST_F(MediaCompareTest, AnArchiveIsOneFileAndItsMembersAreNeverListed) {
  file("pack.zip", testsupport::MakeZip({{"one.txt", "1"}, {"two.txt", "22"}}));
  file("other.zip", testsupport::MakeZip({{"x.txt", "x"}}));
  DBNode* disk = scanDisk();
  ASSERT_EQ(disk->childCount(), 2);  // both listed as pseudo-folders
  // The third member makes the archive larger. The archive itself is then the changed file; 3.txt
  // must not appear among the new ones.
  file("pack.zip", testsupport::MakeZip({{"one.txt", "1"}, {"two.txt", "22"}, {"3.txt", "3"}}));
  const compare::TCompareResult r = compareDisk(disk);
  EXPECT_EQ(names(r.changed), QStringList({"\\pack.zip"}));
  EXPECT_EQ(names(r.same), QStringList({"\\other.zip"}));
  EXPECT_TRUE(r.newFiles.files.empty());
  EXPECT_TRUE(r.deleted.empty());
}

// Removes the medium's folder tree at the first poll, as a pulled stick would.
class TVanishingMedium : public compare::TCompareProgress {
 public:
  explicit TVanishingMedium(QString root) : root_(std::move(root)) {}
  // Answers false throughout, so the compare has to notice the loss by itself and cannot mistake
  // it for a cancel.
  bool CancelRequested() const override {
    // The flag is set only once the removal has succeeded; a removal that failed is tried again at
    // the next poll. It is mutable because polling is a const call.
    if (!gone_) gone_ = QDir(root_).removeRecursively();
    return false;
  }

 private:
  QString root_;
  mutable bool gone_ = false;
};

TEST_F(MediaCompareTest, AMediumThatVanishesEndsTheCompare) {
  file("Docs/a.txt", "a");
  file("Pics/b.txt", "b");
  DBNode* disk = scanDisk();
  TVanishingMedium vanishing(root);
  const compare::TCompareResult r =
      compare::CompareWithMedium(disk, QFile::encodeName(root), rules(), vanishing);
  EXPECT_EQ(r.end, TCompareEnd::ceLost);
  EXPECT_FALSE(cat.rec()->Modified);
  // Now the folder is missing from the start, which is a different end from losing it halfway:
  // ceUnreadable, not ceLost.
  EXPECT_EQ(compareDisk(disk).end, TCompareEnd::ceUnreadable);
}

TEST_F(MediaCompareTest, CancelEndsTheCompare) {
  file("a.txt", "a");
  DBNode* disk = scanDisk();
  // The base class can be used as it is for a quiet run, so only the poll is overridden.
  struct TCancelled : compare::TCompareProgress {
    bool CancelRequested() const override { return true; }
  } cancelled;
  EXPECT_EQ(compare::CompareWithMedium(disk, QFile::encodeName(root), rules(), cancelled).end,
            TCompareEnd::ceCancelled);
}

TEST_F(MediaCompareTest, TheCommandFindsItsNodeAndTexts) {
  file("Docs/a.txt", "a");
  file("pack.zip", testsupport::MakeZip({{"one.txt", "1"}}));
  DBNode* disk = scanDisk();
  DBNode* docs = folderAt(disk, "Docs");
  DBNode* pack = folderAt(disk, "pack.zip");
  ASSERT_TRUE(docs && pack);
  // A node's Data is its own record and Data->Next the first of its files. EnsureFiles() has to
  // come before the chain is followed below.
  EnsureFiles(pack);
  EnsureFiles(docs);
  EXPECT_EQ(compare::CompareNodeOf(docs->Data->Next, docs), docs);  // a file: its folder
  EXPECT_EQ(compare::CompareNodeOf(pack->Data, disk), disk);         // an archive: its folder
  EXPECT_EQ(compare::CompareNodeOf(pack->Data->Next, pack), disk);   // a member likewise
  // The entry for going up stands for the parent of the node it is shown in: in Docs, the disk.
  EXPECT_EQ(compare::CompareNodeOf(UpItem(), docs), disk);
  EXPECT_TRUE(compare::CanCompare(disk->Data));
  EXPECT_TRUE(compare::CanCompare(docs->Data));
  // An archive or a file cannot be compared itself; CompareNodeOf() above is what turns it into a
  // folder or disk that can.
  EXPECT_FALSE(compare::CanCompare(pack->Data));
  EXPECT_FALSE(compare::CanCompare(docs->Data->Next));

  EXPECT_EQ(compare::ConfirmText(docs),
            "About to compare folder \"Docs\" in catalog to original media, please confirm.");
  // Only the recorded kind changes here. The text takes its wording from that field, not from the
  // medium that was scanned.
  AsDisk(disk->Data)->MediaKind = 10;
  EXPECT_EQ(compare::NoChangesText(disk),
            "No changes have been detected on the media. Catalog data for CD-ROM \"Medium\" is "
            "up to date.");
  AsDisk(disk->Data)->MediaKind = 5;
  // The single word is in lower case, while the message above keeps the capitals of "CD-ROM".
  EXPECT_EQ(compare::KindWord(disk), media::MediaKindName(5).toLower());
}

TEST_F(MediaCompareTest, TheCommandConfirmsFindsTheMediumAndSaysWhenNothingChanged) {
  file("a.txt", "a");
  DBNode* disk = scanDisk();
  // The command looks for the real volume behind the temporary folder. Where that is not
  // recognised, the messages expected below would not come.
  if (media::FindMedia(disk, false, false).result != media::TFoundMedia::fmFound)
    GTEST_SKIP() << "the temporary folder's volume is not recognised here";
  compare::TCompareProgress quiet;
  fakeUi.answer(ui::mbCancel);
  // Nothing is returned both after Cancel and when nothing changed, so the messages are what tells
  // the two apart: one here, two in the next run.
  EXPECT_FALSE(compare::RunCompareCommand(disk, scan::TScanOptions(), quiet));
  ASSERT_EQ(fakeUi.messages().size(), 1u);
  EXPECT_EQ(fakeUi.messages()[0].caption, "Compare to media");
  EXPECT_EQ(fakeUi.messages()[0].icon, ui::MsgIcon::Warning);

  // Drops the recorded messages, so the indexes below count from this run's confirmation.
  fakeUi.clear();
  fakeUi.answer(ui::mbOK);
  EXPECT_FALSE(compare::RunCompareCommand(disk, scan::TScanOptions(), quiet));
  ASSERT_EQ(fakeUi.messages().size(), 2u);
  EXPECT_EQ(fakeUi.messages()[1].caption, "No changes detected");
  EXPECT_EQ(fakeUi.messages()[1].text, compare::NoChangesText(disk));
  // The status text shown during the walk has to be gone when the command returns.
  EXPECT_EQ(fakeUi.status, QString());

  file("b.txt", "b");
  fakeUi.answer(ui::mbOK);
  const auto run = compare::RunCompareCommand(disk, scan::TScanOptions(), quiet);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->result.newFiles.count(), 1);
  // By now the status line has moved on, so the text is looked for among the recorded calls.
  const auto statuses = fakeUi.callsOf("status");
  EXPECT_TRUE(std::any_of(statuses.begin(), statuses.end(), [](const testsupport::UiCall& c) {
    return c.caption == "Comparing data in catalog to media, please wait";
  }));
}

TEST_F(MediaCompareTest, AnImagePickedWhenTheMediumIsMissingIsComparedInItsPlace) {
  ONDRAK_REQUIRE_GENISOIMAGE();
  file("a.txt", "a");
  file("sub/b.txt", "bb");
  DBNode* disk = scanDisk();
  AsDisk(disk->Data)->SerialNumber = 0x0BADF00D;  // no mounted volume is this disk
  AsDisk(disk->Data)->MediaKind = media::mkHardDisk;     // not asked to insert: told to pick
  file("sub/c.txt", "c");  // on the image only: new
  const QString iso = tmp.path() + "/disc.iso";
  ASSERT_TRUE(testsupport::MakeIso(root, iso, "DISC"));
  compare::TCompareProgress quiet;
  // "Not mounted": select it yourself; an image file, not a folder; this image.
  auto pickImage = [this](const QString& image) {
    // Clearing first removes answers an earlier run left unused; they would otherwise be given to
    // the wrong question.
    fakeUi.clear();
    fakeUi.answer(ui::mbOK);
    fakeUi.answer(ui::mbOK);
    fakeUi.answerFiles(image.isEmpty() ? QStringList() : QStringList{image});
  };

  pickImage({});  // the image dialog cancelled
  EXPECT_FALSE(compare::RunCompareCommand(disk, scan::TScanOptions(), quiet));

  pickImage(iso);
  const auto run = compare::RunCompareCommand(disk, scan::TScanOptions(), quiet);
  ASSERT_TRUE(run) << "the image differs from the disk by one file";
  // The run names the image as its drive, so whoever uses the result reads from the image and not
  // from a mounted volume.
  EXPECT_TRUE(run->drive.image);
  EXPECT_EQ(run->result.newFiles.count(), 1);
  EXPECT_EQ(run->result.changed.size(), 0u);
  // a.txt and sub/b.txt: the image has to give back names, sizes and times that still match the
  // scan of the folder.
  EXPECT_EQ(run->result.same.size(), 2u);
  EXPECT_EQ(run->result.deleted.size(), 0u);

  const QString broken = tmp.path() + "/broken.iso";
  testsupport::writeFile(broken, "not an image");
  pickImage(broken);
  EXPECT_FALSE(compare::RunCompareCommand(disk, scan::TScanOptions(), quiet));
  ASSERT_FALSE(fakeUi.messages().empty());
  EXPECT_TRUE(fakeUi.messages().back().text.startsWith("The disk image"));

  // An image whose root folder claims 4 GiB is refused before it is read, and says why.
  QByteArray forged = testsupport::readFile(iso);
  // 0xFFFFF000 is 4294963200, which is 4 GiB less 4096 bytes, and the message must quote this
  // number.
  testsupport::PutBoth(forged, testsupport::kPrimaryRootSizeAt, 0xFFFFF000);
  testsupport::writeFile(broken, forged);
  pickImage(broken);
  EXPECT_FALSE(compare::RunCompareCommand(disk, scan::TScanOptions(), quiet));
  ASSERT_FALSE(fakeUi.messages().empty());
  EXPECT_TRUE(fakeUi.messages().back().text.contains(
      "cannot be read. The image is damaged: the folder \"/\" claims 4294963200 bytes"))
      << fakeUi.messages().back().text.toStdString();
}

TEST_F(MediaCompareTest, CatalogNamesThatAreNoPathsOnTheMediumAreRefused) {
  // A step of ".." would climb out of the medium, "." names the folder itself, and a slash inside
  // a catalog name would split into two folders on the medium.
  for (const QByteArray& bad : {QByteArray("\\a\\..\\b"), QByteArray("\\."), QByteArray("\\x/y")})
    EXPECT_FALSE(media::MediumPath("/media/stick", bad)) << bad.constData();
  EXPECT_EQ(media::MediumPath("/media/stick", "\\PHOTOS\\1999"), "/media/stick/PHOTOS/1999");
  // A medium mounted at the root gives "/" and not "//".
  EXPECT_EQ(media::MediumPath("/", "\\"), "/");
}

}  // namespace
