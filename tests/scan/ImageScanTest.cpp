// Disk images catalogued without mounting them: an image made from a folder tree gives the
// disk a scan of that tree gives, under the identity a mounted disc of it would have; an
// image that cannot be read in full adds nothing.
#include <sys/stat.h>
#include <sys/time.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <map>

#include "ScanFixture.h"
#include "media/ImageVolume.h"
#include "media/SystemAccess.h"
#include "media/VolumeInfo.h"
#include "media/VolumeSerial.h"
#include "scan/ArchiveListing.h"
#include "scan/IsoMaker.h"
#include "scan/TidyName.h"
#include "settings/TSettingsValues.h"
#include "support/ZipMaker.h"

namespace {

class ImageScanTest : public ScanFixture {
 protected:
  // Sets the modification time of a file or folder of the tree (seconds since 1970).
  void stamp(const QString& rel, int64_t seconds) const {
    const struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::lutimes(QFile::encodeName(root + '/' + rel).constData(), times), 0)
        << rel.toStdString();
  }
  // A tree with what images make hard: long and non-ASCII names, a folder deeper than
  // ISO 9660 allows, a hard link, a symbolic link, an empty folder, an archive and a
  // description file.
  void makeTree() {
    file("Docs/Read Me.TXT", "read me");
    file("Docs/a name far longer than the sixty-four characters that Joliet keeps for it.txt",
         "long");
    file("Docs/report.pdf", "%PDF-1.4");
    file("Docs/DESCRIPT.ION", "report.pdf The yearly report\r\n");
    file("\xC3\x9Cnic\xC3\xB6" "de/na\xC3\xAFve.txt", "naive");
    file("deep/1/2/3/4/5/6/7/8/9/leaf.txt", "leaf");
    mkdir("empty");
    file("Backup.zip", testsupport::MakeZip({{"SRC/MAIN.C", "int main() {}\n"}, {"notes.txt", "n"}}));
    file("shared", "one copy, two names");
    ASSERT_EQ(::link(QFile::encodeName(root + "/shared").constData(),
                     QFile::encodeName(root + "/Docs/shared too").constData()),
              0);
    ASSERT_EQ(::symlink("shared", QFile::encodeName(root + "/link").constData()), 0);
    file(".hidden", "left out");
    file("readonly.txt", "ro");
    ::chmod(QFile::encodeName(root + "/readonly.txt").constData(), 0444);
    int64_t t = 1600000000;
    for (const char* rel : {"Docs/Read Me.TXT", "Docs/report.pdf", "Backup.zip", "shared", "link",
                            "deep/1/2/3/4/5/6/7/8/9/leaf.txt", "deep/1/2/3/4/5/6/7/8/9",
                            "deep/1/2/3/4/5", "deep", "Docs", "empty"})
      stamp(rel, t += 86400 + 17);
  }
  QString makeImage(const QString& label = "Test Disc") const {
    const QString iso = tmp.path() + "/disc.iso";
    EXPECT_TRUE(testsupport::MakeIso(root, iso, label));
    return iso;
  }
  scan::TScanRequest withDescriptions(scan::TScanRequest r) const {
    r.options.extractDir = tmp.path() + "/extract";
    r.options.descriptions.order[0] = settings::dsDescriptIon;
    r.options.descriptions.enabled[settings::dsDescriptIon] = true;
    return r;
  }
  // The tree scanned as it lies: a disc with Rock Ridge or Joliet names keeps them so.
  scan::TScanRequest treeRequest() const { return withDescriptions(request()); }
  scan::TScanRequest imageRequest(const QString& iso) const {
    scan::TScanRequest r = withDescriptions(request());
    r.drive = media::ImageDrive(iso);
    r.rootPath.clear();
    r.diskName = "Disc";
    return r;
  }
  scan::TScanOutcome scanWithArchives(const scan::TScanRequest& r) {
    scan::TArchiveListing hooks;
    scan::TDiskScanner scanner(progress, hooks);
    return scanner.ScanDisk(r);
  }

