// The custom report's selection: states, macros, gathering and layout files.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <thread>

#include "ReportFixture.h"
#include "catalogfile/CatalogReader.h"
#include "browse/ItemTexts.h"
#include "catalogfile/CatalogWriter.h"
#include "jobs/Job.h"
#include "reports/CustomLayoutFile.h"
#include "reports/CustomTree.h"
#include "reports/ReportRun.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"

using namespace reports;
using reporttest::ReportFixture;

namespace {

// Compares the names byte for byte, so a folder stored as "DOCS" must be asked for as "DOCS". The
// node stays owned by its parent, and the result is null when no child has that name.
TCustomNode* Child(TCustomNode* n, const QByteArray& name) {
  for (auto& c : n->children)
    if (c->source->Text == name) return c.get();
  return nullptr;
}

// Keeps the order of the items, so comparing the result with a list checks the order of gathering
// as well as the selection.
QStringList Names(const std::vector<TItemHeader*>& items) {
  QStringList names;
  for (TItemHeader* rec : items) names << browse::ItemName(rec);
  return names;
}

}  // namespace

class CustomTreeTest : public ReportFixture {
 protected:
  // Walks from the root on each call instead of keeping a pointer. It relies on the fixture
  // building Shelf first and CD 1 as its first disk.
  TCustomNode* CdNode(TCustomTree& copy) { return copy.roots()[0]->children[0].get(); }
  // The fixture's catalog written to a file in `dir` and read into `loaded`, its chains on
  // the file.
  void Reload(const QTemporaryDir& dir, DBTree& loaded) {
    const QString path = dir.filePath("shelf.ctf");
    {
      // Only the first catalog is written, so `loaded` holds Shelf alone, without the cellar. The
      // inner block ends the writer before the file is opened for reading.
      TWriteStream out(path);
      WriteCatalog(tree.roots()[0], out);
      out.close();
    }
    ReadCatalogFile(loaded, path);
  }
};

// A box belongs to a node that directly holds files or archives. A node with only sub-folders, or
// with nothing, has none.
TEST_F(CustomTreeTest, InitialStates) {
  testsupport::CatalogBuilder b(tree, "More");
  DBNode* d = b.disk("Archives only");
  DBNode* holder = b.folder(d, "holder");
  b.archive(holder, "x.zip", 5);
  b.folder(d, "empty");
  TCustomTree copy(tree);
  ASSERT_EQ(copy.roots().size(), 3u);
  EXPECT_EQ(copy.roots()[0]->state, isNoBox);      // catalogs have no box
  EXPECT_EQ(CdNode(copy)->state, isIncluded);       // root files
  EXPECT_EQ(copy.roots()[0]->children[1]->state, isNoBox);  // an empty disk
  TCustomNode* disk = copy.roots()[2]->children[0].get();
  EXPECT_EQ(disk->state, isNoBox);
  // The disk is expanded before its folders are looked up as child nodes.
  copy.SetExpanded(disk, true);
  EXPECT_EQ(Child(disk, "holder")->state, isIncluded);  // holds an archive
  EXPECT_EQ(Child(disk, "empty")->state, isNoBox);
  // Toggling a node without a box must leave it without one; only included and excluded change
  // places.
  copy.Toggle(Child(disk, "empty"));
  EXPECT_EQ(Child(disk, "empty")->state, isNoBox);
  copy.Toggle(Child(disk, "holder"));
  EXPECT_EQ(Child(disk, "holder")->state, isExcluded);
}

