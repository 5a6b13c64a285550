// The archives of today's Linux disks (tar in every compression, 7-Zip, cpio, Debian and
// RPM packages, xar) become pseudo-folders as the older formats do: switched off, damaged
// or cancelled they stay plain files, an unchanged one is taken over at an update.
#include <QFile>

#include "ScanFixture.h"
#include "settings/ArchiveTypeCodes.h"
#include "scan/ArchiveListing.h"
#include "support/ArchiveMaker.h"

namespace {

class ModernArchiveScan : public ScanFixture {
 protected:
  ModernArchiveScan() { tree = testsupport::MakeSourceTree(tmp.path()); }

  scan::TScanOutcome scanWith(const scan::TScanRequest& r) { return run(r, hooks); }
  // The archive of the kind made on the medium (with its volumes); its name there.
  QString place(const QString& kind) {
    const QString dir = tmp.path() + "/made-" + kind;
    QDir().mkpath(dir);
    QString why;
    const QString path = testsupport::MakeArchive(kind, tree, dir, &why);
    if (path.isEmpty()) {
      ADD_FAILURE() << why.toStdString();
      return {};
    }
    for (const QString& f : QDir(dir).entryList({"demo.*"}, QDir::Files))
      QFile::copy(dir + "/" + f, root + "/" + f);
    return QFileInfo(path).fileName();
  }
  static int members(DBNode* folder) {
    int n = 0;
    for (TFileEntryRec* e = folder->Data->Next; e; e = e->Next) ++n;
    return n;
  }

  QString tree;
  scan::TArchiveListing hooks;
};

TEST_F(ModernArchiveScan, EveryKindBecomesAFolderOfItsMembers) {
  QStringList names;
  for (const QString& kind : testsupport::ArchiveKinds()) names << place(kind);
  const int files = int(testsupport::SourceFiles(tree).size());
  const scan::TScanOutcome out = scanWith(listing());
  ASSERT_TRUE(out.succeeded);
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    DBNode* folder = folderAt(out.disk, name);
    ASSERT_TRUE(folder && ItemIs(folder->Data, ifArchive));
    EXPECT_EQ(members(folder), files);
    EXPECT_EQ(+(AsFolder(folder->Data)->TotalSize), QFileInfo(root + "/" + name).size() * 10000);
  }
  // Names keep their case, as in TAR; the later volumes of a 7-Zip set stay files.
  EXPECT_TRUE(fileIn(folderAt(out.disk, "demo.tar.xz"), "sub\\deeper\\Mixed_Case.TXT"));
  EXPECT_TRUE(fileIn(folderAt(out.disk, "demo.deb"), ".\\usr\\share\\demo\\sub\\nested.txt"));
  EXPECT_TRUE(fileNames(out.disk).contains("demo.7z.002"));
  EXPECT_EQ(+(AsDisk(out.disk->Data)->ArchivedFileCount), files * int(names.size()));
}

TEST_F(ModernArchiveScan, SwitchedOffDamagedAndEncryptedArchivesStayPlainFiles) {
  place("7z");
  place("tar.zst");
  const QString cut = place("tar.xz");
  QFile f(root + "/" + cut);
  ASSERT_TRUE(f.resize(f.size() / 2));
  ASSERT_TRUE(testsupport::RunTool("7z", {"a", "-bd", "-pSecret", root + "/locked.7z", "readme.txt"},
                                   tree));
  scan::TScanRequest r = listing();
  r.options.archiveTypes[settings::ac7Z - 1] = false;
  r.options.archiveTypes[settings::acZST - 1] = true;
  scan::TScanOutcome out = scanWith(r);
  ASSERT_TRUE(out.succeeded);
  EXPECT_EQ(folderNames(out.disk), QStringList({"demo.tar.zst"}));
  for (const char* name : {"demo.7z", "demo.tar.xz"}) EXPECT_TRUE(fileNames(out.disk).contains(name));

  r.options.archiveTypes[settings::ac7Z - 1] = true;
  r.diskName = "Again";
  out = scanWith(r);
  ASSERT_TRUE(out.succeeded);
  EXPECT_EQ(folderNames(out.disk), QStringList({"demo.7z", "demo.tar.zst"}));
  EXPECT_TRUE(fileNames(out.disk).contains("locked.7z"));
}

TEST_F(ModernArchiveScan, AnUpdateTakesAnUnchangedArchiveOverAndReadsAnOldTarListingAgain) {
  place("tar.xz");
  // A GZIP file holding a tar whose one member is a .tar: what a listing made before
  // tars inside GZIP were read looked like.
  QDir().mkpath(tmp.path() + "/one");
  testsupport::writeFile(tmp.path() + "/one/inner.tar", "not read\n");
  ASSERT_TRUE(testsupport::RunTool("tar", {"-czf", root + "/old.tar.gz", "inner.tar"},
                                   tmp.path() + "/one"));
  const scan::TScanOutcome first = scanWith(listing());
  ASSERT_TRUE(first.succeeded);
  TItemHeader* keptRec = folderAt(first.disk, "demo.tar.xz")->Data;
  TItemHeader* oldTarRec = folderAt(first.disk, "old.tar.gz")->Data;
  SetFolderDescription(AsFolder(keptRec), "Kept");

  scan::TScanRequest r = listing();
  r.updateDisk = first.disk;
  r.options.archiveQuickScan = true;
  const scan::TScanOutcome second = scanWith(r);
  ASSERT_TRUE(second.succeeded);
  EXPECT_EQ(+(folderAt(second.disk, "demo.tar.xz")->Data), keptRec);
  EXPECT_EQ(PText(AsFolder(keptRec)->Description), "Kept");
  DBNode* again = folderAt(second.disk, "old.tar.gz");
  EXPECT_NE(+(again->Data), oldTarRec);
  EXPECT_TRUE(fileIn(again, "inner.tar"));
}

// Cancels the scan the first time the listing tells how far it read.
class TCancelAtBytesRead : public TRecordingProgress {
 public:
  void SetPathLine(const QString& p) override {
    TRecordingProgress::SetPathLine(p);
    if (p.endsWith(" read)")) cancel = true;
  }
};

TEST_F(ModernArchiveScan, ALongListingShowsItsBytesReadAndStopsAtCancel) {
  const QByteArray bomb = testsupport::MakeBomb();
  ASSERT_FALSE(bomb.isEmpty());
  file("bomb.tar.xz", bomb);
  TCancelAtBytesRead watching;
  scan::TDiskScanner scanner(watching, hooks);
  const scan::TScanOutcome out = scanner.ScanDisk(listing());
  EXPECT_FALSE(out.succeeded);
  EXPECT_TRUE(out.cancelled);
  const QStringList reading = watching.paths.filter(" read)");
  ASSERT_EQ(reading.size(), 1);  // the listing stopped at the poll that heard the cancel
  EXPECT_TRUE(reading[0].startsWith(root + "/bomb.tar.xz (")) << reading[0].toStdString();
  EXPECT_TRUE(reading[0].contains(" of 193.4 kB read)")) << reading[0].toStdString();
}

}  // namespace
