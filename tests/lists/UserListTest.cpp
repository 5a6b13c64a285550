// The user list's core: adding (never twice, re-sorted by the list's sort state), its
// columns, the enabling of its commands, and the purge when records are freed.
#include <gtest/gtest.h>

#include "browse/UserColumns.h"
#include "catalogfile/CatalogReader.h"
#include "catalogfile/CatalogWriter.h"
#include "lists/KeptUserList.h"
#include "lists/UserList.h"
#include "support/CatalogBuilder.h"
#include "support/FakeUi.h"
#include "support/WindowSession.h"
#include "support/TreeNodes.h"

using namespace lists;
using namespace browse;

namespace {

// Tests the user list against a small catalog that is built in memory, written to a file and
// opened again through a window session. The list holds pointers to the catalog's records, and
// each record keeps its row in ListSlot[ilUserList], so list and records have to change together.
// The tests add, sort and purge records, check which commands a focus and selection allow, and
// turn items into stored addresses and back. The records belong to the open catalog, so pointers
// to them must not be used once it is closed.
class UserListTest : public ::testing::Test {
 protected:
  UserListTest() {
    // The sort state must be set before the first add, because adding places new items by it.
    ResetUserListSort(list);
    DBTree build;
    testsupport::CatalogBuilder b(build, "Shelf");
    DBNode* alpha = b.disk("Alpha");
    b.file(alpha, "b.txt", 300);
    b.file(alpha, "a.txt", 100);
    DBNode* docs = b.folder(alpha, "docs");
    b.file(docs, "c.doc", 200);
    DBNode* zip = b.archive(alpha, "pack.zip", 50);
    b.file(zip, "inner.txt", 10);
    b.disk("Beta");
    const QString path = session.home.filePath("shelf.ctf");
    TWriteStream out(path);
    WriteCatalog(b.catalog(), out);
    // Closed before the session reads the path, so that the whole catalog is in the file.
    out.close();
    catalog = session.Open(path);
  }
  // The body runs before any member is destroyed, so the listed records still exist while the list
  // lets go of them.
  ~UserListTest() override { list.list.Clear(); }

  DBNode* Disk(const char* name) const {
    for (DBNode* d : catalog->children())
      if (d->Text == name) return d;
    return nullptr;
  }
  // A holder's files may not be loaded yet, so EnsureFiles comes before the walk. The chain starts
  // after the holder's own record, which is therefore never returned; an unknown name gives null.
  TItemHeader* Entry(DBNode* holder, const char* name) {
    EnsureFiles(holder);
    for (TFileEntryRec* e = holder->Data->Next; e; e = e->Next)
      if (e->name() == name) return e;
    return nullptr;
  }
  DBNode* Child(DBNode* parent, const char* name) { return testsupport::ChildNamed(parent, name); }
  QStringList Names() const {
    QStringList names;
    for (TItemHeader* rec : list.list.items()) names << UserColumns().CellText(rec, ucName);
    return names;
  }

  testsupport::FakeUi ui;
  testsupport::TWindowSession session;
  DBNode* catalog = nullptr;
  search::TFoundListState list{ilUserList};
};

}  // namespace