TEST_F(CustomTreeTest, GatheringFollowsStatesAndCopiedLevels) {
  TCustomTree copy(tree);
  // Never expanded, state 2: the disk brings its archive and its root files, not docs.
  TGathered g = copy.Gather({}, CdNode(copy));
  // Gathering starts at the CD, not at the roots. The archive comes as one item, without
  // inner.txt, because the disk's nodes were never opened.
  EXPECT_EQ(Names(g.items), (QStringList{"CD 1", "pack.zip", "readme.txt"}));

  // Expanded with docs excluded: docs still lists itself and its sub-folder's selection.
  copy.SetExpanded(CdNode(copy), true);
  TCustomNode* docsNode = Child(CdNode(copy), "docs");
  copy.SetExpanded(docsNode, true);
  copy.Toggle(docsNode);
  g = copy.Gather();
  // The excluded docs loses a\tb.txt and notes.txt but keeps its own row and that of old. The
  // archive now has a node of its own, so it follows the folders and brings inner.txt. Catalogs
  // add no row.
  EXPECT_EQ(Names(g.items), (QStringList{"CD 1", "readme.txt", "docs", "old", "pack.zip", "inner.txt",
                                         "Spare", "Backup", "x.dat"}));
}

TEST_F(CustomTreeTest, Macros) {
  TCustomTree copy(tree);
  TCustomNode* shelf = copy.roots()[0].get();
  // Two levels counted from the catalog open Shelf and its disks, so docs becomes visible but
  // stays closed.
  copy.ExpandLevels(shelf, 2);
  EXPECT_TRUE(shelf->expanded);
  EXPECT_TRUE(CdNode(copy)->expanded);
  EXPECT_FALSE(Child(CdNode(copy), "docs")->expanded);  // the last level is collapsed
  // A level count of 0 sets no limit: the macro reaches old, three levels below the catalog,
  // although docs was never expanded.
  copy.SetFilesIncluded(shelf, 0, false);
  TCustomNode* old = Child(Child(CdNode(copy), "docs"), "old");
  ASSERT_NE(old, nullptr);  // created for the macro
  EXPECT_EQ(old->state, isNoBox);
  EXPECT_EQ(Child(CdNode(copy), "docs")->state, isExcluded);
  EXPECT_EQ(CdNode(copy)->state, isExcluded);
  copy.SetFilesIncluded(CdNode(copy), 1, true);  // the node itself only
  EXPECT_EQ(CdNode(copy)->state, isIncluded);
  EXPECT_EQ(Child(CdNode(copy), "docs")->state, isExcluded);
  // Collapsing works on the nodes below as well, so the CD does not come back open when Shelf is
  // expanded again.
  copy.CollapseAll(shelf);
  EXPECT_FALSE(shelf->expanded);
  EXPECT_FALSE(CdNode(copy)->expanded);
}

// A line holds level, state and name, with three identifying numbers before a disk's name. State 2
// is included, 1 excluded and -1 no box. Folders are missing here because no disk was expanded.
TEST_F(CustomTreeTest, LayoutRightAfterOpeningHoldsCatalogsAndDisks) {
  // Only the last part of the path reaches the layout, as shelf.ctf. The cellar has no file name,
  // so its line ends with an empty field.
  AsCatalog(tree.roots()[0]->Data)->FileName = "/data/shelf.ctf";
  TCustomTree copy(tree);
  EXPECT_EQ(copy.SaveLayout(),
            "0,-1,Shelf,shelf.ctf\r\n"
            "1,2,305441741,4096,1000000,CD 1\r\n"
            "1,-1,305441741,4096,1000000,Spare\r\n"
            "0,-1," + reporttest::kLongCatalogName + ",\r\n"
            "1,2,305441741,4096,1000000,Backup\r\n");
}

