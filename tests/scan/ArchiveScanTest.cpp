// Archives met by the scan become pseudo-folders of their members; whatever cannot be
// read completely stays a plain file, and the rest of the disk is catalogued as usual.
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QTimeZone>

#include "ScanFixture.h"
#include "settings/ArchiveTypeCodes.h"
#include "scan/ArchiveListing.h"
#include "settings/TSettingsValues.h"
#include "support/ZipMaker.h"
#include "util/DateTime.h"

namespace {

// The high word is the date, (2024 - 1980) << 9 | 1 << 5 | 1 = 0x5821. The low word is the time,
// where 0 is midnight.
constexpr DosDateTime k20240101 = 0x58210000;

// The ZIP with the signature of its third central directory entry broken.
QByteArray Damaged(QByteArray zip) {
  // Starting at -1 makes the first search begin at byte 0, and each later one begins a byte past
  // the last hit. The ZIP needs at least three members: a failed search would leave -1 here and
  // the write below would hit byte 2 of the file.
  qsizetype at = -1;
  for (int i = 0; i < 3; ++i) at = zip.indexOf("PK\x01\x02", at + 1);
  // Only the last of the four signature bytes changes, so the file keeps its length and the two
  // entries before this one stay readable.
  zip[at + 3] = 9;
  return zip;
}

// Scans disks with the archive listing plugged in and offers helpers to look at the resulting
// tree. An archive shows up there as a folder node whose record heads a chain of member records.
class ArchiveScanTest : public ScanFixture {
 protected:
  scan::TScanOutcome runScan(const scan::TScanRequest& r) { return run(r, hooks); }
  // QFile::copy creates no folders and overwrites nothing, so the folder is made first and each
  // target name can be used once per test. A failed ASSERT leaves only this helper, and the
  // calling test runs on.
  void copyFixture(const QString& fixture, const QString& rel) const {
    QDir().mkpath(QFileInfo(root + '/' + rel).path());
    ASSERT_TRUE(QFile::copy(testsupport::dataDir() + "/archives/" + fixture, root + '/' + rel))
        << fixture.toStdString();
  }
  // A null node gives false, so a folder that was not found fails the assertion instead of
  // crashing it.
  static bool isArchiveFolder(DBNode* n) {
    return n && AsFolder(n->Data) && ItemIs(n->Data, ifArchive);
  }
  // The chain starts behind the folder's own record, which is therefore not listed. The holder
  // must not be null.
  static QStringList memberNames(DBNode* holder) {  // in the archive's order
    QStringList names;
    for (TFileEntryRec* e = holder->Data->Next; e; e = e->Next) names << QString::fromUtf8(e->name());
    return names;
  }
  static TDiskRec* diskOf(const scan::TScanOutcome& out) { return AsDisk(out.disk->Data); }
  // Files left in the extraction folder by a scan.
  QStringList leftInExtractDir() const {
    // Hidden files and files in sub-folders count as left behind, but empty folders do not. A
    // missing extraction folder gives an empty list too.
    QStringList left;
    QDirIterator it(tmp.path() + "/extract", QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) left << it.next();
    return left;
  }

