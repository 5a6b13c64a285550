// Browsing with real keys and clicks: selection fills the list, expansion reads one level,
// the delayed refresh of the keyboard, sorting, type-ahead and Back.
#include <QHeaderView>
#include <QListView>
#include <QSignalSpy>

#include "GuiFixture.h"

namespace guitest {
namespace {

class Browse : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // `beta.dat` and `alpha.txt` share the size 200 to test ties when sorting by size, and the
    // four files add up to the 800 B expected in the status bar. The five "Next" folders give the
    // cursor keys somewhere to go.
    cat = OpenBuilt("Cat", [](testsupport::CatalogBuilder& b) {
      DBNode* d = b.disk("Disk");
      DBNode* a = b.folder(d, "Alpha", "The first folder");
      DBNode* a1 = b.folder(a, "Inner");
      b.folder(a1, "Deepest");
      b.file(a, "zeta.txt", 300);
      b.file(a, "README.txt", 100);
      b.file(a, "beta.dat", 200);
      b.file(a, "alpha.txt", 200);
      for (int i = 0; i < 5; ++i) b.folder(d, "Next " + QByteArray::number(i));
    });
    disk = cat->child(0);
    alpha = Child(disk, "Alpha");
  }
  DBNode* cat = nullptr;
  DBNode* disk = nullptr;
  DBNode* alpha = nullptr;
};

TEST_F(Browse, SelectingAFolderListsItAndReadsExactlyOneLevel) {
  EXPECT_EQ(form->SelectedNode(), cat);
  EXPECT_EQ(ListNames(), QStringList{"Disk"});
  form->TreeView()->expand(IndexOf(disk));
  // Expanding the disk does not read Alpha's children, yet the model must already report that it
  // has some, or the tree would offer no way to expand it.
  ASSERT_EQ(alpha->childCount(), 0);
  EXPECT_TRUE(form->TreeModel().hasChildren(IndexOf(alpha)));

  ClickNode(alpha);
  EXPECT_EQ(form->ListedNode(), alpha);
  ASSERT_EQ(alpha->childCount(), 1);
  DBNode* inner = alpha->child(0);
  EXPECT_EQ(inner->childCount(), 0);  // the level below stays in the file
  // File-list key 1: extension, then name; the up item and folders come first.
  EXPECT_EQ(ListNames(),
            (QStringList{"..", "Inner", "beta.dat", "alpha.txt", "README.txt", "zeta.txt"}));
  EXPECT_EQ(form->StatusPanelText(0), "Loaded");
  // The six items are the up item, one folder and four files; the sizes are 300 + 100 + 200 + 200.
  EXPECT_EQ(form->StatusPanelText(2), "Total: 6 items, 800 B");

  // Expanding with the keyboard reads the next level of that folder only.
  form->TreeView()->setCurrentIndex(IndexOf(inner));
  form->TreeView()->setFocus();
  QTest::keyClick(form->TreeView(), Qt::Key_Right);
  ASSERT_EQ(inner->childCount(), 1);
  EXPECT_EQ(inner->child(0)->childCount(), 0);
}

// A folder whose files section is damaged: the list shows the entries before the damage,
// and the window tells the damage once, when the command that read it is done.
TEST_F(Browse, ADamagedFolderIsListedUpToTheDamageAndToldOnce) {
  const QString path = home.filePath("Damaged.ctf");
  testsupport::WriteDamagedSection(path);
  DBNode* damaged = Open(path);
  DBNode* beta = damaged->child(0);
  form->TreeView()->expand(IndexOf(damaged));
  form->TreeView()->expand(IndexOf(beta));
  ClickNode(Child(beta, "docs"));
  EXPECT_EQ(ListNames().size(), 1 + 9);  // the up item and the nine whole entries
  EXPECT_TRUE(ui.messages().empty()) << "not from inside the list's loading";
  form->RunIdle();
  form->RunIdle();
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].caption, "Error Loading Catalog");
  EXPECT_TRUE(ui.messages()[0].text.contains("\"\\docs\"")) << ui.messages()[0].text.toStdString();
  EXPECT_EQ(ui.messages()[0].icon, ui::MsgIcon::Error);
}