  // Both catalogued trees hold the same folders and files with the same names, sizes,
  // times, attributes and descriptions.
  static void expectSameTree(DBNode* a, DBNode* b, const QString& where) {
    ASSERT_EQ(folderNames(a), folderNames(b)) << where.toStdString();
    ASSERT_EQ(fileNames(a), fileNames(b)) << where.toStdString();
    for (TFileEntryRec* e = a->Data->Next; e; e = e->Next) {
      const TFileEntryRec* f = fileIn(b, e->name().toByteArray());
      const std::string at = (where + '/' + QString::fromUtf8(e->name())).toStdString();
      EXPECT_EQ(+(f->Size), +(e->Size)) << at;
      EXPECT_EQ(+(f->WriteTime), +(e->WriteTime)) << at;
      EXPECT_EQ(+(f->Attributes), +(e->Attributes)) << at;
      EXPECT_EQ(PText(f->Description), PText(e->Description)) << at;
    }
    for (DBNode* c : a->children()) {
      DBNode* d = nullptr;
      for (DBNode* x : b->children())
        if (x->Text == c->Text) d = x;
      const TFolderRec* fa = AsFolder(c->Data);
      const TFolderRec* fb = AsFolder(d->Data);
      const std::string at = (where + '/' + QString::fromUtf8(c->Text)).toStdString();
      EXPECT_EQ(+(fb->WriteTime), +(fa->WriteTime)) << at;
      EXPECT_EQ(+(fb->Attributes), +(fa->Attributes)) << at;
      EXPECT_EQ(+(fb->Kind) & ifArchive, +(fa->Kind) & ifArchive) << at;
      expectSameTree(c, d, where + '/' + QString::fromUtf8(c->Text));
    }
  }
};

TEST_F(ImageScanTest, AnImageGivesTheDiskAScanOfItsTreeGivesWithTheDiscsIdentity) {
  ONDRAK_REQUIRE_GENISOIMAGE();
  makeTree();
  const QString iso = makeImage();
  const scan::TScanOutcome fromTree = scanWithArchives(treeRequest());
  const scan::TScanOutcome fromImage = scanWithArchives(imageRequest(iso));
  ASSERT_TRUE(fromTree.succeeded);
  ASSERT_TRUE(fromImage.succeeded) << fromImage.failure.toStdString();
  expectSameTree(fromTree.disk, fromImage.disk, "");

  const TDiskRec* t = AsDisk(fromTree.disk->Data);
  const TDiskRec* d = AsDisk(fromImage.disk->Data);
  EXPECT_EQ(+(d->FileCount), +(t->FileCount));
  EXPECT_EQ(+(d->FolderCount), +(t->FolderCount));
  EXPECT_EQ(+(d->ArchivedFileCount), 2);
  EXPECT_EQ(+(d->ArchivedFileCount), +(t->ArchivedFileCount));
  // The description file was read from the image, the archive listed from it.
  EXPECT_EQ(PText(fileIn(folderAt(fromImage.disk, "Docs"), "report.pdf")->Description),
            "The yearly report");
  EXPECT_EQ(fileNames(folderAt(fromImage.disk, "Backup.zip")),
            QStringList({"Src\\Main.c", "notes.txt"}));
  EXPECT_EQ(fileNames(folderAt(fromImage.disk, "Docs")).first(), "DESCRIPT.ION");
  EXPECT_EQ(+(fileIn(folderAt(fromImage.disk, "Docs"), "shared too")->Size), 19);

  EXPECT_EQ(fromImage.disk->Text, "Disc");
  EXPECT_EQ(+(d->MediaKind), 10);  // CD-ROM
  EXPECT_EQ(d->FileSystem, "CDFS");
  EXPECT_EQ(d->VolumeLabel, "Test Disc");
  EXPECT_EQ(+(d->SerialNumber), *media::IsoVolumeSerial(media::System(), iso));
  EXPECT_EQ(+(d->FreeClusters), 0);
  EXPECT_EQ(int64_t(d->TotalClusters) * d->SectorsPerCluster * d->BytesPerSector,
            QFileInfo(iso).size());
  EXPECT_FALSE(ItemIs(d->Kind, ifVirtualRoot));
  // The copies of the image's files are gone with the scan.
  for (const QString& path : progress.paths)
    if (path.contains("ondrak-image-")) FAIL() << "a copy's path was shown: " << path.toStdString();
}

