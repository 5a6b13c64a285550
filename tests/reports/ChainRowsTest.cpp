// Chains a report reads only when it reaches them: the same report as when every chain is
// read up front, with one such chain in memory at a time.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include "ReportFixture.h"
#include "catalogfile/CatalogReader.h"
#include "catalogfile/CatalogWriter.h"
#include "reports/CustomTree.h"
#include "reports/TextExport.h"
#include "support/TreeNodes.h"

using namespace reports;
using reporttest::ReportFixture;

using testsupport::ChildNamed;

namespace {

QString Export(const TReportList& list, const TStreamOptions& o, const TExportOptions& e) {
  TLineStream stream(list, o);
  if (o.sort) stream.SortBySource();
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  EXPECT_EQ(WriteReport(stream, e, out), TExportResult::Done);
  return QString::fromUtf8(out.data());
}

}  // namespace

class ChainRowsTest : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    // A long name leaves room in the section for a count above what it holds.
    AppendFileEntry(docs, NewFileEntry(QByteArray(200, 'z') + ".txt"));
    const QString path = dir.filePath("shelf.ctf");
    TWriteStream out(path);
    WriteCatalog(tree.roots()[0], out);
    out.close();
    ReadCatalogFile(loaded, path);
    cdNode = loaded.roots()[0]->children()[0];
    docsNode = ChildNamed(cdNode, "docs");
  }

  // The report of the whole catalog, gathered with every chain read up front or with the
  // chains not in memory left on file.
  QString Report(bool leaveOnFile, const TStreamOptions& o, const TExportOptions& e) {
    TCustomTree copy(loaded);
    copy.SetFilesIncluded(copy.roots()[0].get(), 0, true);
    TGathered g = copy.Gather({}, nullptr, leaveOnFile);
    const QString bytes = Export(UserListReportList(g.items, true, g.onFile), o, e);
    ReleaseGathered(g);
    return bytes;
  }

  static TStreamOptions Options(bool sort) {
    TStreamOptions o;
    o.columns = Columns();
    o.sort = sort;
    o.folderHeadings = true;
    return o;
  }

  static bool Loaded(DBNode* n) { return ChainLoaded(n->Data); }

  QTemporaryDir dir;
  DBTree loaded;
  DBNode *cdNode = nullptr, *docsNode = nullptr;
};

TEST_F(ChainRowsTest, ChainsLeftOnFileReportAsIfReadUpFront) {
  TExportOptions csv;
  csv.csv = true;
  for (bool sort : {false, true})
    for (const TExportOptions& e : {TExportOptions{}, csv}) {
      const QString upFront = Report(false, Options(sort), e);
      EXPECT_TRUE(upFront.contains("notes.txt"));
      EXPECT_EQ(Report(true, Options(sort), e), upFront) << "sorted " << sort << ", csv " << e.csv;
    }
  EXPECT_FALSE(Loaded(cdNode));
  EXPECT_FALSE(Loaded(docsNode));
}

TEST_F(ChainRowsTest, OneChainLeftOnFileIsInMemoryAtATime) {
  TCustomTree copy(loaded);
  copy.SetFilesIncluded(copy.roots()[0].get(), 0, true);
  TGathered g = copy.Gather({}, nullptr, true);
  // Nothing was read: the entries are places to be filled.
  EXPECT_FALSE(Loaded(cdNode));
  EXPECT_FALSE(Loaded(docsNode));
  EXPECT_EQ(std::count(g.items.begin(), g.items.end(), nullptr), 5);  // readme, docs' three, inner
  const TReportList list = UserListReportList(g.items, true, g.onFile);
  TLineStream stream(list, Options(true));
  stream.SortBySource();
  EXPECT_FALSE(Loaded(cdNode));  // sorting reads no chain
  TReportSection s;
  std::vector<std::pair<bool, bool>> states;  // CD 1's and docs' chains after each section
  while (stream.NextSection(s)) states.emplace_back(Loaded(cdNode), Loaded(docsNode));
  // Shelf's disks; CD 1's root (readme.txt); docs (a\tb.txt, notes.txt, zzz...); pack.zip.
  using S = std::vector<std::pair<bool, bool>>;
  EXPECT_EQ(states, (S{{false, false}, {true, false}, {false, true}, {false, false}}));
  ReleaseGathered(g);
  EXPECT_FALSE(Loaded(docsNode));
}

TEST_F(ChainRowsTest, AChainInMemoryBeforeTheReportStaysThere) {
  EnsureFiles(docsNode);
  const QString report = Report(true, Options(true), {});
  EXPECT_TRUE(report.contains("notes.txt"));
  EXPECT_TRUE(Loaded(docsNode));
  EXPECT_FALSE(Loaded(cdNode));
}

TEST_F(ChainRowsTest, ACountAboveWhatTheChainHoldsAddsNoRows) {
  const QString upFront = Report(false, Options(true), {});
  ++AsFolder(docsNode->Data)->FileCount;
  ASSERT_TRUE(ChainSection(docsNode).file);  // still believable: left on file
  EXPECT_EQ(Report(true, Options(true), {}), upFront);
  EXPECT_EQ(Report(true, Options(false), {}), Report(false, Options(false), {}));
}