  // Shared by all scans of one test; GoogleTest builds a new fixture, and so a new listing, for
  // the next test.
  scan::TArchiveListing hooks;
};

TEST_F(ArchiveScanTest, ZipBecomesAFolderOfItsMembersWithTheCounters) {
  // The members hold 14, 14 and 5 bytes. These 33 bytes must not turn up in any folder total
  // below.
  const QByteArray zip = testsupport::MakeZip(
      {{"SRC/MAIN.C", "int main() {}\n"}, {"README.TXT", "Read me first\n"}, {"data.bin", "12345"}});
  file("Sub/BACKUP.ZIP", zip);
  file("Sub/NOTES.TXT", "notes");
  scan::TScanRequest r = listing();
  r.drive.fsType = "vfat";  // names tidied as on a FAT medium
  const scan::TScanOutcome out = runScan(r);
  ASSERT_TRUE(out.succeeded);

  DBNode* sub = folderAt(out.disk, "Sub");
  DBNode* backup = folderAt(out.disk, "Sub/Backup.zip");
  ASSERT_TRUE(isArchiveFolder(backup));
  EXPECT_EQ(fileNames(sub), QStringList({"Notes.txt"}));
  // The unary plus makes a plain value of the field, so EXPECT_EQ binds its reference to a
  // temporary and not to the record's field.
  EXPECT_EQ(+(backup->ImageIndex), iiArchiveClosed);
  EXPECT_EQ(+(backup->SelectedIndex), iiArchiveOpen);
  EXPECT_TRUE(backup->children().empty());
  // A member's path stays in its name, with backslashes, and makes no child nodes. Names in
  // capitals are tidied part by part, while data.bin is left as it was.
  EXPECT_EQ(memberNames(backup), QStringList({"Src\\Main.c", "Readme.txt", "data.bin"}));
  TFolderRec* rec = AsFolder(backup->Data);
  EXPECT_EQ(+(rec->FileCount), 3);
  // Totals are kept in ten-thousandths of a byte: an archive of 300 bytes gives 3000000.
  EXPECT_EQ(+(rec->TotalSize), ScaledBytes(zip.size()) * 10000);  // the file's size, not the members'
  EXPECT_EQ(+(rec->DiskNode), out.disk);
  // The 5 is the length of "notes". The parent adds the archive as the file it is on the disk,
  // next to its plain files.
  EXPECT_EQ(+(AsFolder(sub->Data)->TotalSize), ScaledBytes(zip.size() + 5) * 10000);

  const TFileEntryRec* main = fileIn(backup, "Src\\Main.c");
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(ItemIs(main, ifArchive));
  EXPECT_EQ(+(main->Size), 14);
  EXPECT_EQ(main->PackedSize(), 14u);
  EXPECT_EQ(main->Crc(), 0x78257017u);
  EXPECT_EQ(+(main->WriteTime), k20240101);
  EXPECT_EQ(+(main->Attributes), 0x20);
  EXPECT_EQ(+(main->Node), backup);
  EXPECT_EQ(fileIn(backup, "Readme.txt")->Crc(), 0x94B73A8Eu);

  EXPECT_EQ(+(diskOf(out)->FileCount), 2);  // NOTES.TXT and the archive
  EXPECT_EQ(+(diskOf(out)->ArchivedFileCount), 3);
  EXPECT_EQ(+(diskOf(out)->FolderCount), 1u);  // pseudo-folders are no folders of the medium
}

// An archive becomes a folder only if it is read to its end and yields a file. DAMAGED.ZIP fails
// at its third entry after two good ones, and FOLDERS.ZIP reads well but has nothing except
// directories; both must end as plain files.
TEST_F(ArchiveScanTest, WhatCannotBeListedStaysAPlainFileAndTheDiskIsComplete) {
  const QByteArray good = testsupport::MakeZip({{"A.TXT", "a"}});
  const QByteArray arj = testsupport::readFile(testsupport::dataDir() + "/archives/made_arj_dos2d.arj");
  const struct {
    const char* name;
    QByteArray bytes;
  } plain[] = {
      {"DATA.ZIP", "This is no archive, only text that happens to end in .ZIP"},
      {"FOLDERS.ZIP", testsupport::MakeZip({{"D1/", ""}, {"D1/D2/", ""}})},
      {"EMPTY.ZIP", testsupport::MakeZip({})},
      // Cut in the middle: the members read before the cut must not stay.
      {"CUT.ARJ", arj.left(arj.size() / 2)},
      {"CUT.ZIP", testsupport::MakeZip({{"A.TXT", "a"}, {"B.TXT", "b"}}).chopped(30)},
      {"DAMAGED.ZIP", Damaged(testsupport::MakeZip({{"A.TXT", "a"}, {"B.TXT", "b"}, {"C.TXT", "c"}}))},
      {"ODD.ARJ", QByteArray("\x60\xEA\xFF\xFF", 4) + QByteArray(64, 'x')},
  };
  // GOOD.ZIP is taken out again below, since it must appear among the folders and not among the
  // files.
  QStringList expected = {"GOOD.ZIP", "z.txt"};
  for (const auto& p : plain) {
    file(QString("Dir/") + p.name, p.bytes);
    expected << p.name;
  }
  file("Dir/GOOD.ZIP", good);
  file("Dir/z.txt", "z");
  file("Dir/Deeper/y.txt", "y");
  scan::TScanRequest r = listing();
  const scan::TScanOutcome out = runScan(r);
  ASSERT_TRUE(out.succeeded);
  DBNode* dir = folderAt(out.disk, "Dir");
  expected.removeOne("GOOD.ZIP");
  // The sort goes by character code, so z.txt in lower case comes after all the names in capitals.
  expected.sort();
  EXPECT_EQ(fileNames(dir), expected);
  EXPECT_EQ(folderNames(dir), QStringList({"Deeper", "GOOD.ZIP"}));
  EXPECT_NE(fileIn(folderAt(out.disk, "Dir/Deeper"), "y.txt"), nullptr);
  // Index 3 is the CUT.ARJ row. A row put in before it shifts the index.
  EXPECT_EQ(+(fileIn(dir, "CUT.ARJ")->Size), plain[3].bytes.size());
  // Seven plain rows, GOOD.ZIP, z.txt and Deeper/y.txt make 10. Only the single member of GOOD.ZIP
  // counts as archived.
  EXPECT_EQ(+(diskOf(out)->FileCount), 10);
  EXPECT_EQ(+(diskOf(out)->ArchivedFileCount), 1);
}

// Each format's reader gives its members to the listing: one member per row checked.
TEST_F(ArchiveScanTest, EachFormatBecomesAPseudoFolder) {
  const QDateTime utc2022(QDate(2022, 3, 10), QTime(9, 15, 20), QTimeZone::utc());
  const DosDateTime dos2022 = 0x546A49EA;  // 2022-03-10 09:15:20 as stored by DOS formats
  // These formats store an instant in UTC, which the catalog shows as local time. The expected
  // value is therefore worked out in the time zone of the machine running the test, whereas the
  // DOS value is a constant.
  const DosDateTime unix2022 = util::PackDosDateTime(utc2022.toLocalTime());
  // The crc column holds what the format itself records, so the same 480-byte text gives
  // 0x35680153 in the ZIP, ARJ and HA rows, 0x32F7 in the LZH and ARC rows, and 0 for the cabinet.
  // A time of 0 means that the time is not checked.
  const struct {
    const char* fixture;
    const char* file;
    int members;
    const char* member;
    int64_t size;
    uint32_t crc;
    DosDateTime time;
  } rows[] = {
      {"made_zip_basic.zip", "basic.zip", 9, "Subdir\\Nested.txt", 480, 0x35680153, dos2022},
      {"made_arj_dos2d.arj", "dos.arj", 9, "Subdir\\Nested.txt", 480, 0x35680153, dos2022},
      {"made_jlha_h1.lzh", "h1.lzh", 9, "Subdir\\Nested.txt", 480, 0x32F7, dos2022},
      {"made_arc521.arc", "crunch.arc", 8, "Nested.txt", 480, 0x32F7, dos2022},
      {"made_gcab_mszip.cab", "ms.cab", 9, "Subdir\\Nested.txt", 480, 0, dos2022},
      // TAR and GZIP names keep their case.
      {"made_gnutar_ustar.tar", "ustar.tar", 9, "SUBDIR\\NESTED.TXT", 480, 5005, unix2022},
      {"made_gzip_named_README.TXT.gz", "readme.gz", 1, "README.TXT", 2960, 0xCA11264A, 0},
      {"made_ha0999_hsc_dirs.ha", "dirs.ha", 9, "Subdir\\Nested.txt", 480, 0x35680153, unix2022},
      {"rarfile_rar3-subdirs.rar", "subdirs.rar", 4, "sub\\dir1\\file1.txt", 6, 0xE229F704,
       0x50F4A830},
      {"unarc-rs_store.zoo", "store.zoo", 1, "..\\license", 11357, 0xB065, 0},
  };
  // All archives go into one folder and one scan, so the disk's counter must equal the sum of the
  // rows, 68 members as they stand.
  for (const auto& row : rows) copyFixture(row.fixture, QString("F/") + row.file);
  const scan::TScanOutcome out = runScan(listing());
  ASSERT_TRUE(out.succeeded);
  int members = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.fixture);
    DBNode* folder = folderAt(out.disk, QString("F/") + row.file);
    ASSERT_TRUE(isArchiveFolder(folder));
    EXPECT_EQ(+(AsFolder(folder->Data)->FileCount), row.members);
    members += row.members;
    const TFileEntryRec* m = fileIn(folder, row.member);
    ASSERT_NE(m, nullptr) << memberNames(folder).join(", ").toStdString();
    EXPECT_EQ(+(m->Size), row.size);
    EXPECT_EQ(m->Crc(), row.crc);
    if (row.time) {
      EXPECT_EQ(+(m->WriteTime), row.time);
    }
  }
  // An archive that its reader refused would show up here as a plain file.
  EXPECT_TRUE(fileNames(folderAt(out.disk, "F")).isEmpty());
  EXPECT_EQ(+(diskOf(out)->ArchivedFileCount), members);
}