TEST_F(ImageScanTest, NamesAreWhatTheImageRecordsAndOnlyPlainIsoNamesAreTidied) {
  // Capitals, case twins and names of every case; the plain images get names ISO 9660
  // itself can hold, which Linux shows in lower case and the catalog tidies.
  const struct {
    const char* tool;
    bool rockRidge, joliet;
  } cases[] = {
      {"xorriso", true, true},      {"genisoimage", true, true}, {"xorriso", false, true},
      {"genisoimage", false, true}, {"xorriso", false, false},   {"genisoimage", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + (c.rockRidge ? " -R" : "") + (c.joliet ? " -J" : ""));
    if (QStandardPaths::findExecutable(c.tool).isEmpty()) GTEST_SKIP() << c.tool << " not installed";
    QDir(root).removeRecursively();
    const bool plain = !c.rockRidge && !c.joliet;
    const QStringList names =
        plain ? QStringList{"TODO", "README.FHS", "DOCS/INDEX.HTM", "DOCS/OLD/A_B.TXT", "X"}
              : QStringList{"TODO", "README.FHS", "UPPER.TXT", "upper.txt", "DOCS/INDEX.HTM",
                            "DOCS/Mixed Case.Txt", "lower/name.c", "X"};
    for (const QString& n : names) file(n, n.toUtf8());
    const QString iso = tmp.path() + "/names.iso";
    QFile::remove(iso);
    ASSERT_TRUE(testsupport::MakeIso(root, iso, "Names", c.rockRidge, c.joliet, c.tool));
    const scan::TScanOutcome fromImage = scanWithArchives(imageRequest(iso));
    ASSERT_TRUE(fromImage.succeeded) << fromImage.failure.toStdString();
    QStringList expected, found;
    for (const QString& n : names) {
      QStringList parts = n.split('/');
      if (plain)
        for (QString& p : parts) p = QString::fromUtf8(scan::TidyName(p.toUtf8()));
      expected << parts.join('/');
    }
    for (const QString& n : expected) {
      const qsizetype cut = n.lastIndexOf('/');
      DBNode* folder = cut < 0 ? fromImage.disk : folderAt(fromImage.disk, n.left(cut));
      if (folder && fileNames(folder).contains(n.mid(cut + 1))) found << n;
    }
    EXPECT_EQ(found, expected);
    if (c.rockRidge) {  // Joliet keeps no modes: its files are read-only
      const scan::TScanOutcome fromTree = scanWithArchives(treeRequest());
      ASSERT_TRUE(fromTree.succeeded);
      expectSameTree(fromTree.disk, fromImage.disk, "");
      DeleteItemNode(fromTree.disk);
    }
    DeleteItemNode(fromImage.disk);
  }
}

TEST_F(ImageScanTest, JolietNamesAreReadInAnyLocale) {
  ONDRAK_REQUIRE_GENISOIMAGE();
  // The test runs in the C locale, where libarchive cannot convert them by itself.
  file("\xC3\x9C" "ber/na\xC3\xAFve file with a long name.txt", "naive");
  const QString iso = tmp.path() + "/joliet.iso";
  ASSERT_TRUE(testsupport::MakeIso(root, iso, "Joliet", false));
  const scan::TScanOutcome out = scanWithArchives(imageRequest(iso));
  ASSERT_TRUE(out.succeeded) << out.failure.toStdString();
  DBNode* folder = folderAt(out.disk, QString::fromUtf8("\xC3\x9C" "ber"));
  ASSERT_TRUE(folder);
  EXPECT_EQ(fileNames(folder), QStringList({QString::fromUtf8("na\xC3\xAFve file with a long name.txt")}));
}

