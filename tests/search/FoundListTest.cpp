// The result list: removing, sorting by columns, the cell texts, and the purge of records
// freed while they are listed.
#include "SearchFixture.h"

using namespace search;
using searchtest::SearchTest;

// Walks over the fixture's catalog fill the shared result list, which the tests then trim, sort,
// read cell by cell or shrink by deleting tree nodes. Successive searches append, so the rows
// before a sort stand in the order of the Search calls. After removing, sorting and purging, the
// loops check that each record's ListSlot still equals its row.
TEST_F(SearchTest, RemovingSelectsTheItemThatMovedIntoPlace) {
  Search(Name("report0"));  // report00 ... report09
  ASSERT_EQ(found.count(), 10);
  // Rows 3 and 4 go, so report05.txt slides up from row 5 to row 3, the row returned for
  // selection.
  EXPECT_EQ(RemoveFoundRows(found, {3, 4}, 3), 3);
  EXPECT_EQ(Names().at(3), "report05.txt");
  EXPECT_EQ(RemoveFoundRows(found, {7}, 7), 6);  // the last went: the new last one
  for (int i = 0; i < found.count(); ++i) EXPECT_EQ(+(found.at(i)->ListSlot[ilSearchResults]), i);
  EXPECT_EQ(RemoveFoundRows(found, {0, 1, 2, 3, 4, 5, 6}, 0), -1);
}

TEST_F(SearchTest, SortingByColumns) {
  Search(Name("q"));
  Search(Name("notes"));
  Search(Name("alpha"));  // a disk
  ASSERT_EQ(Names(), QStringList({"q1.txt", "q2.txt", "notes.doc", "Alpha"}));
  SortFoundList(found, fcSize);
  EXPECT_EQ(Names(), QStringList({"Alpha", "q1.txt", "q2.txt", "notes.doc"}));
  SortFoundList(found, fcSize);  // the second click: largest first
  EXPECT_TRUE(found.Descending);
  EXPECT_EQ(Names(), QStringList({"notes.doc", "q2.txt", "q1.txt", "Alpha"}));
  SortFoundList(found, fcExt);
  EXPECT_FALSE(found.Descending);
  EXPECT_EQ(found.SortColumn, fcExt);
  EXPECT_EQ(Names().mid(1), QStringList({"notes.doc", "q1.txt", "q2.txt"}));
  for (int i = 0; i < found.count(); ++i) EXPECT_EQ(+(found.at(i)->ListSlot[ilSearchResults]), i);
}

TEST_F(SearchTest, CellTextsByKind) {
  Search(Name("q1"));
  Search(Name("alpha"));
  ASSERT_EQ(found.count(), 2);
  TItemHeader* file = found.at(0);
  TItemHeader* disk = found.at(1);
  EXPECT_EQ(FoundCellText(file, fcExt), "txt");
  EXPECT_EQ(FoundCellText(file, fcMediaName), "Alpha");
  EXPECT_EQ(FoundCellText(file, fcLocation), "\\reports");
  EXPECT_EQ(FoundCellText(disk, fcExt), "");
  EXPECT_EQ(FoundCellText(disk, fcLocation), "Shelf");
  EXPECT_EQ(FoundCellText(disk, fcMediaName), "");
  EXPECT_EQ(ItemsInListText(2), "Items in list: 2");
}

TEST_F(SearchTest, FreedRecordsLeaveTheList) {
  int compacted = 0;
  found.list.OnCompacted = [&] { ++compacted; };
  Search(Name("report"));
  // The 33 hits are Beta's 30 files, the folder reports and two files named report.txt, one of
  // them inside pack.zip. Without Beta 3 remain.
  ASSERT_EQ(found.count(), 33);
  DeleteItemNode(Disk("Beta"));  // deleting a disk
  EXPECT_EQ(found.count(), 3);
  EXPECT_GE(compacted, 1);
  for (int i = 0; i < found.count(); ++i) EXPECT_EQ(+(found.at(i)->ListSlot[ilSearchResults]), i);
  DeleteItemNode(catalog);  // closing the catalog
  EXPECT_EQ(found.count(), 0);
  // The callback refers to a local counter, while the list lives on in the fixture, so it is
  // detached before the counter goes.
  found.list.OnCompacted = nullptr;
}