// Every volume of a set gets its own folder, but the set as a whole counts as one file of the
// disk.
TEST_F(ArchiveScanTest, ArjVolumesAreSiblingFoldersListedOnce) {
  for (const char* v : {"made_arj_vol.a02", "made_arj_vol.a01", "made_arj_vol.arj",
                        "made_arj_vol.a03"})
    copyFixture(QString("arjvol/") + v, QString("Set/") + v);
  const scan::TScanOutcome out = runScan(listing());
  ASSERT_TRUE(out.succeeded);
  DBNode* set = folderAt(out.disk, "Set");
  EXPECT_EQ(folderNames(set), QStringList({"made_arj_vol.a01", "made_arj_vol.a02",
                                           "made_arj_vol.a03", "made_arj_vol.arj"}));
  EXPECT_TRUE(fileNames(set).isEmpty());
  EXPECT_EQ(memberNames(folderAt(out.disk, "Set/made_arj_vol.a02")), QStringList({"Bigfile.bin"}));
  EXPECT_EQ(+(AsFolder(folderAt(out.disk, "Set/made_arj_vol.arj")->Data)->FileCount), 10);
  // Four volumes on the disk, one file in the count. The sizes below are not merged this way.
  EXPECT_EQ(+(diskOf(out)->FileCount), 1);
  EXPECT_EQ(+(diskOf(out)->ArchivedFileCount), 13);
  // Each volume counts its own file's size.
  ScaledBytes sizes = 0;
  for (DBNode* v : set->children()) {
    EXPECT_EQ(+(AsFolder(v->Data)->TotalSize),
              QFileInfo(root + "/Set/" + QString::fromUtf8(v->Text)).size() * 10000);
    sizes += AsFolder(v->Data)->TotalSize;
  }
  // The parent's total covers all four volumes, although FileCount took them for one.
  EXPECT_EQ(+(AsFolder(set->Data)->TotalSize), sizes);
}