TEST_F(ImageScanTest, LabelAndSerialAreWhatTheMediaCodeReadsOfTheImage) {
  ONDRAK_REQUIRE_GENISOIMAGE();
  file("a.txt", "a");
  // Short, longer than Joliet's 16 characters, all capitals (tidied), not ASCII.
  const struct {
    QString label;
    QByteArray tidied;
  } cases[] = {{"My Label", "My Label"},
               {"Holiday Photos 2023 Final", "Holiday Photos 2023 Final"},
               {"BACKUP_2024", "Backup_2024"},
               {QString::fromUtf8("\xC3\x84rger ab"), "\xC3\x84rger ab"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label.toStdString());
    const QString iso = makeImage(c.label);
    TDiskRec disk;
    media::ReadImageMediaInfo(iso, disk);
    EXPECT_EQ(+(disk.SerialNumber), *media::IsoVolumeSerial(media::System(), iso));
    EXPECT_EQ(disk.VolumeLabel, c.tidied);
    const media::TVolumeTags tags = media::System().ProbeTags(iso);
    if (tags.known) {  // blkid reads a disc's label
      EXPECT_EQ(disk.VolumeLabel, media::TidyVolumeLabel(tags.label));
    }
    QFile::remove(iso);
  }
}

// The directory records of the extent of `length` bytes from `sector`, by where they lie
// (a record never crosses a sector: the rest of a sector after a zero is padding).
std::vector<qint64> DirectoryRecords(const QByteArray& image, qint64 sector, qint64 length) {
  std::vector<qint64> out;
  for (qint64 at = sector * 2048, end = at + length; at < end && at < image.size();) {
    if (image[at] == 0) {
      at = (at / 2048 + 1) * 2048;
      continue;
    }
    out.push_back(at);
    at += quint8(image[at]);
  }
  return out;
}

qint64 Le32(const QByteArray& d, qint64 at) {
  return qint64(quint8(d[at]) | quint8(d[at + 1]) << 8 | quint8(d[at + 2]) << 16 |
                quint32(quint8(d[at + 3])) << 24);
}

// A 32-bit field stored in both byte orders.
// The sector of the directory `name` listed in the directory at `sector` of the image's
// primary tree, and where its record lies; 0 when there is none.
std::pair<qint64, qint64> DirectoryRecord(const QByteArray& image, qint64 sector,
                                          const QByteArray& name) {
  for (qint64 at : DirectoryRecords(image, sector, 2048))
    if (image.mid(at + 33, quint8(image[at + 32])) == name) return {Le32(image, at + 2), at};
  return {0, 0};
}