TEST_F(CustomTreeTest, LayoutRoundTripFindsDisksAgainByIdentity) {
  // The fixture's disks share the same three numbers, so Spare and Backup get serial numbers of
  // their own; otherwise their lines could not be told from the CD's.
  AsDisk(spare->Data)->SerialNumber = 0x80000001;  // written as a negative number
  AsDisk(backup->Data)->SerialNumber = 7;
  TCustomTree copy(tree);
  copy.SetExpanded(CdNode(copy), true);
  copy.Toggle(CdNode(copy));
  copy.SetExpanded(Child(CdNode(copy), "docs"), true);
  copy.Toggle(Child(CdNode(copy), "docs"));
  const QByteArray layout = copy.SaveLayout();
  EXPECT_TRUE(layout.contains("1,-1,-2147483647,4096,1000000,Spare\r\n"));
  // Nodes are written parent first, each level one higher than its holder's, which is how loading
  // knows where a folder belongs.
  EXPECT_TRUE(layout.contains("2,1,docs\r\n3,-1,old\r\n"));

  // Another program run: the CD was renamed and now lives in another catalog.
  DBTree other;
  testsupport::CatalogBuilder b(other, "Elsewhere");
  DBNode* cd2 = b.disk("Renamed CD", 10);
  // The files here and in DOCS give both nodes a box, without which they could not take the saved
  // excluded state.
  b.file(cd2, "r", 1);
  DBNode* docs2 = b.folder(cd2, "DOCS");
  b.file(docs2, "n", 1);
  TCustomTree again(other);
  // False means that at least one line found no place; the lines that did are applied all the
  // same.
  EXPECT_FALSE(again.LoadLayout(layout));  // Spare and the cellar's disk are not there
  TCustomNode* disk = again.roots()[0]->children[0].get();
  EXPECT_EQ(disk->state, isExcluded);
  // Folders are matched by name without regard to case: the saved docs finds DOCS.
  EXPECT_EQ(Child(disk, "DOCS")->state, isExcluded);
  // Nothing expanded this tree by hand. Loading the lines below the disk opened it.
  EXPECT_TRUE(disk->expanded);
}

TEST_F(CustomTreeTest, MalformedLayoutLinesAreSkipped) {
  TCustomTree copy(tree);
  // A line is dropped for its own form or because its parent was not found. After a lost parent
  // the deeper lines must not attach to the disk or folder that came before.
  const QByteArray layout =
      "garbage\r\n"
      "1,2,305441741,4096,1000000\r\n"          // no name field
      "1,7,305441741,4096,1000000,CD 1\r\n"     // no such state
      "x,1,docs\r\n"
      "2,1,docs\r\n"                            // no disk line yet
      "1,1,99,4096,1000000,Gone\r\n"            // a disk not loaded
      "2,1,docs\r\n"                            // ...and its folders
      "1,1,305441741,4096,1000000,CD 1\r\n"     // found
      "4,1,deep\r\n"                            // jumps two levels
      "2,1,nothing\r\n3,1,below nothing\r\n"    // not there, with its sub-folder
      "2,-1,docs\r\n"                           // -1 becomes 1
      "3,2,old\r\n";                            // no box: stays without
  EXPECT_FALSE(copy.LoadLayout(layout));
  EXPECT_EQ(CdNode(copy)->state, isExcluded);
  EXPECT_EQ(Child(CdNode(copy), "docs")->state, isExcluded);
  EXPECT_EQ(Child(Child(CdNode(copy), "docs"), "old")->state, isNoBox);
  // Every line fits now, so the result is true although the cellar is not mentioned. The disk name
  // differs only in case, and state 2 undoes the exclusion loaded before.
  EXPECT_TRUE(copy.LoadLayout("0,-1,Shelf,shelf.ctf\r\n1,2,305441741,4096,1000000,cd 1\r\n"));
  EXPECT_EQ(CdNode(copy)->state, isIncluded);
}