TEST_F(ArchiveScanTest, RarVolumeSetsOfBothNamingsAreListedOnce) {
  ONDRAK_REQUIRE_SHARED();
  const QString rar = testsupport::sharedDir() + "/fixtures/archives/rar/";
  // The volume names serve both as the files to copy and as the folders expected, so they must
  // stay in the tree's order. In the old naming the .rar is the first volume, yet it sorts last.
  const struct {
    const char* folder;
    QStringList volumes;  // in the order the tree shows them
  } sets[] = {
      {"rarfile_rar3-old", {"rar3-old.r00", "rar3-old.r01", "rar3-old.rar"}},
      {"rarfile_rar5-vols", {"rar5-vols.part1.rar", "rar5-vols.part2.rar", "rar5-vols.part3.rar"}},
  };
  for (const auto& set : sets) {
    // QFile::copy does not create the target folder.
    mkdir(set.folder);
    for (const QString& v : set.volumes)
      ASSERT_TRUE(QFile::copy(rar + set.folder + '/' + v, root + '/' + set.folder + '/' + v));
  }
  const scan::TScanOutcome out = runScan(listing());
  ASSERT_TRUE(out.succeeded);
  for (const auto& set : sets) {
    DBNode* folder = folderAt(out.disk, set.folder);
    EXPECT_EQ(folderNames(folder), set.volumes) << set.folder;
    EXPECT_TRUE(fileNames(folder).isEmpty()) << set.folder;
  }
  // Six volume files in two sets count as two files.
  EXPECT_EQ(+(diskOf(out)->FileCount), 2);
}

