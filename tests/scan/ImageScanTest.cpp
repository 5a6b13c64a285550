// Disk images catalogued without mounting them: an image made from a folder tree gives the
// disk a scan of that tree gives, under the identity a mounted disc of it would have; an
// image that cannot be read in full adds nothing.
#include <sys/stat.h>
#include <sys/time.h>

#include <QFile>
#include <map>

#include "ScanFixture.h"
#include "media/ImageVolume.h"
#include "media/SystemAccess.h"
#include "media/VolumeInfo.h"
#include "media/VolumeSerial.h"
#include "scan/ArchiveListing.h"
#include "scan/IsoMaker.h"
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
  // The tree scanned under the rules of a mounted disc (names without lower case tidied).
  scan::TScanRequest treeRequest() const {
    scan::TScanRequest r = withDescriptions(request());
    r.drive.fsType = "iso9660";
    return r;
  }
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
  EXPECT_EQ(fileNames(folderAt(fromImage.disk, "Docs")).first(), "Descript.ion");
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
  // Short, longer than Joliet's 16 characters, all capitals (tidied), not ASCII (blkid's
  // export writes that one in its own escapes, so it is compared with the label itself).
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
    if (tags.known && c.label.toLatin1() == c.label.toUtf8()) {  // blkid reads a disc's label
      EXPECT_EQ(disk.VolumeLabel, media::TidyVolumeLabel(tags.label));
    }
    QFile::remove(iso);
  }
}

// The sector of the directory `name` listed in the directory at `sector` of the image's
// primary tree, and where its record lies; 0 when there is none.
std::pair<qint64, qint64> DirectoryRecord(const QByteArray& image, qint64 sector,
                                          const QByteArray& name) {
  for (qint64 at = sector * 2048; at < (sector + 1) * 2048 && image[at] != 0;
       at += quint8(image[at]))
    if (image.mid(at + 33, quint8(image[at + 32])) == name)
      return {qint64(quint8(image[at + 2]) | quint8(image[at + 3]) << 8), at};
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

}  // namespace