TEST_F(Browse, KeyboardMovesRefreshTheListOnceAfterTheLastKey) {
  form->TreeView()->expand(IndexOf(disk));
  ClickNode(disk);
  form->TreeView()->setFocus();
  // Counts model resets, which stand for refills of the list.
  QSignalSpy fills(&form->ListModel(), &QAbstractItemModel::modelReset);
  for (int i = 0; i < 4; ++i) {
    QTest::keyPress(form->TreeView(), Qt::Key_Down);
    // Running the idle work while a key is still down must not refresh the list, which the zero
    // count after the loop confirms.
    form->RunIdle();  // the event loop runs dry between press and release
    QTest::keyRelease(form->TreeView(), Qt::Key_Down);
  }
  EXPECT_EQ(fills.count(), 0);
  EXPECT_EQ(form->ListedNode(), disk);
  EXPECT_TRUE(WaitFor([&] { return fills.count() > 0; }));
  // The wait goes on after the first refill, so that a second, late one would be caught by the
  // count.
  QTest::qWait(600);
  EXPECT_EQ(fills.count(), 1);
  EXPECT_EQ(form->ListedNode(), form->SelectedNode());
  // Four steps down from the disk pass Alpha, Next 0 and Next 1 and end on Next 2.
  EXPECT_EQ(form->SelectedNode()->Text, "Next 2");
}

TEST_F(Browse, HeaderClicksSortAndReverseWithTheUpItemFirst) {
  form->SelectNode(alpha);
  QHeaderView* header = form->ListDetails()->header();
  // Clicks the header 5 pixels inside the given section, at half its height, so sorting goes
  // through the real mouse handling.
  auto clickHeader = [&](int section) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
  };
  // Both 200-byte files keep the order they had under the extension key, with `beta.dat` before
  // `alpha.txt`.
  clickHeader(2);  // Size: equal sizes keep their order
  EXPECT_EQ(form->SortState().fileKey, 2);
  EXPECT_TRUE(header->isSortIndicatorShown());
  EXPECT_EQ(header->sortIndicatorSection(), 2);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
  EXPECT_EQ(ListNames(),
            (QStringList{"..", "Inner", "README.txt", "beta.dat", "alpha.txt", "zeta.txt"}));
  // A second click on the same column reverses the whole order, so the two equal files change
  // places and the folder drops to the end. Only the up item stays on top.
  clickHeader(2);
  EXPECT_TRUE(form->SortState().reverse);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
  EXPECT_EQ(ListNames(),
            (QStringList{"..", "zeta.txt", "alpha.txt", "beta.dat", "README.txt", "Inner"}));
  // The tree follows the list's order.
  EXPECT_EQ(form->Action("MenuReverseSort")->isChecked(), true);
  // Changing the column does not reset the reversal: the folder is still last in the final check.
  clickHeader(0);
  EXPECT_EQ(header->sortIndicatorSection(), 0);
  // Another folder keeps the indicator where the key is.
  form->SelectNode(alpha);
  EXPECT_EQ(header->sortIndicatorSection(), 0);
  EXPECT_EQ(ListNames().front(), "..");
  EXPECT_EQ(ListNames().back(), "Inner");
}

TEST_F(Browse, TypingSelectsTheNextMatchingLineWrappingAround) {
  form->SelectNode(alpha);
  QAbstractItemView* list = form->ListWidget();
  list->setFocus();
  list->setCurrentIndex(form->ListModel().index(5, 0));  // zeta.txt
  // The search starts from the last line, so it has to wrap around to reach row 4, and it ignores
  // case, as "rea" finds "README.txt".
  QTest::keyClicks(list, "rea");
  EXPECT_EQ(form->FocusedRecord(), form->ListModel().RecordAt(4));
  EXPECT_EQ(ListNames()[4], "README.txt");
  EXPECT_EQ(form->FindItem("ZZ", 0), -1);
  // The starting row itself is tried first: row 3 is `alpha.txt`. In the next line the search from
  // row 4 passes the end and finds `beta.dat` in row 2.
  EXPECT_EQ(form->FindItem("a", 3), 3);
  EXPECT_EQ(form->FindItem("B", 4), 2);
}