TEST_F(ArchiveScanTest, BrokenVolumeSetLeavesNoFolderBehind) {
  // The last volume is missing: the set cannot be read to its end.
  for (const char* v : {"made_arj_vol.arj", "made_arj_vol.a01", "made_arj_vol.a02"})
    copyFixture(QString("arjvol/") + v, QString("Set/") + v);
  const scan::TScanOutcome out = runScan(listing());
  ASSERT_TRUE(out.succeeded);
  DBNode* set = folderAt(out.disk, "Set");
  // Read on their own once the set failed, the later volumes fail the same way.
  EXPECT_EQ(fileNames(set),
            QStringList({"made_arj_vol.a01", "made_arj_vol.a02", "made_arj_vol.arj"}));
  // Even the first volume, which was there and readable, keeps no folder: members already read are
  // dropped when the set fails.
  EXPECT_TRUE(folderNames(set).isEmpty());
  EXPECT_EQ(+(diskOf(out)->ArchivedFileCount), 0);
  // Without a complete set each volume counts for itself, so three volumes give 3 here where the
  // complete set of four gives 1.
  EXPECT_EQ(+(diskOf(out)->FileCount), 3);
}

TEST_F(ArchiveScanTest, CabinetSetListsASpanningFileOnce) {
  copyFixture("cabset/test_read_format_cab_multi.p2.cab", "Cab/multi.p2.cab");
  copyFixture("cabset/test_read_format_cab_multi.p1.cab", "Cab/multi.p1.cab");
  // The first cabinet names the next one by its original name.
  ASSERT_TRUE(QFile::rename(root + "/Cab/multi.p2.cab",
                            root + "/Cab/test_read_format_cab_multi.p2.cab"));
  const scan::TScanOutcome out = runScan(listing());
  ASSERT_TRUE(out.succeeded);
  DBNode* cab = folderAt(out.disk, "Cab");
  EXPECT_EQ(folderNames(cab), QStringList({"multi.p1.cab", "test_read_format_cab_multi.p2.cab"}));
  EXPECT_EQ(memberNames(folderAt(out.disk, "Cab/multi.p1.cab")), QStringList({"ones"}));
  // The second cabinet still becomes a folder, though an empty one, because it belongs to a set
  // that was read. A lone archive without members, such as EMPTY.ZIP above, stays a file.
  EXPECT_TRUE(memberNames(folderAt(out.disk, "Cab/test_read_format_cab_multi.p2.cab")).isEmpty());
  EXPECT_EQ(+(diskOf(out)->ArchivedFileCount), 1);
  EXPECT_EQ(+(diskOf(out)->FileCount), 1);
}

TEST_F(ArchiveScanTest, SwitchedOffTypesAndBrowsingGivePlainFiles) {
  copyFixture("made_zip_basic.zip", "basic.zip");
  copyFixture("made_arj_dos2d.arj", "dos.arj");
  scan::TScanRequest r = listing();
  // The type codes start at 1 and the array at 0.
  r.options.archiveTypes[settings::acARJ - 1] = false;
  scan::TScanOutcome out = runScan(r);
  ASSERT_TRUE(out.succeeded);
  EXPECT_EQ(folderNames(out.disk), QStringList({"basic.zip"}));
  EXPECT_EQ(fileNames(out.disk), QStringList({"dos.arj"}));

  // The request is reused, so ARJ stays switched off. Without browsing, the ZIP that was a folder
  // in the first scan is no longer one, whatever its type switch says.
  r.options.browseArchives = false;
  r.diskName = "Unbrowsed";
  out = runScan(r);
  ASSERT_TRUE(out.succeeded);
  EXPECT_TRUE(folderNames(out.disk).isEmpty());
  EXPECT_EQ(+(diskOf(out)->ArchivedFileCount), 0);
}

// Descriptions inside archives, in the user's order of sources.
class ArchiveDescriptionTest : public ArchiveScanTest {
 protected:
  // The order array is indexed by position and the enabled array by source code, and a source
  // needs both. The first code given goes to order[0] and so has the highest priority.
  scan::TScanRequest describing(std::initializer_list<int> order) const {
    scan::TScanRequest r = listing();
    int p = 0;
    for (int code : order) {
      r.options.descriptions.order[p++] = code;
      r.options.descriptions.enabled[code] = true;
    }
    return r;
  }
};