TEST_F(UserListTest, AddingTwiceListsOnceAndKeepsTheListSorted) {
  DBNode* alpha = Disk("Alpha");
  TItemHeader* b = Entry(alpha, "b.txt");
  // The result counts newly listed records: the same record twice in one call gives 1, and again
  // in a later call 0.
  EXPECT_EQ(AddToUserList(list, {b, b}), 1);
  EXPECT_EQ(AddToUserList(list, {b}), 0);
  // The unary plus makes a plain value of the field, since EXPECT_EQ binds its arguments by
  // reference.
  EXPECT_EQ(+(b->ListSlot[ilUserList]), 0);
  EXPECT_EQ(AddToUserList(list, {Entry(alpha, "a.txt"), alpha->Data}), 2);
  // Disks before files, each kind by name.
  EXPECT_EQ(Names(), QStringList({"Alpha", "a.txt", "b.txt"}));
  // Sorted by size, then reversed (the whole order, disks last): a new item takes its place.
  search::SortFoundList(list, ucSize, {}, UserColumns());
  // Sorting again by the same column turns the order round: b.txt with 300 comes before a.txt with
  // 100.
  search::SortFoundList(list, ucSize, {}, UserColumns());
  EXPECT_EQ(Names(), QStringList({"b.txt", "a.txt", "Alpha"}));
  // Size 200 belongs between 300 and 100, so the new item lands in row 1 and the rows below move
  // down.
  AddToUserList(list, {Entry(Child(alpha, "docs"), "c.doc")});
  EXPECT_EQ(Names(), QStringList({"b.txt", "c.doc", "a.txt", "Alpha"}));
  // Sorting and inserting both move rows, so every slot must have been renumbered to match.
  for (int row = 0; row < list.count(); ++row) EXPECT_EQ(+(list.at(row)->ListSlot[ilUserList]), row);
  // False only if all the given records are listed; Beta, never added, is enough to make the next
  // one true.
  EXPECT_FALSE(AnyNotInUserList({b, alpha->Data}));
  EXPECT_TRUE(AnyNotInUserList({b, Disk("Beta")->Data}));
}

TEST_F(UserListTest, ColumnsShowTheUserListFields) {
  DBNode* alpha = Disk("Alpha");
  TItemHeader* c = Entry(Child(alpha, "docs"), "c.doc");
  const TColumnTable& t = UserColumns();
  EXPECT_EQ(t.count, 9);
  EXPECT_EQ(t.Caption(ucLocation), "Location");
  EXPECT_EQ(t.CellText(c, ucExt), "doc");
  EXPECT_EQ(t.CellText(c, ucLocation), "Alpha");
  EXPECT_EQ(t.CellText(c, ucFolder), "\\docs");
  // For a file the location is its disk, for a disk it is the catalog, and a disk has no folder or
  // extension.
  EXPECT_EQ(t.CellText(alpha->Data, ucLocation), "Shelf");
  EXPECT_EQ(t.CellText(alpha->Data, ucFolder), "");
  EXPECT_EQ(t.CellText(alpha->Data, ucExt), "");
  // The words that name the columns on the command line.
  EXPECT_EQ(t.ColumnOfKey(u"name"), ucName);
  // Keys match whatever their case; an unknown or empty key gives -1.
  EXPECT_EQ(t.ColumnOfKey(u"Media"), ucMediaType);
  EXPECT_EQ(t.ColumnOfKey(u"DESCRIPTION"), ucDescription);
  EXPECT_EQ(t.ColumnOfKey(u"colour"), -1);
  EXPECT_EQ(t.ColumnOfKey(u""), -1);
}

TEST_F(UserListTest, ClosingTheCatalogOrDeletingADiskPurgesTheList) {
  DBNode* alpha = Disk("Alpha");
  int compacted = 0;
  list.list.OnCompacted = [&] { ++compacted; };
  AddToUserList(list, {Entry(alpha, "a.txt"), Child(alpha, "docs")->Data, Disk("Beta")->Data});
  ASSERT_EQ(list.count(), 3);
  // A listed entry keeps its chain loaded.
  ReleaseItems(alpha, false, false);
  // The release above was asked to drop the disk's files, but a.txt is still in the list, so the
  // chain has to stay or the list would point to freed memory.
  EXPECT_TRUE(AsDisk(alpha->Data)->FilesInMemory);
  // Deleting the disk frees its record, which has to leave the list without a call from the test.
  DeleteItemNode(Disk("Beta"));
  EXPECT_EQ(Names(), QStringList({"docs", "a.txt"}));
  // At least once, as the number of compactions for one deletion is not fixed here.
  EXPECT_GE(compacted, 1);
  session.session.CloseCatalog(catalog, false);
  EXPECT_EQ(list.count(), 0);
  // The callback refers to a local of this test, while the list lives on until the fixture's
  // destructor clears it.
  list.list.OnCompacted = nullptr;
}