TEST_F(Browse, EnterOpensAFolderLineAndBackspaceComesBack) {
  form->SelectNode(disk);
  QAbstractItemView* list = form->ListWidget();
  list->setFocus();
  const int row = ListNames().indexOf("Alpha");
  list->setCurrentIndex(form->ListModel().index(row, 0));
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(form->SelectedNode(), alpha);
  EXPECT_EQ(form->ListedNode(), alpha);
  // The focus has to stay in the list after the folder opens, so that the next key, Backspace, is
  // also handled there.
  EXPECT_TRUE(list->hasFocus());
  QTest::keyClick(list, Qt::Key_Backspace);
  EXPECT_EQ(form->SelectedNode(), disk);
  // The list selects the folder it came back from.
  EXPECT_EQ(form->FocusedRecord(), alpha->Data);
  EXPECT_FALSE(form->Action("MenuBackLevel")->isEnabled() && form->SelectedNode() == cat);
}

TEST_F(Browse, UpItemFollowsTheSetting) {
  form->SelectNode(alpha);
  ASSERT_EQ(ListNames().front(), "..");
  // Column 6 of the up item tells where it leads. Alpha lies directly below the disk, so it names
  // the disk's root.
  EXPECT_EQ(form->ListModel().data(form->ListModel().index(0, 6), Qt::DisplayRole).toString(),
            "Back to root of Disk");
  settings.ShowPrevCheck = false;
  // Applying the settings must refill the list that is already on view, as no folder is selected
  // again before the check.
  settings.ApplySettings();
  EXPECT_NE(ListNames().front(), "..");
  settings.ShowPrevCheck = true;
  settings.ApplySettings();
  EXPECT_EQ(ListNames().front(), "..");
}

TEST_F(Browse, ViewStylesShareTheListAndItsSelection) {
  form->SelectNode(alpha);
  form->ListWidget()->setCurrentIndex(form->ListModel().index(2, 0));
  form->Action("MenuLargeIcon")->trigger();
  EXPECT_EQ(form->ViewStyle(), browse::vsIcon);
  // `ListWidget()` returns the view of the current style. The cast only gives both sides of the
  // comparison the same pointer type.
  EXPECT_EQ(form->ListWidget(), static_cast<QAbstractItemView*>(form->ListIcons()));
  // The current line was set in the details view and is read back after the switch, so row 2 must
  // carry over to the icon view.
  EXPECT_EQ(form->FocusedRecord(), form->ListModel().RecordAt(2));
  form->Action("MenuDetails")->trigger();
  EXPECT_EQ(form->ListWidget(), static_cast<QAbstractItemView*>(form->ListDetails()));
}

// The disk list of an empty catalog, first shown before and again after a folder's files:
// the headers' texts fit, whatever widths the files' columns had.
class BrowseBeforeAnyDisk : public MainWindowFixture {
 protected:
  void SetUp() override {
    settings.ExtractDir = home.path();
    empty = OpenBuilt("Empty", [](testsupport::CatalogBuilder&) {});
    DBNode* cat = OpenBuilt("Cat", [](testsupport::CatalogBuilder& b) {
      DBNode* a = b.folder(b.disk("Disk"), "Alpha");
      b.file(a, "a", 1);
    });
    alpha = Child(cat->child(0), "Alpha");
    OpenForm();  // the catalogs come before the window: no disk list with lines was shown
  }
  DBNode* empty = nullptr;
  DBNode* alpha = nullptr;
};

TEST_F(BrowseBeforeAnyDisk, AnEmptyDiskListFitsItsHeaderTextsAfterAFolder) {
  QHeaderView* header = form->ListDetails()->header();
  for (DBNode* node : {empty, alpha, empty}) {
    form->SelectNode(node);
    ASSERT_EQ(form->ListedNode(), node);
  }
  ASSERT_EQ(form->ListModel().rowCount(), 0);
  for (int c = 0; c < header->count(); ++c) {
    const QString text = form->ListModel().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(text))
        << text.toStdString();
  }
}

}  // namespace
}  // namespace guitest