TEST_F(CustomTreeTest, LayoutFilesWithMessages) {
  testsupport::FakeUi ui;
  QTemporaryDir dir;
  TCustomTree copy(tree);
  const QString path = dir.filePath("sel.crp");
  ASSERT_TRUE(SaveLayoutFile(copy, path));
  EXPECT_EQ(testsupport::readFile(path), copy.SaveLayout());
  EXPECT_TRUE(LoadLayoutFile(copy, path));
  EXPECT_TRUE(ui.messages().empty());

  // The length must be given because the data starts with a zero byte. It counts the 11 bytes
  // written out and the literal's closing zero.
  testsupport::writeFile(path, QByteArray("\x00\x01\xff binary\n", 12));
  // A file that could be read counts as loaded even if no line fits; that gives a warning, while a
  // missing file gives an error and false.
  EXPECT_TRUE(LoadLayoutFile(copy, path));
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].caption, "Warning");
  EXPECT_EQ(ui.messages()[0].text, "Some disks or folders stored in custom report layout\r"
                                   "were not found in currently loaded catalogs.");
  EXPECT_FALSE(LoadLayoutFile(copy, dir.filePath("missing.crp")));
  EXPECT_EQ(ui.messages().back().caption, "Error");
  EXPECT_FALSE(SaveLayoutFile(copy, dir.filePath("no folder/x.crp")));
}

TEST_F(CustomTreeTest, GatheringReadsChainsFromTheFileAndReleasesThem) {
  QTemporaryDir dir;
  DBTree loaded;
  Reload(dir, loaded);
  TCustomTree copy(loaded);
  TCustomNode* cdNode = copy.roots()[0]->children[0].get();
  copy.SetFilesIncluded(cdNode, 0, true);
  TGathered g = copy.Gather();
  // The names must be taken before the release, since the items point to entries read from the
  // file.
  EXPECT_EQ(Names(g.items), (QStringList{"CD 1", "readme.txt", "docs", "a\tb.txt", "notes.txt", "old",
                                         "pack.zip", "inner.txt", "Spare"}));
  // `loaded` records what gathering itself had to read, so the release can put exactly that back
  // on the file.
  EXPECT_FALSE(g.loaded.empty());
  ReleaseGathered(g);
  EXPECT_FALSE(AsDisk(cdNode->source->Data)->FilesInMemory);
  EXPECT_TRUE(g.items.empty());
}

TEST_F(CustomTreeTest, ACustomReportExportedAsAJobIsTheOneExportedHere) {
  testsupport::EnsureCoreApp();
  testsupport::FakeUi ui;
  QTemporaryDir dir;
  // Chains left on the file are read (and let go) as the report reaches them: on the
  // owner's thread, the report itself on the job's.
  DBTree loaded;
  Reload(dir, loaded);
  TCustomTree copy(loaded);
  TCustomNode* cdNode = copy.roots()[0]->children[0].get();
  copy.SetFilesIncluded(cdNode, 0, true);
  TStreamOptions options;
  options.sort = true;
  options.folderHeadings = true;
  options.columns = {{0, "Name", caLeft}, {2, "Size", caRight}};
  const std::thread::id owner = std::this_thread::get_id();
  std::thread::id worker;
  jobs::TJob job;
  bool done = false;
  ExportCustomReport(copy, options, TExportOptions(), dir.filePath("job.txt"), false,
                     [&](std::function<void()> work, std::function<void()> then) {
                       // The callback is set before the job starts, because a short job could
                       // otherwise end without it.
                       job.OnFinished = then;
                       job.Start([&, work] {
                         // Written on the job's thread and read by the test only after Wait, so
                         // the two never touch it at once.
                         worker = std::this_thread::get_id();
                         work();
                       });
                     },
                     [&] { done = true; });
  job.Wait();
  EXPECT_TRUE(done);
  EXPECT_NE(worker, owner);
  EXPECT_FALSE(AsDisk(cdNode->source->Data)->FilesInMemory);  // let go again
  // Without a runner the export works directly on the calling thread.
  ExportCustomReport(copy, options, TExportOptions(), dir.filePath("here.txt"), false);
  const QByteArray report = testsupport::readFile(dir.filePath("job.txt"));
  // Two empty files would also be equal, so one known row is checked first.
  EXPECT_TRUE(report.contains("readme.txt"));
  EXPECT_EQ(report, testsupport::readFile(dir.filePath("here.txt")));
  EXPECT_TRUE(ui.messages().empty());
}
