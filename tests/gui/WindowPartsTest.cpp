// The popups' items, description tips, the status bar and the Qt Ui services.
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "GuiFixture.h"
#include "mainwindow/TDescriptionTips.h"
#include "uiservices/forms/TQtUi.h"
#include "uiservices/forms/TWaitForm.h"

namespace guitest {
namespace {

class Parts : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    cat = OpenBuilt("Cat", [](testsupport::CatalogBuilder& b) {
      DBNode* d = b.disk("Disk");
      DBNode* f = b.folder(d, "Folder", "About the folder");
      b.file(f, "noted.txt", 10, "First line\r\nSecond line");
      b.file(f, "plain.txt", 10);
    });
    disk = cat->child(0);
    folder = disk->child(0);
  }
  QStringList Visible(QMenu* menu) const {
    QStringList names;
    for (QAction* a : menu->actions())
      if (a->isVisible() && !a->isSeparator()) names << a->objectName();
    return names;
  }
  DBNode* cat = nullptr;
  DBNode* disk = nullptr;
  DBNode* folder = nullptr;
};

TEST_F(Parts, TreePopupShowsTheItemsOfItsTarget) {
  form->PrepareTreePopup(cat);
  EXPECT_EQ(
      Visible(form->TreeViewPopup()),
      (QStringList{"TreeMenuRename", "TreeMenuNewDisk", "TreeMenuDescription", "TreeMenuEditGroups",
                   "TreeMenuAddCat", "TreeMenuOpenCat", "TreeMenuSaveCat", "TreeMenuCloseCat",
                   "TreeMenuCatManager", "TreeMenuProperties"}));
  EXPECT_FALSE(form->Action("TreeMenuSaveCat")->isEnabled());
  form->PrepareTreePopup(disk);
  EXPECT_EQ(Visible(form->TreeViewPopup()),
            (QStringList{"TreeMenuRename", "TreeMenuUpdateDisk", "TreeMenuDeleteDisk",
                         "TreeMenuDescription", "TreeMenuOpenExplorer", "TreeMenuAddList",
                         "TreeMenuProperties"}));
  form->PrepareTreePopup(folder);
  EXPECT_TRUE(Visible(form->TreeViewPopup()).contains("TreeMenuSetCat"));
  EXPECT_FALSE(Visible(form->TreeViewPopup()).contains("TreeMenuRename"));
  form->PrepareTreePopup(nullptr);
  EXPECT_EQ(Visible(form->TreeViewPopup()), (QStringList{"TreeMenuAddCat", "TreeMenuOpenCat"}));
}

TEST_F(Parts, ListPopupFollowsTheFocusedLine) {
  form->SelectNode(cat);
  form->ListWidget()->setCurrentIndex(form->ListModel().index(0, 0));
  form->PrepareListPopup();
  EXPECT_EQ(
      Visible(form->ListViewPopup()),
      (QStringList{"ListMenuSwitch", "ListMenuRename", "ListMenuUpdateDisk", "ListMenuDeleteDisk",
                   "ListMenuDescription", "ListMenuAddList", "ListMenuProperties"}));
  EXPECT_EQ(form->ListViewPopup()->defaultAction(), form->Action("ListMenuSwitch"));
  form->Action("ListMenuSwitch")->trigger();  // "Move To..." opens the disk
  EXPECT_EQ(form->SelectedNode(), disk);
}