TEST_F(ImageScanTest, ATruncatedOrDamagedImageIsRefusedWithItsReasonAndAddsNothing) {
  ONDRAK_REQUIRE_GENISOIMAGE();
  makeTree();
  const QByteArray whole = testsupport::readFile(makeImage());
  // Root directory of the primary volume: its record at byte 156 of the descriptor.
  const qint64 rootSector = quint8(whole[16 * 2048 + 158]) | quint8(whole[16 * 2048 + 159]) << 8;
  QByteArray damaged = whole;
  for (qint64 i = 0; i < 2048; ++i) damaged[rootSector * 2048 + i] = char(0xFF);
  // A folder whose sub-folder is the root again: a loop in the tree.
  QByteArray looped = whole;
  const qint64 deep = DirectoryRecord(whole, rootSector, "DEEP").first;
  const qint64 one = DirectoryRecord(whole, deep, "1").second;
  ASSERT_GT(one, 0);
  for (int k = 0; k < 4; ++k) {
    looped[one + 2 + k] = char(rootSector >> (8 * k));  // both byte orders
    looped[one + 9 - k] = char(rootSector >> (8 * k));
  }
  struct Case {
    const char* what;
    QByteArray bytes;
    const char* told;
  } cases[] = {
      {"cut in half", whole.left(whole.size() / 2), "truncated"},
      {"cut in the descriptors", whole.left(16 * 2048 + 100), "no ISO 9660 volume"},
      {"root directory overwritten", damaged, "cannot be read"},
      {"folder tree with a loop", looped, "loop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString iso = tmp.path() + "/bad.iso";
    testsupport::writeFile(iso, c.bytes);
    fakeUi.clear();
    const scan::TScanOutcome out = scanWithArchives(imageRequest(iso));
    EXPECT_FALSE(out.succeeded);
    EXPECT_TRUE(cat.catalog()->children().empty());
    const QString told = out.failure.isEmpty() && !fakeUi.messages().empty()
                             ? fakeUi.messages().front().text
                             : out.failure;
    EXPECT_TRUE(told.contains(c.told)) << told.toStdString();
  }
}

TEST_F(ImageScanTest, HugeCountsCostNoMoreThanTheImageHolds) {
  ONDRAK_REQUIRE_GENISOIMAGE();
  for (int i = 0; i < 3000; ++i) file(QString("MANY/F%1").arg(i, 4, 10, QChar('0')));
  // ISO 9660's own names only, which are all there is to forge.
  const QString made = tmp.path() + "/plain.iso";
  ASSERT_TRUE(testsupport::MakeIso(root, made, "Many", false, false));
  const QByteArray whole = testsupport::readFile(made);
  const qint64 rootSector = Le32(whole, 16 * 2048 + 158);
  const qint64 rootBytes = Le32(whole, 16 * 2048 + 166);
  const qint64 manyRecord = DirectoryRecord(whole, rootSector, "MANY").second;
  ASSERT_GT(manyRecord, 0);
  const qint64 manySector = Le32(whole, manyRecord + 2);
  std::vector<qint64> files = DirectoryRecords(whole, manySector, Le32(whole, manyRecord + 10));
  files.erase(files.begin(), files.begin() + 2);  // "." and ".."
  ASSERT_EQ(files.size(), 3000u);

  // Every file of MANY named like the first.
  QByteArray oneName = whole;
  const QByteArray firstName = whole.mid(files[0] + 33, quint8(whole[files[0] + 32]));
  for (qint64 at : files) oneName.replace(at + 33, firstName.size(), firstName);
  // Every record of MANY the root folder again, 3000 times over.
  QByteArray allRoot = whole;
  for (qint64 at : files) {
    testsupport::PutBoth(allRoot, at + 2, quint32(rootSector));
    testsupport::PutBoth(allRoot, at + 10, quint32(rootBytes));
    allRoot[at + 25] = 2;
  }
  // MANY's records run on to the end of the image.
  QByteArray longFolder = whole;
  testsupport::PutBoth(longFolder, manyRecord + 10, quint32(whole.size() - manySector * 2048));
  // Files of MANY made folders, each of the rest of MANY from one of its sectors on: each
  // lies within the image, together they claim many times its bytes.
  QByteArray nested = whole;
  const qint64 manySectors = (Le32(whole, manyRecord + 10) + 2047) / 2048;
  for (qint64 k = 0; k < manySectors; ++k) {
    testsupport::PutBoth(nested, files[size_t(k)] + 2, quint32(manySector + k));
    testsupport::PutBoth(nested, files[size_t(k)] + 10, quint32((manySectors - k) * 2048));
    nested[files[size_t(k)] + 25] = 2;
  }

  struct Case {
    const char* what;
    QByteArray bytes;
    int manyFiles;  // -1: the image is refused, and why
    bool incomplete;
    QString told;
  } cases[] = {
      {"3000 names alike", oneName, 1, true, {}},
      {"3000 records of the root", allRoot, -1, false, "cannot be read"},
      {"a folder running to the end", longFolder, 3000, false, {}},
      {"folders nested in one", nested, -1, false,
       QString("The image is damaged: its folders claim more than its %1 bytes.")
           .arg(whole.size())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString iso = tmp.path() + "/forged.iso";
    testsupport::writeFile(iso, c.bytes);
    fakeUi.clear();
    const scan::TScanOutcome out = scanWithArchives(imageRequest(iso));
    if (c.manyFiles < 0) {
      EXPECT_FALSE(out.succeeded);
      EXPECT_TRUE(out.failure.contains(c.told)) << out.failure.toStdString();
      EXPECT_TRUE(cat.catalog()->children().empty());
      continue;
    }
    ASSERT_TRUE(out.succeeded) << out.failure.toStdString();
    const TDiskRec* d = AsDisk(out.disk->Data);
    EXPECT_LE(int64_t(d->FileCount) + d->FolderCount, c.bytes.size() / 34);
    DBNode* many = folderAt(out.disk, "Many");  // capitals tidied, as on a mounted disc
    ASSERT_TRUE(many);
    EXPECT_EQ(fileNames(many).size(), c.manyFiles);
    // What was left out makes the disk incomplete, and the user is told.
    EXPECT_EQ(out.unreadableFolders, c.incomplete ? 1 : 0);
    EXPECT_EQ(d->ScanFlags & 1, c.incomplete ? 1 : 0);
    DeleteItemNode(out.disk);
  }
}

TEST_F(ImageScanTest, AFolderReachingPastTheImageRefusesItBeforeItIsRead) {
  // Each case claims a folder of 4 GiB less 4 KiB in an image of a few hundred KiB: read as
  // claimed, the image would take that much memory for the folder.
  file("Docs/Sub/b.txt", "b");
  file("top.txt", "t");
  constexpr quint32 kHuge = 0xFFFFF000;
  for (const QString& tool : QStringList{"genisoimage", "xorriso"}) {
    SCOPED_TRACE(tool.toStdString());
    if (QStandardPaths::findExecutable(tool).isEmpty())
      GTEST_SKIP() << tool.toStdString() << " not installed";
    const QString made = tmp.path() + "/made.iso";
    QFile::remove(made);
    ASSERT_TRUE(testsupport::MakeIso(root, made, "Forged", true, true, tool));
    const QByteArray whole = testsupport::readFile(made);
    constexpr qint64 kPrimary = 16 * 2048, kRootSize = 156 + 10, kRecordSize = 10;
    const qint64 rootSector = Le32(whole, kPrimary + 158);
    qint64 joliet = 0;
    for (qint64 at = kPrimary + 2048; !joliet && at < whole.size() && quint8(whole[at]) != 255;
         at += 2048)
      if (whole[at] == 2) joliet = at;
    const qint64 docs = DirectoryRecord(whole, rootSector, "DOCS").second;
    const qint64 sub = DirectoryRecord(whole, Le32(whole, docs + 2), "SUB").second;
    ASSERT_GT(joliet, 0);
    ASSERT_GT(sub, 0);
    const struct {
      const char* what;
      qint64 sizeAt;
      const char* told;
    } cases[] = {
        {"the primary root's record", testsupport::kPrimaryRootSizeAt, "the folder \"/\""},
        {"the root's own \".\" record", rootSector * 2048 + kRecordSize, "the folder \"/\""},
        {"a folder's record", docs + kRecordSize, "the folder \"/DOCS\""},
        {"a sub-folder's record", sub + kRecordSize, "the folder \"/DOCS/SUB\""},
        {"the Joliet root's record", joliet + kRootSize, "the Joliet folder \"/\""},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      QByteArray forged = whole;
      testsupport::PutBoth(forged, c.sizeAt, kHuge);
      const QString iso = tmp.path() + "/forged.iso";
      testsupport::writeFile(iso, forged);
      const scan::TScanOutcome out = scanWithArchives(imageRequest(iso));
      EXPECT_FALSE(out.succeeded);
      EXPECT_TRUE(cat.catalog()->children().empty());
      EXPECT_TRUE(out.failure.contains(QString("cannot be read. The image is damaged: ") + c.told))
          << out.failure.toStdString();
      EXPECT_TRUE(out.failure.contains(QString("claims %1 bytes").arg(kHuge)))
          << out.failure.toStdString();
    }
    // The image as made is sound.
    const scan::TScanOutcome out = scanWithArchives(imageRequest(made));
    ASSERT_TRUE(out.succeeded) << out.failure.toStdString();
    EXPECT_EQ(+(AsDisk(out.disk->Data)->FileCount), 2);
    DeleteItemNode(out.disk);
  }
}

TEST_F(ImageScanTest, FoldersDeeperThanACatalogHoldsAreCutAndTold) {
  QString p = "deep";
  for (int i = 0; i < 299; ++i) p += "/d";
  file(p + "/leaf.txt", "leaf");
  file("top.txt", "top");
  const QString iso = makeImage();
  for (const QString tool : {"genisoimage", "xorriso"}) {
    SCOPED_TRACE(tool.toStdString());
    if (tool == "xorriso") {
      if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << "xorriso not installed";
      QFile::remove(iso);
      ASSERT_TRUE(testsupport::MakeIso(root, iso, "Deep", true, true, tool));
    }
    fakeUi.clear();
    const scan::TScanOutcome out = scanWithArchives(imageRequest(iso));
    ASSERT_TRUE(out.succeeded) << out.failure.toStdString();
    DBNode* deepest = folderAt(out.disk, "deep");
    ASSERT_TRUE(deepest);
    int depth = 1;
    while (deepest && !deepest->children().empty()) deepest = deepest->children().front(), ++depth;
    EXPECT_EQ(depth, 255);
    EXPECT_EQ(fileNames(out.disk), QStringList({"top.txt"}));
    EXPECT_EQ(out.unreadableFolders, 0);
    EXPECT_EQ(out.cutFolders, 1);
    EXPECT_EQ(AsDisk(out.disk->Data)->ScanFlags & 1, 1);
    ASSERT_EQ(fakeUi.messages().size(), 1u);
    EXPECT_TRUE(fakeUi.messages().front().text.startsWith(
        "1 folder lies deeper than the 255 levels a catalog holds and was left out"))
        << fakeUi.messages().front().text.toStdString();
    DeleteItemNode(out.disk);
  }
}

TEST_F(ImageScanTest, ReadingAnImageShowsHowMuchOfItWasRead) {
  ONDRAK_REQUIRE_GENISOIMAGE();
  for (int i = 0; i < 400; ++i)
    file(QString("f%1/file%2.txt").arg(i / 100).arg(i), QByteArray(3000, 'x'));
  const QString iso = makeImage();
  // The bar while the top line tells that the image is being read.
  struct Phases : TRecordingProgress {
    QList<int> reading;
    void SetProgress(int p, int64_t files, int64_t bytes) override {
      if (!tops.isEmpty() && tops.last().startsWith("Reading disk image")) reading << p;
      TRecordingProgress::SetProgress(p, files, bytes);
    }
  } phases;
  scan::TArchiveListing hooks;
  scan::TDiskScanner scanner(phases, hooks);
  ASSERT_TRUE(scanner.ScanDisk(imageRequest(iso)).succeeded);
  ASSERT_GE(phases.reading.size(), 3);
  EXPECT_TRUE(std::is_sorted(phases.reading.begin(), phases.reading.end()));
  EXPECT_EQ(phases.reading.last(), 100);
  EXPECT_TRUE(std::any_of(phases.reading.begin(), phases.reading.end(),
                          [](int p) { return p > 10 && p < 90; }));
  EXPECT_TRUE(phases.barShown);
}

TEST_F(ImageScanTest, APureUdfImageIsRefusedWithItsReason) {
  const QString mkudffs = QStandardPaths::findExecutable("mkudffs", {"/usr/sbin", "/sbin", "/usr/bin"});
  if (mkudffs.isEmpty()) GTEST_SKIP() << "mkudffs (udftools) not installed";
  const QString image = tmp.path() + "/pure.img";
  testsupport::writeFile(image, QByteArray(2 << 20, '\0'));
  QProcess p;
  p.start(mkudffs, {"--label=Pure", image});
  ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0);
  const scan::TScanOutcome out = scanWithArchives(imageRequest(image));
  EXPECT_FALSE(out.succeeded);
  EXPECT_TRUE(cat.catalog()->children().empty());
  ASSERT_FALSE(fakeUi.messages().empty());
  EXPECT_TRUE(fakeUi.messages().front().text.contains("UDF volume only"))
      << fakeUi.messages().front().text.toStdString();
}

}  // namespace
