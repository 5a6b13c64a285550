// The add/update-disk scan as a background job: the walk runs off the owner's thread, the
// tree changes once at the end on the owner's, a cancelled or failed scan leaves the tree
// as it was, questions are asked on the owner's thread, and the catalog written is the
// very one the scan made when called directly. Meant to run under ThreadSanitizer too
// (scripts/test.sh --tsan).
#include <QCoreApplication>
#include <QFile>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "adddisk/AddDiskRun.h"
#include "catalogfile/CatalogFileTestUtil.h"
#include "media/FakeMachine.h"
#include "scan/ScanFixture.h"
#include "support/TreeWatch.h"

namespace {

// Records the thread of every progress call.
class TThreadProgress : public TRecordingProgress {
 public:
  void SetPathLine(const QString& p) override {
    offOwner |= std::this_thread::get_id() != owner_;
    TRecordingProgress::SetPathLine(p);
  }
  bool offOwner = false;

 private:
  const std::thread::id owner_ = std::this_thread::get_id();
};

// Every figure the medium and the clock decide (file and folder times, the moment the disk
// was catalogued, the clusters the file system gave the files) set to fixed values, so
// that a saved scan can be compared byte for byte with one made elsewhere.
void FixMediumFigures(DBNode* node) {
  if (TDiskRec* d = AsDisk(node->Data)) {
    d->CatalogedOn = 46000.5;
    d->OtherClusters = 1000;
  }
  if (TFolderRec* f = AsFolder(node->Data))
    f->CreationTime = f->WriteTime = f->AccessTime = 0x5A215C00;
  EnsureFiles(node);
  for (TFileEntryRec* e = node->Data->Next; e; e = e->Next)
    e->CreationTime = e->WriteTime = e->AccessTime = 0x5A215C00;
  for (DBNode* c : node->children()) FixMediumFigures(c);
}

QByteArray SavedBytes(DBNode* catalog, const QString& file) {
  cftest::Save(catalog, file);
  return testsupport::readFile(file);
}

class AddDiskJobTest : public ScanFixture {
 protected:
  AddDiskJobTest() {
    testsupport::EnsureCoreApp();
    // Fixed volume figures: two scans of one tree see the same free space.
    m.mount(tmp.path(), "/dev/sdd1", "ext4");
    m.blocks["/dev/sdd1"] = testsupport::BlockFacts("sdd1", true, 1000000000);
    m.links["/dev/sdd1"] = media::TVolumeTags{true, "VOL", "0bad-cafe", ""};
    m.spaces[tmp.path()] = media::TSpaceFacts{4096, 200000, 100000, 255};
    file("a.txt", "alpha");
    file("docs/readme.txt", "read me");
    file("docs/deep/er/note.txt", "note");
    for (int i = 0; i < 200; ++i) file(QString("many/f%1.dat").arg(i), QByteArray(i, 'x'));
  }

  // Runs the scan as a job, the owner's side waiting on it.
  scan::TScanOutcome runJob(const scan::TScanRequest& r, scan::TScanProgress& shown) {
    adddisk::TAddDiskJob job(r, shown);
    bool finished = false;
    job.OnFinished = [&] { finished = true; };
    job.Start();
    job.Wait();
    EXPECT_TRUE(finished);
    return job.Outcome();
  }