TEST_F(Parts, CommandsFollowTheSelection) {
  form->SelectNode(cat);
  EXPECT_FALSE(form->Action("MenuBackLevel")->isEnabled());
  EXPECT_FALSE(form->Action("MenuSave")->isEnabled());
  EXPECT_TRUE(form->Action("MenuClose")->isEnabled());
  EXPECT_EQ(form->Action("MenuSort2")->text(), "Arrange by &Media Type");
  EXPECT_FALSE(form->Action("MenuSort8")->isVisible());
  form->SelectNode(folder);
  EXPECT_TRUE(form->Action("MenuBackLevel")->isEnabled());
  EXPECT_EQ(form->Action("MenuSort2")->text(), "Arrange by &Extension");
  EXPECT_EQ(form->Action("ButtonSort2")->toolTip(), "Sort by Extension");
  EXPECT_TRUE(form->Action("MenuSort2")->isChecked());
  EXPECT_EQ(form->Action("MenuOpen")->toolTip(), "Open Catalog (Ctrl+O)");
  EXPECT_TRUE(form->Action("MenuSearch")->isEnabled());        // a catalog is open
  EXPECT_FALSE(form->Action("MenuDuplicates")->isEnabled());  // its window comes later
  MarkDiskModified(disk, true);
  EXPECT_TRUE(form->Action("MenuSave")->isEnabled());
  EXPECT_EQ(form->StatusPanelText(0), "Modified");
  // Status panel 1 describes the focused line once the list has the focus.
  form->ListWidget()->setFocus();
  form->ListWidget()->setCurrentIndex(form->ListModel().index(0, 0));
  form->UpdateStatusBar();
  EXPECT_EQ(form->StatusPanelText(1), "Previous folder...");
  form->ListWidget()->selectionModel()->select(form->ListModel().index(2, 0),
                                               QItemSelectionModel::Select);
  EXPECT_EQ(form->StatusPanelText(2), "Selected: 2 items, 10 B");
}

TEST_F(Parts, DescriptionsShowAsTipsAfterTheirPause) {
  settings.DescWaitBar = 1;  // 100 ms
  settings.ApplySettings();
  form->SelectNode(folder);
  QAbstractItemView* list = form->ListWidget();
  const int row = ListNames().indexOf("noted.txt");
  const QPoint over = list->visualRect(form->ListModel().index(row, 0)).center();
  QTest::mouseMove(list->viewport(), over);
  auto* tips = form->findChild<browse::TDescriptionTips*>();
  ASSERT_NE(tips, nullptr);
  ASSERT_TRUE(WaitFor([&] { return tips->Showing(); }, 2000));
  EXPECT_EQ(tips->Tip()->text(), "First line\nSecond line");
  // A line without a description shows none.
  QTest::mouseMove(
      list->viewport(),
      list->visualRect(form->ListModel().index(ListNames().indexOf("plain.txt"), 0)).center());
  QTest::qWait(300);
  EXPECT_FALSE(tips->Showing());
  settings.DescAsTipsCheck = false;
  settings.ApplySettings();
  QTest::mouseMove(list->viewport(), over);
  QTest::qWait(300);
  EXPECT_FALSE(tips->Showing());
}

TEST(QtUi, FiltersAndMessageLines) {
  EXPECT_EQ(ui::forms::QtFileFilter("Catalog Files (*.ctf)|*.ctf"), "Catalog Files (*.ctf)");
  EXPECT_EQ(ui::forms::QtFileFilter("Text|*.txt;*.asc|All files (*.*)|*.*"),
            "Text (*.txt *.asc);;All files (*.*)");
  EXPECT_EQ(ui::forms::MessageLines("a\rb\r\nc\n\rd"), "a\nb\nc\nd");
}

class QtUiFixture : public MainWindowFixture {};

TEST_F(QtUiFixture, MessageBoxAnswersAndTheWaitWindowCancels) {
  ui::forms::TQtUi qt;
  qt.SetMainWindow(form.get());
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "Confirm");
    EXPECT_EQ(box->text(), "Line one\nLine two");
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    box->button(QMessageBox::No)->click();
  });
  EXPECT_EQ(qt.MessageBox("Confirm", "Line one\rLine two", ui::mbYes | ui::mbNo | ui::mbCancel,
                          ui::MsgIcon::Question),
            ui::mbNo);

  bool cancelled = false;
  qt.ShowWait("Working, please wait...", true, true, [&] { cancelled = true; });
  ASSERT_TRUE(qt.WaitShowing());
  ui::forms::TWaitForm* wait = qt.WaitForm();
  qt.SetWaitTotal(4);
  qt.AdvanceWait(1);
  EXPECT_EQ(wait->Progress->value(), 25);
  QTest::mouseClick(wait->CancelBtn, Qt::LeftButton);
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(qt.WaitCancelled());
  EXPECT_EQ(wait->TextLabel->text(), "Canceled...");
  qt.CloseWait();
  EXPECT_FALSE(qt.WaitShowing());
  EXPECT_FALSE(wait->isVisible());

  qt.SetStatus("Loading files...", true);
  EXPECT_EQ(qt.StatusText(), "Loading files...");
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  qt.SetStatus({}, false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace guitest
