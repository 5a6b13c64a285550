// Categories Setup and the assignment of categories and flags: numbers, limits, the
// removal of references across lazily loaded catalogs, Cancel, and items of several
// catalogs.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "catalogfile/CatalogReader.h"
#include "catalogfile/CatalogWriter.h"
#include "categories/CategoryAssign.h"
#include "categories/CategorySetup.h"
#include "support/CatalogBuilder.h"
#include "support/FakeUi.h"
#include "support/TreeNodes.h"

using categories::FlagBit;
using categories::TCategoryAssign;
using categories::TCategorySetup;
using categories::TCheck;

using testsupport::ChildNamed;

namespace {

// Walks the file chain of a disk, folder or archive, which EnsureFiles reads first if it is not in
// memory. The header is not a file; the first one is its Next. Gives null if there is no chain or
// no such name. Since it can load the chain, it must not be used before a check that files are not
// in memory.
TFileEntryRec* Entry(DBNode* holder, const QByteArray& name) {
  TItemHeader* h = EnsureFiles(holder);
  for (TFileEntryRec* e = h ? h->Next : nullptr; e; e = e->Next)
    if (e->name() == name) return e;
  return nullptr;
}

class CategoriesTest : public ::testing::Test {
 protected:
  // "Shelf": categories A..F (numbers 1-6), flags "Done" and "Lent"; disk "CD" with
  // root.txt (category 5), Music (category 3, flag 1) / Jazz / take5.mp3 (category 5,
  // flags 1 and 2) and a.mp3 (category 3), an archive whose member has category 5.
  // Written and read back, so that only the first folder level is in memory.
  DBNode* OpenShelf() { return OpenShelf(tree); }
  // Builds the catalog in a tree of its own, saves it and reads it back into the given tree. The
  // inner block ends the builder's tree before the read, so nothing in the result is shared with
  // it. Each call writes the same shelf.ctf again, so a tree that still reads lazily from it
  // should be gone by then.
  DBNode* OpenShelf(DBTree& into) {
    {
      DBTree t;
      testsupport::CatalogBuilder b(t, "Shelf");
      TCatalogRec* c = b.rec();
      for (int i = 0; i < 6; ++i)
        c->Categories.append({QByteArray(1, char('A' + i)), static_cast<uint8_t>(i + 1)});
      // Names are indexed from 0 but FlagBit counts from 1: FlagNames[0] belongs to FlagBit(1).
      c->FlagNames[0] = "Done";
      c->FlagNames[1] = "Lent";
      DBNode* d = b.disk("CD", 10);
      b.file(d, "root.txt", 100)->Category = 5;
      DBNode* music = b.folder(d, "Music");
      // One Category value holds both the category number and the flag bits, so code that changes
      // one part has to keep the other.
      AsFolder(music->Data)->Category = 3 | FlagBit(1);
      b.file(music, "a.mp3", 10)->Category = 3;
      DBNode* jazz = b.folder(music, "Jazz");
      b.file(jazz, "take5.mp3", 20)->Category = 5 | FlagBit(1) | FlagBit(2);
      b.file(b.archive(d, "pack.zip", 50), "in.txt", 10)->Category = 5;
      TWriteStream out(dir.filePath("shelf.ctf"));
      WriteCatalog(b.catalog(), out);
      out.close();
    }
    return ReadCatalogFile(into, dir.filePath("shelf.ctf"));
  }