// The user list and the found list enable their item commands alike but for a few rules:
// the found list needs a focused item where the user list needs a selection, launches
// members of archives that can be extracted, and sets categories on everything but disks.
TEST_F(UserListTest, CommandEnablingOfTheUserListAndTheFoundList) {
  DBNode* alpha = Disk("Alpha");
  TItemHeader* file = Entry(alpha, "a.txt");
  TItemHeader* folder = Child(alpha, "docs")->Data;
  DBNode* zip = Child(alpha, "pack.zip");
  TItemHeader* member = Entry(zip, "inner.txt");
  TItemHeader* disk = alpha->Data;
  struct TExpected {
    bool openFolder, launch, setCategory, extract, copyTo;
  };
  // Each row gives the focus, the selection and the flags expected for both lists. An archive
  // member alone can only be extracted from the user list, but also launched and categorised from
  // the found list. Adding a plain file to the selection turns copyTo on while extract stays on,
  // so one suitable item is enough for either. With a focus but no selection, only the found list
  // still launches.
  struct {
    TItemHeader* focused;
    std::vector<TItemHeader*> selected;
    TExpected user, found;
  } cases[] = {
      {file, {file}, {true, true, true, false, true}, {true, true, true, false, true}},
      {folder, {folder}, {true, false, true, false, true}, {true, false, true, false, true}},
      {disk, {disk}, {true, false, false, false, false}, {true, false, false, false, false}},
      {member, {member}, {false, false, false, true, false}, {false, true, true, true, false}},
      {zip->Data, {zip->Data}, {true, true, true, true, true}, {true, true, true, true, true}},
      {member, {member, file}, {false, false, false, true, true}, {false, true, true, true, true}},
      {file, {}, {false, false, false, false, false}, {false, true, false, false, false}},
      {nullptr, {}, {false, false, false, false, false}, {false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    // The last case has no focused item, so its label must not ask for a cell.
    const QString what = c.focused ? UserColumns().CellText(c.focused, ucName) : "nothing";
    for (const bool found : {false, true}) {
      const TUserListCommands e =
          found ? FoundListCommands(c.focused, c.selected, 3) : UserListCommands(c.focused, c.selected, 3);
      const TExpected& x = found ? c.found : c.user;
      const std::string where = what.toStdString() + (found ? " (found list)" : " (user list)");
      // The found list locates the focused item even with nothing selected; the user list goes by
      // the selection alone.
      EXPECT_EQ(e.locate, found ? c.focused != nullptr : !c.selected.empty()) << where;
      // Removing needs a selection in both lists, and in the found list a focused item too.
      EXPECT_EQ(e.remove, !c.selected.empty() && (!found || c.focused)) << where;
      EXPECT_EQ(e.openFolder, x.openFolder) << where;
      EXPECT_EQ(e.launch, x.launch) << where;
      // Viewing follows the same rule as launching, so it has no column of its own in the cases.
      EXPECT_EQ(e.view, x.launch) << where;
      EXPECT_EQ(e.setCategory, x.setCategory) << where;
      EXPECT_EQ(e.extract, x.extract) << where;
      EXPECT_EQ(e.copyTo, x.copyTo) << where;
    }
  }
  // The last argument is the number of listed items. Clearing and reporting depend on it and not
  // on the selection: 0 turns them off, and 1 is enough for a report with nothing selected.
  EXPECT_FALSE(UserListCommands(nullptr, {}, 0).clear);
  EXPECT_TRUE(UserListCommands(nullptr, {}, 1).report);
  EXPECT_FALSE(FoundListCommands(nullptr, {}, 0).report);
}

TEST_F(UserListTest, DoubleClickActionsOfTheResultLists) {
  DBNode* alpha = Disk("Alpha");
  TItemHeader* file = Entry(alpha, "a.txt");
  TItemHeader* folder = Child(alpha, "docs")->Data;
  TItemHeader* zip = Child(alpha, "pack.zip")->Data;
  TItemHeader* disk = alpha->Data;
  // The action is the setting unless the item does not suit it. Setting 3 gives 3 on a file but 2
  // on a folder; setting 4 gives 4 on an archive but 1 on a folder. Settings 0 and 5 give 0 on a
  // file, and without an item the result is 0.
  struct {
    int setting;
    TItemHeader* focused;
    int action;
  } clicks[] = {{3, file, 3}, {3, folder, 2}, {4, folder, 1}, {4, zip, 4}, {1, disk, 1},
                {2, disk, 2}, {5, file, 0},   {0, file, 0},   {1, nullptr, 0}};
  for (const auto& c : clicks)
    EXPECT_EQ(ListDoubleClickAction(c.setting, c.focused), c.action) << c.setting;
}

// The user list kept between runs: every kind of item comes back from its address when
// its catalog is read again; items of catalogs not open stay kept, items gone are
// forgotten; a stored value that is not a kept list gives nothing.
TEST_F(UserListTest, KeptItemsComeBackWhenTheirCatalogIsOpenedAgain) {
  DBNode* alpha = Disk("Alpha");
  DBNode* docs = Child(alpha, "docs");
  DBNode* zip = Child(alpha, "pack.zip");
  std::vector<TItemHeader*> items{catalog->Data, alpha->Data, docs->Data, Entry(docs, "c.doc"),
                                  Entry(zip, "inner.txt"), Entry(alpha, "a.txt")};
  std::vector<TKeptItem> kept = KeptItems(items);
  // One address for each item, in the same order, which the indexes below rely on.
  ASSERT_EQ(kept.size(), items.size());
  EXPECT_EQ(kept[3].disk, "Alpha");
  EXPECT_EQ(kept[3].path, "\\docs\\c.doc");
  EXPECT_EQ(kept[4].path, "\\pack.zip\\inner.txt");
  // A disk is kept as the bare root path, as it has no path inside itself.
  EXPECT_EQ(kept[1].path, "\\");
  // Two addresses that cannot be found now, for different reasons: the first names a catalog that
  // is not read, the second an item that the catalog read below does not contain.
  kept.push_back({session.home.filePath("other.ctf"), "Alpha", "\\a.txt"});
  kept.push_back({AsCatalog(catalog->Data)->FileName, "Alpha", "\\gone.txt"});
  EXPECT_EQ(UnpackKeptItems(PackKeptItems(kept)), kept);

  settings::SettingsStore store(session.home.filePath("kept.store"));
  ASSERT_TRUE(SaveKeptItems(store, kept));
  std::vector<TKeptItem> loaded = LoadKeptItems(store);
  DBTree again;
  // Read into a fresh tree, so the records are new ones and can only be found by their addresses,
  // not by old pointers.
  DBNode* reread = ReadCatalogFile(again, AsCatalog(catalog->Data)->FileName);
  // Takes every address of the reread catalog out of loaded, found or not, and leaves the rest. Of
  // eight addresses six come back as records, gone.txt is dropped and one stays.
  const std::vector<TItemHeader*> back = TakeKeptItems(loaded, reread);
  QStringList names;
  for (TItemHeader* rec : back) names << UserColumns().CellText(rec, ucName) + " " + UserColumns().CellText(rec, ucFolder);
  // Name and folder joined by a space, hence the trailing space for the catalog and the disk. The
  // items keep the order in which they were stored.
  EXPECT_EQ(names, QStringList({"Shelf ", "Alpha ", "docs \\", "c.doc \\docs", "inner.txt \\pack.zip",
                                "a.txt \\"}));
  ASSERT_EQ(loaded.size(), 1u);  // the other catalog's item waits for it
  EXPECT_EQ(loaded[0].catalogFile, session.home.filePath("other.ctf"));

  // A value cut short by three bytes gives no items at all, not the ones that could still be read.
  for (const QByteArray& bad : {QByteArray(), QByteArray("junk"), PackKeptItems(kept).chopped(3)})
    EXPECT_TRUE(UnpackKeptItems(bad).empty());
}
