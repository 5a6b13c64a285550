/*
 * Checks the names and sizes worked out around a save: the name for a new catalog, the proposed
 * file name, the backup name and the estimated size. The second half checks the list of recent
 * files, both in memory and in the settings store, which must stay in step.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "SessionFixture.h"
#include "catalogio/CatalogNames.h"
#include "catalogio/RecentFiles.h"
#include "catalogio/SaveSizes.h"

using namespace catalogio;
using namespace catalogiotest;

namespace {

TEST(CatalogNames, ProposalTakesTheFirstFreeNumber) {
  DBTree tree;
  EXPECT_EQ(ProposeCatalogName(tree), "Catalog1");
  AddCatalogNode(tree, "Catalog1", NewCatalogRec());
  AddCatalogNode(tree, "Catalog3", NewCatalogRec());
  // Differs from "Catalog2" in case alone and so does not occupy the number. The gap at 2 is
  // filled although 3 is taken.
  AddCatalogNode(tree, "catalog2", NewCatalogRec());  // names compare exactly
  EXPECT_EQ(ProposeCatalogName(tree), "Catalog2");
}

TEST(CatalogNames, SaveProposalAndBackupName) {
  EXPECT_EQ(SaveNameProposal("a/b:c"), "a_b_c");
  // Nine characters are replaced one for one, giving nine underscores before the x.
  EXPECT_EQ(SaveNameProposal("\\/:*?\"><|x"), "_________x");
  // The literal is split because "c" and "a" are hex digits and would otherwise be read as part of
  // \xad. The accented letter must come through unchanged.
  EXPECT_EQ(SaveNameProposal("Mus\xc3\xad"
                             "ca"),
            QString::fromUtf8("Mus\xc3\xad"
                              "ca"));

  // What follows the last dot of the file name is replaced. Dots in folder names do not count, and
  // ".hidden" is all suffix, which leaves ".BAK".
  const std::pair<QString, QString> cases[] = {
      {"/d/cat.ctf", "/d/cat.BAK"}, {"/d/my.cats.ctf", "/d/my.cats.BAK"},
      {"/d/noext", "/d/noext.BAK"}, {"/d.x/noext", "/d.x/noext.BAK"},
      {"/d/.hidden", "/d/.BAK"},
  };
  for (const auto& [path, bak] : cases) EXPECT_EQ(BakFileName(path), bak) << path.toStdString();
}

TEST(CatalogNames, EstimateCountsDisksFilesAndFolders) {
  DBTree tree;
  testsupport::CatalogBuilder b(tree, "C");
  EXPECT_EQ(EstimateCatalogSize(b.catalog()), 38);
  DBNode* d = b.disk("D");
  b.file(b.folder(d, "F"), "x", 1);
  b.file(d, "y", 1);
  b.file(b.disk("E"), "z", 1);
  // 2 disks, 3 files, 1 folder
  EXPECT_EQ(EstimateCatalogSize(b.catalog()), 38 + 2 * 102 + 3 * 31 + 39);
}

class RecentFilesTest : public SessionTest {};

TEST_F(RecentFilesTest, KeepsFourNewestFirstWithoutDuplicates) {
  TRecentFiles& mru = session.RecentFiles();
  // Five files go into four places, so a.ctf, the oldest, drops out.
  for (const char* name : {"a.ctf", "b.ctf", "c.ctf", "d.ctf", "e.ctf"}) {
    testsupport::writeFile(path(name), "x");
    mru.Add(path(name));
  }
  EXPECT_EQ(mru.Entries(),
            QStringList({path("e.ctf"), path("d.ctf"), path("c.ctf"), path("b.ctf")}));
  EXPECT_EQ(store.ReadString("MRUList", "File1"), path("e.ctf"));

  // Another spelling of a listed file moves it instead of adding it twice.
  mru.Add(catalogs() + "/./c.ctf");
  // The order is now c, e, d, b.
  EXPECT_EQ(mru.Entries().first(), path("c.ctf"));
  EXPECT_EQ(mru.Entries().size(), 4);

  mru.Remove(path("d.ctf"));
  EXPECT_EQ(mru.Entries(), QStringList({path("c.ctf"), path("e.ctf"), path("b.ctf")}));
  // With three entries left the fourth key must go, or the removed list position would come back
  // when the store is read.
  EXPECT_FALSE(store.ReadString("MRUList", "File4").has_value());
}

TEST_F(RecentFilesTest, RemovingAnUnlistedFileWritesNothing) {
  session.RecentFiles().Remove(path("none.ctf"));
  // The store's file appears with the first write, so its absence shows that nothing was written.
  EXPECT_FALSE(QFile::exists(store.FilePath()));
}

}  // namespace
