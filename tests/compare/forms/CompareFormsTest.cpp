// The compare window in both modes, and the dialog of "Compare Files to Catalog".
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QToolBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include "compare/CompareFixture.h"
#include "compare/forms/TCheckFilesForm.h"
#include "compare/forms/TCompareForm.h"
#include "lists/ColumnLayout.h"
#include "lists/forms/ItemViews.h"
#include "mainwindow/TIconCache.h"
#include "settings/TSettings.h"

using namespace compare;
using compare::forms::TCompareForm;

namespace {

// Drives the compare window with results of real compares, and the check dialog with a scanned
// disk. changedMedium() makes a tree that ends with one new, two unchanged, one changed and one
// deleted file, and form() moves such a result into a window. The tests act through the widgets as
// a user would and read the outcome from Lists(), the focus and the selection. Settings and column
// layouts are shared by the whole process, so a test that changes them puts them back for the
// tests that follow.
class CompareForms : public CompareFixture {
 protected:
  static void SetUpTestSuite() {
    // Static, so the folder stays until the process ends. The variable is set before the
    // application is made, which keeps the tests away from the user's own settings.
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    if (qApp) return;
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so both have
    // to outlive this function.
    static int argc = 1;
    static char name[] = "test_compare_forms";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }

  // A compare with one file in each list.
  TCompareResult changedMedium() {
    // One byte against ten: by name big.txt comes first, by size same.txt does, so a sort in
    // either test can be told from the order before it.
    file("same.txt", "s");
    file("big.txt", "1234567890");
    file("changed.txt", "c");
    file("deleted.txt", "d");
    DBNode* disk = scanDisk();
    // One byte longer, so the change is seen whatever the resolution of the file times.
    file("changed.txt", "cc");
    file("new.txt", "n");
    QFile::remove(root + "/deleted.txt");
    return compareDisk(disk);
  }
  std::unique_ptr<TCompareForm> form(TCompareResult r) {
    return std::make_unique<TCompareForm>(TCompareLists(TCompareMode::cmMedia, std::move(r)),
                                          "heading", QIcon(), icons);
  }

