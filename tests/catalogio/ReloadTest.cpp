// A catalog whose file another program replaced: what is read lazily still comes from the
// version opened, and a reload takes the new version in the catalog's place with the
// expanded folders and a chosen place in the tree found again.
#include <gtest/gtest.h>

#include <QFile>

#include "SessionFixture.h"
#include "catalogfile/CatalogReader.h"
#include "catalogio/TreeState.h"

using namespace catalogio;
using namespace catalogiotest;

namespace {

class ReloadTest : public SessionTest {
 protected:
  // Puts `other` in place of `file` by a rename, as every save does.
  static void RenameOver(const QString& other, const QString& file) {
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(file).constData()),
              0);
  }
  // Their version: Folder1 of Disk 1 kept, the other folders gone, a third disk added.
  void WriteTheirs(const QString& file) {
    DBTree scratch;
    testsupport::CatalogBuilder b(scratch, "Shelf");
    DBNode* disk = b.disk("Disk 1");
    DBNode* folder = b.folder(disk, "Folder1");
    b.file(b.folder(folder, "Sub"), "theirs.txt", 5);
    b.disk("Disk 3");
    TWriteStream out(file);
    WriteCatalog(b.catalog(), out);
    out.close();
  }
  static DBNode* Child(DBNode* node, const QByteArray& text) {
    EnsureSubfolders(node, false, false);
    for (DBNode* c : node->children())
      if (c->Text == text) return c;
    return nullptr;
  }
};

TEST_F(ReloadTest, LazilyReadLevelsAndChainsComeFromTheFileThatWasOpened) {
  const QString file = path("shelf.ctf");
  MakeCatalogFile(file, "Shelf");
  DBTree reference;
  const std::string whole = Dump(ReadCatalogFile(reference, file));
  DBNode* cat = Open(file);
  // Another version with other sizes everywhere: read at the old offsets it would be
  // damage, or worse, names of the other version.
  MakeCatalogFile(path("other.tmp"), "Shelf", 3, 11);
  RenameOver(path("other.tmp"), file);
  EXPECT_EQ(Dump(cat), whole);
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(ReloadTest, AReloadTakesTheNewVersionAndKeepsPlaceAndExpandedFolders) {
  MakeCatalogFile(path("first.ctf"), "First", 1);
  const QString file = path("shelf.ctf");
  MakeCatalogFile(file, "Shelf");
  MakeCatalogFile(path("last.ctf"), "Last", 1);
  Open(path("first.ctf"));
  DBNode* cat = Open(file);
  Open(path("last.ctf"));
  ASSERT_TRUE(cat);
  DBNode* disk = Child(cat, "Disk 1");
  disk->Expanded = true;
  DBNode* folder1 = Child(disk, "Folder1");
  folder1->Expanded = true;
  Child(disk, "Folder2")->Expanded = true;  // gone in their version
  DBNode* sub = Child(folder1, "Sub");
  const TNodePath subPath = PathOf(sub);
  const TNodePath gonePath = PathOf(Child(Child(disk, "Folder2"), "Sub"));

  WriteTheirs(path("theirs.tmp"));
  RenameOver(path("theirs.tmp"), file);
  EXPECT_TRUE(ChangedByAnother(AsCatalog(cat->Data), file));
  DBNode* fresh = session.ReloadCatalog(cat);
  ASSERT_TRUE(fresh);
  ASSERT_EQ(tree.roots().size(), 3u);
  EXPECT_EQ(tree.roots()[1], fresh);
  EXPECT_FALSE(ChangedByAnother(AsCatalog(fresh->Data), file));
  EXPECT_FALSE(AsCatalog(fresh->Data)->Modified);
  ASSERT_EQ(fresh->childCount(), 2);
  EXPECT_EQ(fresh->child(1)->Text, "Disk 3");
  EXPECT_TRUE(fresh->Expanded);
  DBNode* newDisk = fresh->child(0);
  EXPECT_TRUE(newDisk->Expanded);
  ASSERT_EQ(newDisk->childCount(), 1);
  EXPECT_TRUE(newDisk->child(0)->Expanded);
  EXPECT_FALSE(fresh->child(1)->Expanded);
  // The place chosen before is found again; one that is gone leads to what is left of it.
  DBNode* newSub = NodeAtPath(fresh, subPath);
  EXPECT_EQ(PathOf(newSub), subPath);
  ASSERT_TRUE(EnsureFiles(newSub));
  EXPECT_EQ(newSub->Data->Next->name(), "theirs.txt");
  EXPECT_EQ(NodeAtPath(fresh, gonePath), newDisk);
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(ReloadTest, AReplacementThatCannotBeReadLeavesTheCatalogAsItWas) {
  const QString file = path("shelf.ctf");
  MakeCatalogFile(file, "Shelf");
  DBNode* cat = Open(file);
  testsupport::writeFile(path("broken.tmp"), "not a catalog at all");
  RenameOver(path("broken.tmp"), file);
  ui.answer(ui::mbOK);
  EXPECT_EQ(session.ReloadCatalog(cat), nullptr);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].caption, "Load error");
  ASSERT_EQ(tree.roots().size(), 1u);
  EXPECT_EQ(tree.roots()[0], cat);
  EXPECT_EQ(cat->childCount(), 2);
}

TEST_F(ReloadTest, NamesThatRepeatAmongSiblingsAreToldApartByTheirOrder) {
  DBTree scratch;
  testsupport::CatalogBuilder b(scratch, "Twins");
  DBNode* disk = b.disk("Disk");
  b.folder(disk, "Same");
  DBNode* second = b.folder(disk, "Same");
  b.folder(second, "Inner");
  const TNodePath p = PathOf(second->child(0));
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[1], std::make_pair(QByteArray("Same"), 1));
  EXPECT_EQ(NodeAtPath(b.catalog(), p), second->child(0));
}

}  // namespace