TEST_F(ArchiveDescriptionTest, DizDescriptIonAndCommentDescribeTheFolderAndMembers) {
  copyFixture("made_zip_comments.zip", "comments.zip");
  const scan::TScanOutcome out =
      runScan(describing({settings::dsFileIdDiz, settings::dsDescriptIon, settings::dsArchiveComment}));
  ASSERT_TRUE(out.succeeded);
  DBNode* zip = folderAt(out.disk, "comments.zip");
  ASSERT_TRUE(isArchiveFolder(zip));
  TFolderRec* rec = AsFolder(zip->Data);
  // FILE_ID.DIZ came first; the comment then replaces it only when no DIZ text was read.
  const QByteArray diz = PText(rec->Description).toByteArray();
  // Only the origin of the text is checked: it is there, and it is not the archive comment.
  EXPECT_FALSE(diz.isEmpty());
  EXPECT_FALSE(diz.contains("Archive comment line"));
  // Member comments are the members' descriptions; DESCRIPT.ION describes the others.
  EXPECT_EQ(PText(fileIn(zip, "Olddate.txt")->Description), "Y2K eve member comment (OLDDATE.TXT)");
  // The flag sits on the folder's record and tells that entries inside it have descriptions.
  EXPECT_TRUE(ItemIs(rec, ifDescribedFiles));
  EXPECT_FALSE(PText(fileIn(zip, "Readme.txt")->Description).isEmpty());
  EXPECT_TRUE(leftInExtractDir().isEmpty());

  // With the comment first, it describes the archive.
  const scan::TScanOutcome second =
      runScan(describing({settings::dsArchiveComment, settings::dsFileIdDiz}));
  ASSERT_TRUE(second.succeeded);
  // The same archive now gives its comment, so the order alone decides. The comment's two lines
  // are joined by CR LF.
  EXPECT_EQ(PText(AsFolder(folderAt(second.disk, "comments.zip")->Data)->Description),
            "Archive comment line 1\r\nArchive comment line 2 (zip -z)");
}

TEST_F(ArchiveDescriptionTest, DescriptionsOnlyKeepTheArchiveAPlainDescribedFile) {
  copyFixture("made_zip_basic.zip", "basic.zip");
  scan::TScanRequest r = describing({settings::dsFileIdDiz});
  // The archive is still opened for its description, but its members are not kept and the text
  // goes to the file's own entry.
  r.options.archiveDescOnly = true;
  const scan::TScanOutcome out = runScan(r);
  ASSERT_TRUE(out.succeeded);
  EXPECT_TRUE(folderNames(out.disk).isEmpty());
  const TFileEntryRec* zip = fileIn(out.disk, "basic.zip");
  ASSERT_NE(zip, nullptr);
  EXPECT_FALSE(PText(zip->Description).isEmpty());
  EXPECT_EQ(+(diskOf(out)->ArchivedFileCount), 0);
  EXPECT_EQ(+(diskOf(out)->FileCount), 1);
  EXPECT_TRUE(leftInExtractDir().isEmpty());
}

TEST_F(ArchiveDescriptionTest, OversizedDescriptionMembersAreNeverExtracted) {
  // One byte over the limit. The content would be a valid description, so only the size can keep
  // it out.
  const QByteArray huge(archives::kMaxDescMemberBytes + 1, 'x');
  file("big.zip", testsupport::MakeZip({{"FILE_ID.DIZ", huge}, {"a.txt", "a"}}));
  file("small.zip", testsupport::MakeZip({{"FILE_ID.DIZ", "Small one"}, {"a.txt", "a"}}));
  const scan::TScanOutcome out = runScan(describing({settings::dsFileIdDiz}));
  ASSERT_TRUE(out.succeeded);
  // The archive itself is still listed as a folder and lacks just the description. The small one
  // shows that the source was switched on.
  EXPECT_TRUE(PText(AsFolder(folderAt(out.disk, "big.zip")->Data)->Description).isEmpty());
  EXPECT_EQ(PText(AsFolder(folderAt(out.disk, "small.zip")->Data)->Description), "Small one");
}

// Updating a disk: unchanged archives are taken over from the old image unread.
class ArchiveQuickScanTest : public ArchiveScanTest {
 protected:
  // The old disk must be in the tree from an earlier scan. A successful update replaces it, while
  // a cancelled one leaves it as it was.
  scan::TScanRequest update(DBNode* old) const {
    scan::TScanRequest r = listing();
    r.updateDisk = old;
    r.options.archiveQuickScan = true;
    return r;
  }
};