  testsupport::FakeMachine m;
};

TEST_F(AddDiskJobTest, TheWalkRunsApartAndTheDiskJoinsTheTreeInOneStepOnTheOwnersThread) {
  testsupport::TTreeWatch watch(tree);
  TThreadProgress shown;
  const scan::TScanOutcome out = runJob(request(), shown);
  ASSERT_TRUE(out.succeeded);
  EXPECT_FALSE(shown.offOwner);
  EXPECT_FALSE(watch.offOwner);
  EXPECT_EQ(watch.added, 1);  // the whole disk, once
  ASSERT_EQ(cat.catalog()->childCount(), 1);
  DBNode* disk = cat.catalog()->child(0);
  EXPECT_EQ(disk, out.disk);
  EXPECT_EQ(disk->tree(), &tree);
  EXPECT_EQ(folderAt(disk, "docs/deep/er")->tree(), &tree);
  EXPECT_EQ(AsDisk(disk->Data)->FileCount, 203);
  EXPECT_TRUE(AsCatalog(cat.catalog()->Data)->Modified);
  EXPECT_FALSE(shown.paths.isEmpty());
}

TEST_F(AddDiskJobTest, TheCatalogWrittenIsTheOneTheDirectScanMakes) {
  // The same tree scanned by the scanner called on this thread and as a job, each into a
  // catalog of its own, saved byte for byte alike.
  testsupport::CatalogBuilder other(tree, "Cat");
  scan::TScanRequest direct = request();
  direct.catalog = other.catalog();
  TRecordingProgress quiet;
  ASSERT_TRUE(adddisk::RunAddDisk(direct, quiet).succeeded);
  TRecordingProgress shown;
  ASSERT_TRUE(runJob(request(), shown).succeeded);
  // The one figure the clock decides: the moment each disk was catalogued.
  AsDisk(cat.catalog()->child(0)->Data)->CatalogedOn =
      AsDisk(other.catalog()->child(0)->Data)->CatalogedOn;
  cftest::Save(other.catalog(), tmp.filePath("direct.ctf"));
  cftest::Save(cat.catalog(), tmp.filePath("job.ctf"));
  QFile a(tmp.filePath("direct.ctf")), b(tmp.filePath("job.ctf"));
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  const QByteArray directBytes = a.readAll();
  EXPECT_GT(directBytes.size(), 1000);
  EXPECT_TRUE(directBytes == b.readAll());
}

TEST_F(AddDiskJobTest, TheCatalogWrittenIsTheOneTheScanWroteBeforeItRanAsAJob) {
  // Golden bytes: this tree scanned by the scanner as it was when it ran on the window's
  // thread, building the disk inside the live tree.
  TRecordingProgress shown;
  ASSERT_TRUE(runJob(request(), shown).succeeded);
  FixMediumFigures(cat.catalog()->child(0));
  const QByteArray bytes = SavedBytes(cat.catalog(), tmp.filePath("job.ctf"));
  EXPECT_TRUE(bytes == testsupport::readFile(testsupport::dataDir() + "/catalogs/scanned-tree.ctf"));
}

TEST_F(AddDiskJobTest, ACancelledOrFailedScanLeavesTheTreeAsItWas) {
  // A disk to update, with a description to carry over.
  TRecordingProgress quiet;
  const scan::TScanOutcome first = adddisk::RunAddDisk(request(), quiet);
  ASSERT_TRUE(first.succeeded);
  DBNode* old = first.disk;
  SetEntryDescription(fileIn(old, "a.txt"), "kept");
  AsCatalog(cat.catalog()->Data)->Modified = false;
  const std::string before = cftest::Dump(cat.catalog());
  struct TCase {
    const char* what;
    std::function<void(scan::TScanRequest&, TRecordingProgress&)> set;
    bool cancelled;
  };
  const TCase cases[] = {
      {"cancelled mid-way",
       [](scan::TScanRequest&, TRecordingProgress& p) { p.cancelAtPath = 3; }, true},
      {"cancelled at once", [](scan::TScanRequest&, TRecordingProgress& p) { p.cancel = true; },
       true},
  };
  for (const TCase& c : cases) {
    fakeUi.clear();
    testsupport::TTreeWatch watch(tree);
    scan::TScanRequest r = request();
    r.updateDisk = old;
    r.options.keepCurrent = true;
    TRecordingProgress shown;
    c.set(r, shown);
    fakeUi.answer(ui::mbOK);  // the failed image's message, if shown
    const scan::TScanOutcome out = runJob(r, shown);
    EXPECT_FALSE(out.succeeded) << c.what;
    EXPECT_EQ(out.cancelled, c.cancelled) << c.what;
    EXPECT_EQ(watch.added + watch.removed, 0) << c.what;
    EXPECT_FALSE(watch.offOwner) << c.what;
    EXPECT_FALSE(AsCatalog(cat.catalog()->Data)->Modified) << c.what;
    ASSERT_EQ(cat.catalog()->childCount(), 1) << c.what;
    EXPECT_EQ(cat.catalog()->child(0), old) << c.what;
    EXPECT_EQ(cftest::Dump(cat.catalog()), before) << c.what;
  }
  // A walk that fails mid-way (here a hook that throws), run in a job as the add-disk job
  // runs it.
  struct TFailing : scan::TScanHooks {
    void CarryOverDescription(TItemHeader*, DBNode*, DBNode*) override {
      throw std::runtime_error("x");
    }
  } failing;
  testsupport::TTreeWatch watch(tree);
  TRecordingProgress shown;
  jobs::TJob job;
  scan::TScanJobProgress jobProgress(job, shown);
  scan::TScanOutcome out;
  scan::TScanRequest r = request();
  r.updateDisk = old;
  r.options.keepCurrent = true;
  job.Start([&] { out = scan::TDiskScanner(jobProgress, failing).ScanDisk(r); });
  job.Wait();
  EXPECT_FALSE(out.succeeded);
  EXPECT_FALSE(out.cancelled);
  EXPECT_EQ(watch.added + watch.removed, 0);
  EXPECT_EQ(cftest::Dump(cat.catalog()), before);
}

TEST_F(AddDiskJobTest, AQuestionMidWayIsAnsweredOnTheOwnersThread) {
  // A folder too deep for a catalog: the scan ends with a warning the owner shows.
  QString deep = "d";
  for (int i = 1; i < 260; ++i) deep += "/d";
  mkdir(deep);
  fakeUi.answer(ui::mbOK);
  TRecordingProgress shown;
  const scan::TScanOutcome out = runJob(request(), shown);
  ASSERT_TRUE(out.succeeded);
  EXPECT_EQ(out.cutFolders, 1);
  ASSERT_EQ(fakeUi.messages().size(), 1u);
  EXPECT_EQ(fakeUi.messages()[0].caption, "Disk Scan");
  EXPECT_EQ(fakeUi.status, scan::IgnoredItemsText(out.ignoredItems));
}

}  // namespace