  // Declared before the tree and so destroyed after it: catalogs in the tree may still read from
  // the file in this folder.
  QTemporaryDir dir;
  testsupport::FakeUi ui;
  DBTree tree;
};

// Add returns the index of the new entry, or -1 once all 31 numbers are taken. After number 7 is
// deleted it is the only free one, so the next entry must get it.
TEST_F(CategoriesTest, ThirtyOneCategoriesAtMostAndTheLowestFreeNumber) {
  testsupport::CatalogBuilder b(tree, "Empty");
  TCategorySetup setup(tree, b.catalog());
  for (int i = 0; i < 31; ++i) ASSERT_GE(setup.Add(QByteArray("C") + QByteArray::number(i)), 0);
  EXPECT_TRUE(setup.Full());
  EXPECT_EQ(setup.Add("one more"), -1);
  EXPECT_EQ(setup.Entries().size(), 31);
  // Added and deleted again before closing: nothing to ask (no answer is queued).
  const int index = setup.IndexOfNumber(7);
  ASSERT_TRUE(setup.Delete(index));
  EXPECT_FALSE(setup.Full());
  const int again = setup.Add("again");
  // The unary plus promotes a byte-sized number to int, so that a failure prints it as a number
  // and not as a character.
  EXPECT_EQ(+setup.Entries()[again].number, 7);
  // Accept writes the edited list into the catalog record; the checks below read the record, not
  // the dialog's entries.
  setup.Accept();
  EXPECT_EQ(b.rec()->Categories.size(), 31);
  EXPECT_TRUE(b.rec()->Modified);
  EXPECT_TRUE(ui.messages().empty());
}

// Numbers follow the order of adding (delta 1, Alpha 2, charlie 3, Bravo 4), while the index
// follows the sorted names. Renaming Alpha at index 0 to "echo" moves it behind delta to index 3,
// still with number 2. An index kept from before a rename or an addition may therefore point to
// another entry.
TEST_F(CategoriesTest, EntriesAreSortedWithoutRegardToCase) {
  testsupport::CatalogBuilder b(tree, "Empty");
  TCategorySetup setup(tree, b.catalog());
  for (const char* n : {"delta", "Alpha", "charlie", "Bravo"}) setup.Add(n);
  QStringList names;
  for (const auto& e : setup.Entries()) names << QString::fromUtf8(e.name);
  EXPECT_EQ(names, QStringList({"Alpha", "Bravo", "charlie", "delta"}));
  // Renaming keeps the number and re-sorts; the index follows the entry.
  const int moved = setup.Rename(0, "echo");
  EXPECT_EQ(moved, 3);
  EXPECT_EQ(+setup.Entries()[3].number, 2);
}

// Number 5 is deleted and at once given to "Z". Unless the old references are removed, root.txt,
// take5.mp3 and in.txt would silently turn into "Z" items.
TEST_F(CategoriesTest, DeletedNumberReusedAndTakenOffEveryItem) {
  DBNode* cat = OpenShelf();
  DBNode* disk = cat->child(0);
  // The dialog is opened on a disk here, and it edits the catalog that disk belongs to.
  TCategorySetup setup(tree, disk);
  ui.answer(ui::mbYes);
  ASSERT_TRUE(setup.Delete(setup.IndexOfNumber(5)));
  EXPECT_EQ(ui.messages().back().caption, "Warning");
  EXPECT_EQ(ui.messages().back().text,
            "Deleting this category may affect data already in the\rcatalog. All references to "
            "this category will be removed.\r\rAre you sure you want to delete this category?");
  EXPECT_EQ(+setup.Entries()[setup.Add("Z")].number, 5);
  setup.Accept();

  ASSERT_EQ(ui.callsOf("wait").size(), 1u);
  EXPECT_EQ(ui.callsOf("wait")[0].caption, "Updating categories and flags...");
  EXPECT_EQ(ui.callsOf("status")[0].caption, "Updating categories and flags, please wait...");
  EXPECT_FALSE(ui.waitShowing);

  DBNode* music = ChildNamed(disk, "Music");
  DBNode* jazz = ChildNamed(music, "Jazz");
  // The three items with category 5 lie at different depths: on the disk itself, two folders down
  // and inside an archive. The removal has to reach all of them, although their chains were not
  // read when the catalog was opened.
  EXPECT_EQ(+Entry(disk, "root.txt")->Category, 0);
  EXPECT_EQ(+Entry(jazz, "take5.mp3")->Category, FlagBit(1) | FlagBit(2));  // flags stay
  EXPECT_EQ(+Entry(ChildNamed(disk, "pack.zip"), "in.txt")->Category, 0);
  EXPECT_EQ(+Entry(music, "a.mp3")->Category, 3);  // another category stays
  EXPECT_EQ(+AsFolder(music->Data)->Category, 3 | FlagBit(1));
  EXPECT_TRUE(AsDisk(disk->Data)->Modified);
  TCatalogRec* c = AsCatalog(cat->Data);
  EXPECT_TRUE(c->Modified);
  EXPECT_TRUE(std::any_of(c->Categories.begin(), c->Categories.end(),
                          [](const TCategory& k) { return k.Name == "Z" && k.Number == 5; }));
}

// To find references, the removal has to look through the file chains. Those in which nothing
// changed must be let go again and must not mark the disk as modified, or the removal would leave
// the whole catalog in memory.
TEST_F(CategoriesTest, UnchangedChainsReadForTheRemovalAreReleasedAgain) {
  DBNode* cat = OpenShelf();
  DBNode* disk = cat->child(0);
  TCategorySetup setup(tree, cat);
  ui.answer(ui::mbYes);
  ASSERT_TRUE(setup.Delete(setup.IndexOfNumber(6)));  // no item has category 6
  setup.Accept();
  EXPECT_FALSE(AsDisk(disk->Data)->Modified);
  EXPECT_FALSE(AsFolder(ChildNamed(disk, "Music")->Data)->FilesInMemory);
  EXPECT_FALSE(AsDisk(disk->Data)->FilesInMemory);
}

// Renaming a flag keeps its bits on the items, clearing its name takes them off, and "Remove All"
// takes them off while the name stays.
TEST_F(CategoriesTest, FlagsRenamedClearedOrRemoved) {
  struct Case {
    const char* what;
    QByteArray newName;     // flag 1's new name
    bool removeAllBox;      // "Remove All" clicked (name kept)
    bool bitsStay;
    QByteArray storedName;  // flag 1's name afterwards
  } cases[] = {
      {"renamed", "Finished", false, true, "Finished"},
      {"cleared", "", false, false, ""},
      {"remove all", "Done", true, false, "Done"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Each case has its own tree, which ends with the loop body, before the next OpenShelf writes
    // the file again.
    DBTree t;
    DBNode* cat = OpenShelf(t);
    DBNode* disk = cat->child(0);
    TCategorySetup setup(t, cat);
    setup.SetFlagText(0, k.newName);
    if (k.newName.isEmpty()) {
      ui.answer(ui::mbYes);
      // The question comes when the edit field is left, not when its text is emptied. Yes also
      // turns on the "Remove All" box for the flag.
      setup.FlagEditLeft(0);
      EXPECT_EQ(ui.messages().back().text,
                "You have deleted flag that may have references in the catalog.\rAll references "
                "to this flag will be removed from catalog.\r\rAre you really sure you want to "
                "delete flag?");
      EXPECT_TRUE(setup.RemoveAll(0));
      // An undefined flag cannot keep references: the box will not turn off.
      EXPECT_TRUE(setup.SetRemoveAll(0, false));
    }
    if (k.removeAllBox) {
      ui.answer(ui::mbYes);
      // SetRemoveAll returns the state the box ends up in, which need not be the one asked for.
      EXPECT_TRUE(setup.SetRemoveAll(0, true));
      EXPECT_EQ(ui.messages().back().text,
                "Checking this box will remove all references to \"Done\" flag from the "
                "catalog.\r\rAre you really sure you want to do this?");
    }
    setup.Accept();
    DBNode* music = ChildNamed(disk, "Music");
    const uint8_t bit = FlagBit(1);
    EXPECT_EQ((AsFolder(music->Data)->Category & bit) != 0, k.bitsStay);
    EXPECT_EQ((Entry(ChildNamed(music, "Jazz"), "take5.mp3")->Category & bit) != 0, k.bitsStay);
    // take5.mp3 carries flags 1 and 2; whatever happens to flag 1, the bit of flag 2 must survive.
    EXPECT_EQ(Entry(ChildNamed(music, "Jazz"), "take5.mp3")->Category & FlagBit(2), FlagBit(2));
    EXPECT_EQ(AsCatalog(cat->Data)->FlagNames[0], k.storedName);
    ui.clear();
  }
}

// No undoes the step in question: the emptied name returns, and the box stays off.
TEST_F(CategoriesTest, FlagQuestionsAnsweredNo) {
  DBNode* cat = OpenShelf();
  TCategorySetup setup(tree, cat);
  setup.SetFlagText(1, "");
  ui.answer(ui::mbNo);
  setup.FlagEditLeft(1);
  EXPECT_EQ(setup.FlagText(1), "Lent");  // the name comes back
  EXPECT_FALSE(setup.RemoveAll(1));
  ui.answer(ui::mbNo);
  EXPECT_FALSE(setup.SetRemoveAll(0, true));
  // A flag that did not exist has nothing to remove: no question.
  EXPECT_FALSE(setup.FlagExisted(2));
  // Index 2 has no name in Shelf, so the box stays off although true is asked for, and no answer
  // needs to be queued.
  EXPECT_FALSE(setup.SetRemoveAll(2, true));
}

// Cancel has to undo edits in both catalogs, including those already written back by a switch, and
// to restore each one's Modified mark as it was when the dialog opened.
TEST_F(CategoriesTest, CancelRestoresEveryCatalogTouched) {
  DBNode* shelf = OpenShelf();
  testsupport::CatalogBuilder box(tree, "Box");
  box.rec()->Categories.append({"Old", 1});
  // The two marks start out different, so that Cancel can pass neither by clearing both nor by
  // leaving both set.
  box.rec()->Modified = true;
  AsCatalog(shelf->Data)->Modified = false;
  TCategorySetup setup(tree, box.catalog());
  setup.Add("New");
  setup.SetFlagText(2, "Three");
  setup.SelectCatalog(0);  // Shelf: Box's edits are written back on the switch
  EXPECT_EQ(box.rec()->Categories.size(), 2);
  ui.answer(ui::mbYes);
  // Entry 0 is "A", which existed before the dialog opened, so the deletion asks and takes the Yes
  // queued above.
  setup.Delete(0);
  setup.SetFlagText(0, "Finished");
  // Switching back to Box writes Shelf's edits into its record, which is why Shelf now counts as
  // modified even before Accept.
  setup.SelectCatalog(1);
  EXPECT_TRUE(AsCatalog(shelf->Data)->Modified);

  ui.answer(ui::mbNo);
  EXPECT_FALSE(setup.Cancel());  // the dialog stays
  EXPECT_EQ(ui.messages().back().caption, "Discard Changes?");
  EXPECT_EQ(ui.messages().back().text, "Do you really want to discard all changes?");
  ui.answer(ui::mbYes);
  EXPECT_TRUE(setup.Cancel());
  EXPECT_EQ(box.rec()->Categories.size(), 1);
  EXPECT_TRUE(box.rec()->FlagNames[2].isEmpty());
  EXPECT_TRUE(box.rec()->Modified);
  EXPECT_EQ(AsCatalog(shelf->Data)->Categories.size(), 6);
  EXPECT_EQ(AsCatalog(shelf->Data)->FlagNames[0], "Done");
  EXPECT_FALSE(AsCatalog(shelf->Data)->Modified);
}

// Neither Cancel nor Accept may ask, show a wait window or set a mark when nothing was edited;
// calls() would hold any of these.
TEST_F(CategoriesTest, NothingChangedClosesWithoutQuestionsOrModifiedMarks) {
  DBNode* shelf = OpenShelf();
  AsCatalog(shelf->Data)->Modified = false;
  {
    TCategorySetup setup(tree, shelf);
    EXPECT_TRUE(setup.Cancel());
  }
  TCategorySetup setup(tree, shelf);
  setup.Accept();
  EXPECT_FALSE(AsCatalog(shelf->Data)->Modified);
  EXPECT_TRUE(ui.calls().empty());
}

// CopyFrom takes the index of the source among the open catalogs: A is 0, B is 1, C is 2. A has 29
// entries, so after "A0" is skipped as a duplicate of "a0", two of the remaining three fit and
// fill the list to 31.
TEST_F(CategoriesTest, CopyFromAnotherCatalog) {
  testsupport::CatalogBuilder a(tree, "A"), b(tree, "B"), c(tree, "C");
  for (int i = 0; i < 29; ++i) a.rec()->Categories.append({"a" + QByteArray::number(i), uint8_t(i + 1)});
  b.rec()->Categories = {{"A0", 1}, {"x", 2}, {"y", 3}, {"z", 4}};
  TCategorySetup setup(tree, a.catalog());
  setup.CopyFrom(2);  // C has none
  EXPECT_EQ(ui.messages().back().text, "There are no categories defined in the selected catalog.");
  EXPECT_EQ(ui.messages().back().caption, "Information");
  setup.CopyFrom(1);  // "A0" is there already (case aside); room for two of x, y, z
  EXPECT_EQ(setup.Entries().size(), 31);
  EXPECT_EQ(ui.messages().back().text, "There was not enough room for all categories.");
  // The copied entries get free numbers of the target, 30 and 31, since their own numbers in B are
  // already used in A.
  EXPECT_GE(setup.IndexOfNumber(31), 0);
}

// --- Set Categories and Flags

class AssignTest : public ::testing::Test {
 protected:
  testsupport::FakeUi ui;
  DBTree tree;
  // The builders put both catalogs into the one tree above, which has to be declared first because
  // they are constructed with it.
  testsupport::CatalogBuilder one{tree, "One"}, two{tree, "Two"};
};

// Choices are merged by name over the catalogs of the selected items. "Music" is one entry though
// its number is 1 in One and 4 in Two, and a star marks a name that not all of these catalogs
// define.
TEST_F(AssignTest, ItemsOfTwoCatalogsWithANameOnlyOneDefines) {
  one.rec()->Categories = {{"Music", 1}, {"Docs", 2}};
  two.rec()->Categories = {{"Music", 4}};
  one.rec()->FlagNames[0] = "Done";
  two.rec()->FlagNames[2] = "Done";
  two.rec()->FlagNames[0] = "Lent";
  TFileEntryRec* a = one.file(one.disk("D1"), "a", 1);
  TFileEntryRec* b = two.file(two.disk("D2"), "b", 1);
  a->Category = 1 | FlagBit(1);
  b->Category = 4;
  TCategoryAssign assign({a, b});
  EXPECT_EQ(assign.HeadText(), "Changing categories and flags for 2 selected items");
  QStringList captions;
  for (const auto& e : assign.Categories()) captions << e.Caption();
  EXPECT_EQ(captions, QStringList({"(Clear categories for all items )", "Music", "* Docs"}));
  EXPECT_EQ(assign.CheckedCategory(), 1);  // both are "Music", whatever the numbers
  ASSERT_EQ(assign.Flags().size(), 2);
  EXPECT_EQ(assign.Flags()[0].Caption(), "Done");
  // Item a has "Done" and item b does not, so the common state is Mixed. Passing Mixed back to
  // Apply leaves that flag alone on each item.
  EXPECT_EQ(assign.Flags()[0].check, TCheck::Mixed);
  EXPECT_EQ(assign.Flags()[1].Caption(), "* Lent");
  EXPECT_TRUE(assign.AnyPartial());

  // "Docs" for both: the catalog without it gives category 0; "Done" on sets each
  // catalog's own flag of that name.
  EXPECT_EQ(assign.Apply(2, {TCheck::On, TCheck::Mixed}), 2);
  // Index 2 is "Docs", number 2 in One; "Done" was already set on this item.
  EXPECT_EQ(+a->Category, 2 | FlagBit(1));
  // Two has no "Docs", so the 4 for "Music" becomes 0, and "Done" is the third flag name there,
  // hence FlagBit(3).
  EXPECT_EQ(+b->Category, FlagBit(3));
  EXPECT_TRUE(AsDisk(ItemDisk(b))->Modified);
}

// With several items, -1 means that their categories differ, and applying it must leave each item
// as it is. Apply returns the number of items it changed: 0 here, then 2 for the clear entry,
// since the folder had no category to lose.
TEST_F(AssignTest, UntouchedListChangesNothing) {
  one.rec()->Categories = {{"A", 1}, {"B", 2}};
  DBNode* d = one.disk("D");
  TFileEntryRec* x = one.file(d, "x", 1);
  TFileEntryRec* y = one.file(d, "y", 1);
  DBNode* f = one.folder(d, "F");
  x->Category = y->Category = 1;
  // Building the items may have marked the disk, so the mark is reset to make the later check tell
  // about Apply alone.
  AsDisk(d->Data)->Modified = false;
  TCategoryAssign assign({x, y, f->Data});
  EXPECT_EQ(assign.CheckedCategory(), -1);  // A, A and none differ
  EXPECT_EQ(assign.Apply(assign.CheckedCategory(), {}), 0);
  EXPECT_EQ(+x->Category, 1);
  EXPECT_EQ(+y->Category, 1);
  EXPECT_EQ(+AsFolder(f->Data)->Category, 0);
  EXPECT_FALSE(AsDisk(d->Data)->Modified);
  // The clear entry takes every category off.
  EXPECT_EQ(assign.Apply(assign.ClearIndex(), {}), 2);
  EXPECT_EQ(+x->Category, 0);
}

// For a single item, -1 means "no category" and applying it removes the one it has, unlike with
// several items, where it changes nothing. Without a clear entry the indexes also shift: "A" is 0
// here.
TEST_F(AssignTest, SingleItem) {
  one.rec()->Categories = {{"A", 1}};
  TFileEntryRec* x = one.file(one.disk("D"), "x", 1);
  x->Category = 1;
  TCategoryAssign assign({x});
  EXPECT_EQ(assign.HeadText(), "Changing categories and flags for 1 selected item");
  ASSERT_EQ(assign.Categories().size(), 1);  // no clear entry for one item
  EXPECT_EQ(assign.CheckedCategory(), 0);
  EXPECT_FALSE(assign.HasFlags());
  // Unchecked: a single item loses its category.
  assign.Apply(-1, {});
  EXPECT_EQ(+x->Category, 0);
  // A new object is needed to see the result, as this one takes its checked entry from the item as
  // it is now.
  TCategoryAssign none({x});
  EXPECT_EQ(none.CheckedCategory(), -1);
}

TEST_F(AssignTest, NothingDefined) {
  TFileEntryRec* x = one.file(one.disk("D"), "x", 1);
  TCategoryAssign assign({x});
  EXPECT_TRUE(assign.NothingDefined());
  EXPECT_TRUE(assign.Categories().isEmpty());
}

}  // namespace