TEST_F(ArchiveQuickScanTest, UnchangedArchiveIsTakenOverAndChangedOneReadAgain) {
  file("Sub/same.zip", testsupport::MakeZip({{"a.txt", "a"}, {"b.txt", "b"}}));
  file("Sub/changed.zip", testsupport::MakeZip({{"old.txt", "old"}}));
  scan::TScanOutcome first = runScan(listing());
  ASSERT_TRUE(first.succeeded);
  // What only the old image knows: a description and a category.
  DBNode* oldSame = folderAt(first.disk, "Sub/same.zip");
  // These texts and the category are set in the records only, not in the ZIP, so they can survive
  // only if the records themselves are taken over.
  SetFolderDescription(AsFolder(oldSame->Data), "Kept folder description");
  TFileEntryRec* oldA = fileIn(oldSame, "a.txt");
  SetEntryDescription(oldA, "Kept member description");
  oldA->Category = 3;
  TItemHeader* sameRec = oldSame->Data;

  // The changed archive gets another size; the unchanged one is never read again, so even
  // unreadable contents of the same size and time would not matter.
  const QString same = root + "/Sub/same.zip";
  // Time and size must be read before the file is rewritten, as both are needed to make it look
  // unchanged.
  const QDateTime stamp = QFileInfo(same).lastModified();
  file("Sub/changed.zip", testsupport::MakeZip({{"new1.txt", "1"}, {"new2.txt", "2"}}));
  QFile f(same);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  const qint64 size = f.size();
  f.resize(0);
  // A run of 'j' is no ZIP. Were the file read again, it would become a plain file and the folder
  // assertion below would fail.
  f.write(QByteArray(size, 'j'));
  // The data must reach the file before the time is set; a write at close would give it a new
  // modification time.
  f.flush();
  f.setFileTime(stamp, QFileDevice::FileModificationTime);
  f.close();

  const scan::TScanOutcome second = runScan(update(first.disk));
  ASSERT_TRUE(second.succeeded);
  DBNode* newSame = folderAt(second.disk, "Sub/same.zip");
  ASSERT_TRUE(isArchiveFolder(newSame));
  // The same address means that the record was moved and not copied. Its links to node and disk,
  // and those of its members, must then point into the new tree.
  EXPECT_EQ(+(newSame->Data), sameRec);
  EXPECT_EQ(+(sameRec->Node), newSame);
  EXPECT_EQ(+(AsFolder(sameRec)->DiskNode), second.disk);
  EXPECT_EQ(PText(AsFolder(sameRec)->Description), "Kept folder description");
  const TFileEntryRec* a = fileIn(newSame, "a.txt");
  EXPECT_EQ(PText(a->Description), "Kept member description");
  EXPECT_EQ(+(a->Category), 3);
  EXPECT_EQ(+(a->Node), newSame);
  EXPECT_EQ(memberNames(folderAt(second.disk, "Sub/changed.zip")),
            QStringList({"new1.txt", "new2.txt"}));
  // Two members taken over from same.zip and two read anew from changed.zip.
  EXPECT_EQ(+(diskOf(second)->ArchivedFileCount), 4);
  EXPECT_EQ(+(diskOf(second)->FileCount), 2);
  EXPECT_EQ(tree.roots().front()->childCount(), 1);  // the old image is gone
}

TEST_F(ArchiveQuickScanTest, CancelledUpdateGivesTheRecordsBack) {
  file("same.zip", testsupport::MakeZip({{"a.txt", "a"}}));
  // Gives the scan something left to visit, so that it can be cancelled after the archive.
  file("Later/x.txt", "x");
  scan::TScanOutcome first = runScan(listing());
  ASSERT_TRUE(first.succeeded);
  DBNode* oldSame = folderAt(first.disk, "same.zip");
  TItemHeader* rec = oldSame->Data;
  // The recorded paths run on from the first scan, so the point is counted from their present
  // number: with 4 recorded it is 7.
  progress.cancelAtPath = int(progress.paths.size()) + 3;  // after the archive was taken over
  const scan::TScanOutcome second = runScan(update(first.disk));
  ASSERT_TRUE(second.cancelled);
  // Taking over moved the record out of the old tree, so a cancelled scan has to undo every link:
  // node to record, record to node, record to disk, and member to node.
  EXPECT_EQ(+(oldSame->Data), rec);
  EXPECT_EQ(+(rec->Node), oldSame);
  EXPECT_EQ(+(AsFolder(rec)->DiskNode), first.disk);
  EXPECT_EQ(+(fileIn(oldSame, "a.txt")->Node), oldSame);
  // Only the old disk is left; the unfinished new one must not stay beside it.
  EXPECT_EQ(tree.roots().front()->childCount(), 1);
}

}  // namespace