  // A member of the fixture, so it outlives the windows a test makes with it.
  browse::TIconCache icons;
};

TEST_F(CompareForms, ListsWithTheirCountsStayInStep) {
  auto f = form(changedMedium());
  ASSERT_EQ(f->ItemsCombo()->count(), 4);
  // The count is part of the text, with "file" for one and "files" for more.
  EXPECT_EQ(f->ItemsCombo()->itemText(0), "New files on media, not yet in the catalog (1 file)");
  EXPECT_EQ(f->ItemsCombo()->itemText(1),
            "Files that did not change since last cataloguing (2 files)");
  EXPECT_EQ(f->TabSet()->tabText(3), "  Deleted files (1)  ");
  EXPECT_EQ(f->windowTitle(), "Compare to Media");
  EXPECT_TRUE(f->ListView()->isColumnHidden(ccMediaName));

  // The window opens on the new files with the first row focused and selected. The three status
  // panels give the total, the focused file and the selection.
  EXPECT_EQ(f->CurrentList(), 0);
  EXPECT_EQ(f->StatusPanelText(0), "Total files: 1");
  EXPECT_TRUE(f->StatusPanelText(1).startsWith("new.txt\t (file), ")) << f->StatusPanelText(1).toStdString();
  EXPECT_TRUE(f->StatusPanelText(2).startsWith("Selected: 1 file, "));

  // The tabs and the combo box are two handles on one current list; moving either must move the
  // other, as the last lines check in the opposite direction.
  f->TabSet()->setCurrentIndex(2);
  EXPECT_EQ(f->ItemsCombo()->currentIndex(), 2);
  EXPECT_EQ(f->FocusedRecord(), f->Lists().Record(2, 0));
  // Ctrl+PageUp goes to the next list and Ctrl+PageDown to the one before: 2, 3, then round to 0,
  // and back from 0 to 3.
  QTest::keyClick(f->ListView(), Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(f->CurrentList(), 3);
  QTest::keyClick(f->ListView(), Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(f->CurrentList(), 0);  // wraps
  QTest::keyClick(f->ListView(), Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(f->CurrentList(), 3);
  f->ItemsCombo()->setCurrentIndex(1);
  EXPECT_EQ(f->TabSet()->currentIndex(), 1);
}

TEST_F(CompareForms, SortingKeepsSelectionAndFocusAndReversesOnASecondClick) {
  auto f = form(changedMedium());
  f->ShowList(clSame);
  ASSERT_EQ(f->Lists().Count(clSame), 2);
  EXPECT_EQ(f->Lists().CellText(clSame, 0, ccName, false), "big.txt");  // by name
  // The record is remembered, not its row, because sorting gives the row to another file.
  TItemHeader* big = f->FocusedRecord();
  // The first click sorts upwards, so same.txt with 1 byte comes before big.txt with 10; the
  // second click below turns this round.
  f->SortByColumn(ccSize);
  EXPECT_EQ(f->Lists().CellText(clSame, 0, ccName, false), "same.txt");
  EXPECT_EQ(f->FocusedRecord(), big);
  EXPECT_EQ(f->SelectedRecords(), std::vector<TItemHeader*>{big});
  f->SortByColumn(ccSize);
  EXPECT_EQ(f->Lists().CellText(clSame, 0, ccName, false), "big.txt");
  f->SortByColumn(ccDescription);  // keeps the order
  EXPECT_EQ(f->Lists().CellText(clSame, 0, ccName, false), "big.txt");
  f->SortByColumn(ccName);
  EXPECT_EQ(f->Lists().CellText(clSame, 1, ccName, false), "same.txt");
}

// A changed file shows its size and date in the catalog and on the medium, side by side; a
// new file is only on the medium, a deleted one only in the catalog.
TEST_F(CompareForms, ChangedFilesShowTheCatalogsAndTheMediumsSizeAndDate) {
  auto f = form(changedMedium());
  QHeaderView* h = f->ListView()->header();
  for (int c : {ccMediaSize, ccMediaDate}) EXPECT_FALSE(h->isSectionHidden(c)) << c;
  // Visual positions are compared, since the user sees the two sizes side by side only if the
  // columns stand next to each other on screen.
  EXPECT_EQ(h->visualIndex(ccMediaSize), h->visualIndex(ccSize) + 1);
  EXPECT_EQ(f->ListView()->model()->headerData(ccMediaSize, Qt::Horizontal).toString(),
            "Size on Media");
  // Refers to the window's own lists, so the checks after each sort below read the new order.
  const TCompareLists& l = f->Lists();
  ASSERT_EQ(l.Count(clChanged), 1);
  EXPECT_EQ(l.CellText(clChanged, 0, ccSize, false), "1");
  // The catalog still has "c" with 1 byte, the medium has "cc" with 2.
  EXPECT_EQ(l.CellText(clChanged, 0, ccMediaSize, false), "2");
  EXPECT_FALSE(l.CellText(clChanged, 0, ccMediaDate, false).isEmpty());
  EXPECT_EQ(l.CellText(clNew, 0, ccMediaSize, false), "1");
  EXPECT_TRUE(l.CellText(clDeleted, 0, ccMediaSize, false).isEmpty());
  EXPECT_TRUE(l.CellText(clDeleted, 0, ccMediaDate, false).isEmpty());
  // Sorting by the medium's size carries those values with their rows.
  f->ShowList(clSame);
  f->SortByColumn(ccMediaSize);
  EXPECT_EQ(l.CellText(clSame, 0, ccName, false), "same.txt");
  EXPECT_EQ(l.CellText(clSame, 0, ccMediaSize, false), "1");
  // The second click puts big.txt first, and its 10 must come along; values left behind in their
  // rows would still show 1 here.
  f->SortByColumn(ccMediaSize);
  EXPECT_EQ(l.CellText(clSame, 0, ccName, false), "big.txt");
  EXPECT_EQ(l.CellText(clSame, 0, ccMediaSize, false), "10");
}

TEST_F(CompareForms, CommandsActOnCatalogRecordsOnly) {
  auto f = form(changedMedium());
  TItemHeader* located = nullptr;
  f->SetCommand("Locate", [&] { located = f->FocusedRecord(); });
  f->SetCommand("View", [] {});
  // "Locate" has a handler, but a new file has no catalog record to act on. "Properties" below
  // stays off for want of a handler; a command needs both.
  EXPECT_FALSE(f->CommandAction("Locate")->isEnabled());  // the new-files list
  EXPECT_FALSE(f->CommandAction("Properties")->isEnabled());  // not hooked in
  f->ShowList(clChanged);
  EXPECT_TRUE(f->CommandAction("Locate")->isEnabled());
  EXPECT_TRUE(f->CommandAction("View")->isEnabled());
  EXPECT_EQ(f->CommandAction("Locate")->shortcut(), QKeySequence("Ctrl+T"));
  // Ctrl+P means printing on this desktop; properties are on Alt+Enter.
  EXPECT_EQ(f->CommandAction("Properties")->shortcut(), QKeySequence("Alt+Return"));
  f->CommandAction("Locate")->trigger();
  // The handler asks for the focused record when it is triggered, so it gets the row of the list
  // shown then, not of the one shown when it was set.
  EXPECT_EQ(located, f->Lists().Record(clChanged, 0));
  f->ShowList(clDeleted);
  EXPECT_TRUE(f->CommandAction("Locate")->isEnabled());
  EXPECT_FALSE(f->CommandAction("View")->isEnabled());  // its file is gone
}

TEST_F(CompareForms, EnterFollowsTheDoubleClickSetting) {
  auto f = form(changedMedium());
  f->ShowList(clChanged);  // a file
  QStringList ran;
  // Each command only notes its name, so the list shows which one Enter ran and in what order.
  for (const char* name : {"Properties", "OpenExplorer", "Launch", "View", "EditDesc"})
    f->SetCommand(name, [&ran, name] { ran << name; });
  settings::TSettings& live = settings::Live();
  const int before = live.FileDoubleClickCombo;
  // Five presses leave three names: 1 runs "Properties", 3 "Launch" and 4 "View".
  for (const int setting : {0, 1, 3, 4, 5}) {
    live.FileDoubleClickCombo = setting;
    QTest::keyClick(f->ListView(), Qt::Key_Return);
  }
  // Put back before the check, so the setting is restored whether or not the check passes.
  live.FileDoubleClickCombo = before;
  EXPECT_EQ(ran, QStringList({"Properties", "Launch", "View"}));  // 0 and 5 do nothing here
}

TEST_F(CompareForms, ViewStylesKeepTheSelectionAndTypingSelects) {
  auto f = form(changedMedium());
  f->ShowList(clSame);  // big.txt, same.txt
  TItemHeader* same = f->Lists().Record(clSame, 1);
  // Row 1 is chosen, not the first row, so a view that fell back to its first line after a change
  // of style would be found out.
  f->ListView()->selectionModel()->setCurrentIndex(f->ListView()->model()->index(1, 0),
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  lists::forms::TItemViews* views = f->Views();
  for (const lists::forms::TViewStyleDef& def : lists::forms::ViewStyleDefs()) {
    auto* button = f->findChild<QAction*>(def.buttonName);
    ASSERT_NE(button, nullptr) << def.buttonName;
    button->trigger();
    // Only the report style has the details view; the other styles share the icon view. Selection
    // and focus therefore have to be carried from one widget to the other.
    EXPECT_EQ(views->currentWidget(), def.style == browse::vsReport
                                          ? static_cast<QWidget*>(views->Details())
                                          : static_cast<QWidget*>(views->Icons()));
    EXPECT_EQ(f->SelectedRecords(), std::vector<TItemHeader*>{same}) << def.buttonName;
    EXPECT_EQ(f->FocusedRecord(), same) << def.buttonName;
  }
  // From the last line typing wraps round to the first name that begins with the text.
  QTest::keyClicks(views->Current(), "B");
  EXPECT_EQ(f->FocusedRecord(), f->Lists().Record(clSame, 0));
  EXPECT_EQ(f->SelectedRows(), std::vector<int>{0});
}

TEST_F(CompareForms, ColumnLayoutAndToolbarPlaceOutliveTheWindow) {
  const TCompareResult result = changedMedium();
  lists::TColumnLayout layout = lists::DefaultLayout(lists::liCompare);
  layout.Swap(ccExt, ccSize);  // positions 1 and 2 hold them by default
  // Visible goes by position, like Order, so the place of the column has to be found before it can
  // be hidden.
  for (int p = 0; p < lists::kLayoutColumns; ++p)
    if (layout.Order[p] == ccFolder) layout.Visible[p] = 0;
  // Has to be in place before the window is made, which takes its columns from here.
  lists::ColumnLayouts()[lists::liCompare] = layout;
  {
    auto f = form(result);
    QHeaderView* h = f->ListView()->header();
    EXPECT_EQ(h->visualIndex(ccSize), 1);
    EXPECT_EQ(h->visualIndex(ccExt), 2);
    EXPECT_TRUE(h->isSectionHidden(ccFolder));
    EXPECT_TRUE(h->isSectionHidden(ccMediaName));  // one medium: hidden whatever the layout
    // The user drags "Description" to the front, shows "Folder" and docks the toolbar left.
    h->moveSection(h->visualIndex(ccDescription), 0);
    h->showSection(ccFolder);
    h->resizeSection(ccFolder, 60);
    // The toolbar sits in a main window inside the form, which is what allows it to be docked
    // elsewhere.
    auto* dock = qobject_cast<QMainWindow*>(f->Toolbar()->parentWidget());
    ASSERT_NE(dock, nullptr);
    dock->addToolBar(Qt::LeftToolBarArea, f->Toolbar());
  }
  // Read only after the block has ended: the window is destroyed there, and its layout must have
  // been saved by then.
  const lists::TColumnLayout saved = lists::ColumnLayouts()[lists::liCompare];
  EXPECT_EQ(saved.Order[0], ccDescription);
  // Name, Size, Ext became Description, Name, Size when the description was dragged to the front,
  // so Size moved from 1 to 2.
  EXPECT_EQ(saved.Order[2], ccSize);
  for (int p = 0; p < lists::kLayoutColumns; ++p) {
    if (saved.Order[p] == ccFolder || saved.Order[p] == ccMediaName) {
      // The window hid "Media Name" because of its mode, not because the user wished it, so the
      // saved layout must still show it. The plus turns the value into an int, which a failure
      // prints as a number.
      EXPECT_EQ(+saved.Visible[p], 1) << saved.Order[p];  // "Media Name" was not read back
    }
  }
  // A fresh object loaded from the store shows that the layout was written there and not just kept
  // in memory.
  lists::TColumnLayouts stored;
  stored.Load(settings::Live().Store());
  EXPECT_EQ(stored[lists::liCompare], saved);
  {
    auto f = form(result);
    EXPECT_EQ(f->ListView()->header()->visualIndex(ccDescription), 0);
    auto* dock = qobject_cast<QMainWindow*>(f->Toolbar()->parentWidget());
    EXPECT_EQ(dock->toolBarArea(f->Toolbar()), Qt::LeftToolBarArea);
    // The place of the toolbar is remembered too, so it goes back to the top before this window
    // closes.
    dock->addToolBar(Qt::TopToolBarArea, f->Toolbar());
  }
  lists::ColumnLayouts()[lists::liCompare] = lists::DefaultLayout(lists::liCompare);
}

TEST_F(CompareForms, CheckModeShowsMediaNamesAndThreeLists) {
  file("a.txt", "a");
  DBNode* disk = scanDisk();
  const QString other = tmp.path() + "/other";
  QDir().mkpath(other);
  testsupport::writeFile(other + "/a.txt", "a");
  TCheckOptions o;
  // The two copies of a.txt are written at different moments, so their dates are left out of the
  // check.
  o.sameDate = false;
  TCheckResult r = CheckFiles(other, {disk}, o, CheckRulesOf(other));
  TCompareForm f(TCompareLists(TCompareMode::cmCheckFiles, std::move(r)), CheckHeading(other),
                 QIcon(), icons);
  EXPECT_EQ(f.windowTitle(), "Compare Files To Catalog");
  EXPECT_EQ(f.ItemsCombo()->count(), 3);
  EXPECT_EQ(f.ItemsCombo()->itemText(1),
            "Files found to be the same as in selected catalog (1 file)");
  // The files found may lie on different disks, so here each row names its own, and the columns
  // for a single medium's size and date are hidden instead.
  EXPECT_FALSE(f.ListView()->isColumnHidden(ccMediaName));
  // No one medium: nothing to show in its columns.
  EXPECT_TRUE(f.ListView()->isColumnHidden(ccMediaSize));
  EXPECT_TRUE(f.ListView()->isColumnHidden(ccMediaDate));
  f.ShowList(kcFound);
  EXPECT_EQ(f.Lists().CellText(kcFound, 0, ccMediaName, false), "Medium");
}

TEST_F(CompareForms, CheckDialogScopeFolderAndOptions) {
  file("a.txt", "a");
  DBNode* disk = scanDisk();
  // A second catalog in the same tree, there to show that only the catalog of the given disk is
  // ticked at first.
  testsupport::CatalogBuilder second(tree, "Second");
  second.disk("Other");
  // The folder checked last, while it exists; else the home folder.
  EXPECT_EQ(forms::TCheckFilesForm(tree, disk, tmp.path() + "/gone").SourceDir()->text(),
            QDir::homePath());
  forms::TCheckFilesForm dialog(tree, disk, root);
  EXPECT_EQ(dialog.SourceDir()->text(), root);
  dialog.SourceDir()->setText(tmp.path() + "/gone");
  fakeUi.answerPath(QString());  // Cancel
  dialog.Browse();
  ASSERT_EQ(fakeUi.calls().back().what, "folder");
  EXPECT_EQ(fakeUi.calls().back().text, QDir::homePath());  // not the program's folder
  // Forgets the folder question, so the messages counted further down are those of Search() alone.
  fakeUi.clear();
  QTreeWidget* scope = dialog.CatalogTree();
  ASSERT_EQ(scope->topLevelItemCount(), 2);
  EXPECT_EQ(scope->topLevelItem(0)->checkState(0), Qt::Checked);
  EXPECT_EQ(scope->topLevelItem(1)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(dialog.ChosenDisks(), std::vector<DBNode*>{disk});
  EXPECT_TRUE(dialog.SearchBtn()->isEnabled());
  dialog.IncludeAll(false);
  // With no disk ticked there is nothing to check against, so the search cannot be started.
  EXPECT_FALSE(dialog.SearchBtn()->isEnabled());
  dialog.SourceDir()->setText(root);  // each change decides on its own
  EXPECT_TRUE(dialog.SearchBtn()->isEnabled());
  dialog.IncludeAll(true);
  EXPECT_EQ(dialog.ChosenDisks().size(), 2u);

  const TCheckOptions defaults = dialog.Options();
  EXPECT_TRUE(defaults.sameSize && defaults.sameDate && !defaults.sameAttr && defaults.subfolders);

  dialog.SourceDir()->setText(tmp.path() + "/missing");
  dialog.Search();
  ASSERT_EQ(fakeUi.messages().size(), 1u);
  EXPECT_EQ(fakeUi.messages()[0].caption, "Invalid folder");
  EXPECT_EQ(fakeUi.messages()[0].text, "Folder \"" + tmp.path() + "/missing/\" does not exist!");
  // Rejected is also the value a dialog has before it is finished, so this says that the missing
  // folder did not get the dialog accepted.
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  dialog.SourceDir()->setText(root);
  dialog.Search();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The folder is handed on with a closing slash although it was typed without one, as in the
  // message above.
  EXPECT_EQ(dialog.Folder(), root + '/');
}

}  // namespace
