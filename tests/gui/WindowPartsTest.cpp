// The popups' items, description tips, the status bar and the Qt Ui services.
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

#include "GuiFixture.h"
#include "catalogfile/CatalogReader.h"
#include "mainwindow/TAboutForm.h"
#include "mainwindow/TDescriptionTips.h"
#include "mainwindow/TIconCache.h"
#include "reports/LineStream.h"
#include "uiservices/forms/TQtUi.h"
#include "uiservices/forms/TWaitForm.h"

namespace guitest {
namespace {

// Covers the parts around the tree and list: popups, commands, shortcuts, icons, status bar,
// description tips and the Qt message, prompt and wait windows. The fixture opens a small catalog
// of one disk with one folder holding two files of 10 bytes, one of them described, and the tests
// select its nodes and read the resulting actions and texts. Tests of the Qt services use a
// second, simpler fixture and a real TQtUi attached to the form. Their boxes run modal, so the
// reply is scheduled before the box is asked for.
class Parts : public MainWindowFixture {
 protected:
  // The base fixture has to be set up first, because OpenBuilt works on the session and window it
  // provides. The line break in the first description is CR LF on purpose; the tip test expects it
  // as one plain line feed.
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
  // Names come in menu order. Disabled items are included, so whether an item can be used has to
  // be checked separately.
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

// The Prepare calls set the items up for a target without showing the menu, so no modal popup has
// to be closed. A null target means no node at all and leaves only adding and opening a catalog.
TEST_F(Parts, TreePopupShowsTheItemsOfItsTarget) {
  form->PrepareTreePopup(cat);
  EXPECT_EQ(
      Visible(form->TreeViewPopup()),
      (QStringList{"TreeMenuRename", "TreeMenuNewDisk", "TreeMenuDescription", "TreeMenuEditGroups",
                   "TreeMenuAddCat", "TreeMenuOpenCat", "TreeMenuSaveCat", "TreeMenuCloseCat",
                   "TreeMenuCatManager", "TreeMenuProperties"}));
  // The item is shown for a catalog but disabled here, as nothing has been changed since it was
  // opened.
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
  // A catalog's list has no "Previous folder..." line, so row 0 is already the disk, and the popup
  // offers the disk's commands.
  form->ListWidget()->setCurrentIndex(form->ListModel().index(0, 0));
  form->PrepareListPopup();
  EXPECT_EQ(
      Visible(form->ListViewPopup()),
      (QStringList{"ListMenuSwitch", "ListMenuRename", "ListMenuUpdateDisk", "ListMenuDeleteDisk",
                   "ListMenuDescription", "ListMenuAddList", "ListMenuProperties"}));
  EXPECT_EQ(form->ListViewPopup()->defaultAction(), form->Action("ListMenuSwitch"));
  form->Action("ListMenuSwitch")->trigger();  // "Open" opens the disk
  EXPECT_EQ(form->SelectedNode(), disk);
}

TEST_F(Parts, CommandsFollowTheSelection) {
  form->SelectNode(cat);
  EXPECT_FALSE(form->Action("MenuBackLevel")->isEnabled());
  EXPECT_FALSE(form->Action("MenuSave")->isEnabled());
  EXPECT_TRUE(form->Action("MenuClose")->isEnabled());
  // The same sort command changes its meaning with the level: media type where disks are listed,
  // extension where files are.
  EXPECT_EQ(form->Action("MenuSort2")->text(), "Arrange by Media T&ype");
  EXPECT_FALSE(form->Action("MenuSort8")->isVisible());
  form->SelectNode(folder);
  EXPECT_TRUE(form->Action("MenuBackLevel")->isEnabled());
  EXPECT_EQ(form->Action("MenuSort2")->text(), "Arrange by &Extension");
  EXPECT_EQ(form->Action("ButtonSort2")->toolTip(), "Sort by Extension");
  EXPECT_TRUE(form->Action("MenuSort2")->isChecked());
  EXPECT_EQ(form->Action("MenuOpen")->toolTip(), "Open Catalog (Ctrl+O)");
  EXPECT_TRUE(form->Action("MenuSearch")->isEnabled());        // a catalog is open
  EXPECT_TRUE(form->Action("MenuDuplicates")->isEnabled());  // and no normal search runs
  // Changing a disk is enough to mark the catalog as modified, which enables Save and shows in the
  // first status panel.
  MarkDiskModified(disk, true);
  EXPECT_TRUE(form->Action("MenuSave")->isEnabled());
  EXPECT_EQ(form->StatusPanelText(0), "Modified");
  // Status panel 1 describes the focused line once the list has the focus.
  form->ListWidget()->setFocus();
  form->ListWidget()->setCurrentIndex(form->ListModel().index(0, 0));
  form->UpdateStatusBar();
  EXPECT_EQ(form->StatusPanelText(1), "Previous folder...");
  // Row 0, the "Previous folder..." line, is already selected as the current line. Row 2 adds a
  // file of 10 bytes, so two items count but only 10 B are summed.
  form->ListWidget()->selectionModel()->select(form->ListModel().index(2, 0),
                                               QItemSelectionModel::Select);
  EXPECT_EQ(form->StatusPanelText(2), "Selected: 2 items, 10 B");
}

TEST_F(Parts, CtrlF4ClosesTheSelectedCatalog) {
  form->SelectNode(folder);
  form->TreeView()->setFocus();
  // Sent to the tree and not to the window, so the shortcut has to work while a child widget holds
  // the keyboard.
  QTest::keyClick(form->TreeView(), Qt::Key_F4, Qt::ControlModifier);
  // The shortcut took the press and the catalog closed before the releases came: the
  // application still holds Ctrl as pressed, and every later test's clicks would extend
  // selections. A release without it lets go.
  QTest::keyRelease(form->TreeView(), Qt::Key_Control);
  EXPECT_TRUE(tree.roots().empty());
  EXPECT_EQ(form->Action("MenuClose")->shortcut(), QKeySequence("Ctrl+F4"));
}

TEST_F(Parts, EachKeyHasOneCommandAndCtrlPPrints) {
  // Collected from all actions below the form, so two commands claiming the same key show up under
  // one entry. Qt treats such a shortcut as ambiguous and triggers neither of them.
  std::map<QString, QStringList> owners;
  for (QAction* a : form->findChildren<QAction*>())
    for (const QKeySequence& k : a->shortcuts()) owners[k.toString()] << a->objectName();
  for (const auto& [key, actions] : owners)
    EXPECT_EQ(actions.size(), 1) << key.toStdString() << ": " << actions.join(", ").toStdString();
  const std::pair<const char*, const char*> expected[] = {
      {"Ctrl+P", "MenuReportGen"}, {"Ctrl+R", "MenuReportGen"}, {"Alt+Return", "MenuProperties"},
      {"F4", "MenuProperties"}};
  for (const auto& [key, action] : expected)
    EXPECT_EQ(owners[key], QStringList{action}) << key;
  // The tooltips name the keys.
  settings.ShowShortcutsCheck = true;
  settings.ApplySettings();
  EXPECT_EQ(form->Action("MenuProperties")->toolTip(), "Properties (Alt+Enter, F4)");
  EXPECT_EQ(form->Action("MenuReportGen")->toolTip(), "Print Report (Ctrl+R, Ctrl+P)");
}

TEST_F(Parts, HelpKeysAndAManualThatCannotBeOpened) {
  // One key a menu item: F1 the index, Shift+F1 "What Is This?".
  EXPECT_EQ(form->Action("MenuHelpIndex")->shortcuts(), QList<QKeySequence>{QKeySequence("F1")});
  EXPECT_EQ(form->Action("MenuWhatIsHelp")->shortcuts(),
            QList<QKeySequence>{QKeySequence("Shift+F1")});
  // Qt shows text after a tab in the shortcut column of a menu, so a tab here would display a key
  // that is not the action's real shortcut.
  EXPECT_FALSE(form->Action("MenuWhatIsHelp")->text().contains('\t'));
  // Without a browser (as offscreen) the user is told, not left waiting.
  form->Action("MenuHelpIndex")->trigger();
  // The message goes to the fixture's recording ui, so it can be read back and no box blocks the
  // test.
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].caption, "Help");
  EXPECT_TRUE(ui.messages()[0].text.startsWith("The manual could not be opened"));
}

TEST_F(Parts, EveryToolbarButtonHasAPictureOfItsOwnAndDisabledOnesLookIt) {
  std::vector<std::pair<QString, QImage>> pictures;
  for (QAction* a : form->MainToolbar()->actions()) {
    if (a->isSeparator()) continue;
    pictures.emplace_back(a->objectName(), a->icon().pixmap(24, 24).toImage());
    EXPECT_FALSE(pictures.back().second.isNull()) << a->objectName().toStdString();
    // Asked for in the disabled mode, the picture must differ from the normal one, otherwise the
    // user could not see that the button is off.
    const QImage disabled = a->icon().pixmap(24, 24, QIcon::Disabled).toImage();
    EXPECT_NE(disabled, pictures.back().second) << a->objectName().toStdString();
  }
  // Compares every pair once: j starts behind i, so no picture is compared with itself.
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j < pictures.size(); ++j)
      EXPECT_NE(pictures[i].second, pictures[j].second)
          << pictures[i].first.toStdString() << " looks like " << pictures[j].first.toStdString();
}

TEST_F(Parts, SymbolicLinksCarryTheLinkEmblem) {
  browse::TIconCache icons;
  TFileEntryRec* noted = EnsureFiles(folder)->Next;
  TFileEntryRec* plain = noted->Next;
  const int typeIcon = icons.RecordIcon(plain);
  // The record keeps the icon once found. Setting it back to -1 makes RecordIcon work it out again
  // with the changed attributes.
  plain->IconIndex = noted->IconIndex = -1;
  plain->Attributes |= kAttrSymLink;
  const int linkIcon = icons.RecordIcon(plain);
  EXPECT_NE(linkIcon, typeIcon);
  EXPECT_NE(icons.Icon(linkIcon).pixmap(16).toImage(), icons.Icon(typeIcon).pixmap(16).toImage());
  // One marked picture per type; the bit means something else on an archive member.
  noted->Attributes |= kAttrSymLink;
  // Both files have the same type, so the second link must get the index already made for the
  // first and not a new picture.
  EXPECT_EQ(icons.RecordIcon(noted), linkIcon);
  noted->IconIndex = -1;
  // With the archive flag set, the same attribute bit is no longer read as a link, and the plain
  // type icon comes back.
  noted->Kind |= ifArchive;
  EXPECT_EQ(icons.RecordIcon(noted), typeIcon);
}

TEST_F(Parts, TheWindowHasAMinimumAndItsPanesShareTheSpace) {
  EXPECT_GE(form->minimumWidth(), 480);
  EXPECT_GE(form->minimumHeight(), 320);
  form->resize(1200, 700);
  // A resize takes effect on the panes only once the layout events are handled, so the width is
  // read after that. From 1200 to 700 pixels the tree has to shrink as well.
  QApplication::processEvents();
  const int treeWide = form->TreeView()->width();
  form->resize(700, 700);
  QApplication::processEvents();
  EXPECT_LT(form->TreeView()->width(), treeWide);  // the tree gives some room too
  // The totals are never cut.
  const QString totals = form->StatusPanelText(2);
  auto* panel = form->statusBar()->findChild<QLabel*>("StatusPanel2");
  ASSERT_TRUE(panel);
  // Measured in the label's own font, so the check holds for whatever font the platform uses.
  EXPECT_GE(panel->width(), panel->fontMetrics().horizontalAdvance(totals));
}

TEST_F(Parts, DescriptionsShowAsTipsAfterTheirPause) {
  // The value counts tenths of a second. The later waits of 300 ms are three times this pause,
  // long enough for an unwanted tip to appear.
  settings.DescWaitBar = 1;  // 100 ms
  settings.ApplySettings();
  form->SelectNode(folder);
  QAbstractItemView* list = form->ListWidget();
  const int row = ListNames().indexOf("noted.txt");
  // visualRect gives viewport coordinates, which is why the mouse is moved over the viewport and
  // not over the list widget itself.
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
  // With the option off, resting on the very line that showed a tip before must bring up nothing.
  settings.DescAsTipsCheck = false;
  settings.ApplySettings();
  QTest::mouseMove(list->viewport(), over);
  QTest::qWait(300);
  EXPECT_FALSE(tips->Showing());
}

TEST_F(Parts, AboutBoxShowsTheVersionTheReportsPrint) {
  browse::TAboutForm about(form.get());
  QStringList texts;
  for (const QLabel* label : about.findChildren<QLabel*>()) texts << label->text();
  // "Ondrak 1.02" in the reports' header: one version, from one place.
  const QString version = reports::kReportProgramName.section(u' ', 1);
  ASSERT_FALSE(version.isEmpty());
  EXPECT_TRUE(texts.join(u' ').contains("Version " + version)) << texts.join(u' ').toStdString();
}

// Filters come as description and pattern pairs split by "|". A description that already contains
// its patterns is kept as it is; "Text" with "*.txt;*.asc" becomes "Text (*.txt *.asc)". In
// messages CR, CR LF and LF CR each count as a single line break.
TEST(QtUi, FiltersAndMessageLines) {
  EXPECT_EQ(ui::forms::QtFileFilter("Catalog Files (*.ctf)|*.ctf"), "Catalog Files (*.ctf)");
  EXPECT_EQ(ui::forms::QtFileFilter("Text|*.txt;*.asc|All files (*.*)|*.*"),
            "Text (*.txt *.asc);;All files (*.*)");
  EXPECT_EQ(ui::forms::MessageLines("a\rb\r\nc\n\rd"), "a\nb\nc\nd");
}

// Keeps these tests in a suite of their own, without the sample catalog that Parts opens.
class QtUiFixture : public MainWindowFixture {};

TEST_F(QtUiFixture, MessageBoxAnswersAndTheWaitWindowCancels) {
  ui::forms::TQtUi qt;
  qt.SetMainWindow(form.get());
  // Set before the box is opened, because MessageBox returns only after a button was clicked. The
  // handler runs in the box's own event loop.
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
  // The total is set before the first advance: one step of four moves the bar to 25 percent.
  qt.SetWaitTotal(4);
  qt.AdvanceWait(1);
  EXPECT_EQ(wait->Progress->value(), 25);
  // Cancelling calls the callback, sets the flag and changes the label, but the window stays up.
  // It goes only with CloseWait, so the running work can still come to its end.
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
  // The busy cursor is an override that has to be taken off again. A null override cursor shows
  // that none was left on the stack.
  qt.SetStatus({}, false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(QtUiFixture, SmallWindowsShowTheirWholeTitleAndSitOnTheMainWindow) {
  ui::forms::TQtUi qt;
  qt.SetMainWindow(form.get());
  QTimer::singleShot(0, [] {
    auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(prompt, nullptr);
    // The input dialog would otherwise size itself by its contents; the width must hold the title
    // plus 100 pixels.
    EXPECT_GE(prompt->width(), prompt->fontMetrics().horizontalAdvance("New Catalog") + 100);
    prompt->setTextValue("Shelf");
    prompt->accept();
  });
  // Serves as both the suggested text and the result: it goes in as "Catalog1" and holds "Shelf"
  // once the prompt was accepted.
  QString value = "Catalog1";
  EXPECT_TRUE(qt.Prompt("New Catalog", "Enter a name for the new catalog:", value));
  EXPECT_EQ(value, "Shelf");

  form->move(100, 80);
  form->Action("MenuTips")->trigger();
  QWidget* tips = form->findChild<QWidget*>("TipsForm");
  ASSERT_TRUE(tips);
  EXPECT_LE((tips->geometry().center() - form->frameGeometry().center()).manhattanLength(), 4);
  // Opened right after the prompt closed, it keeps the keyboard: Escape closes it, as it
  // closes every other small window, and does not go to the main window behind it.
  QPointer<QWidget> open(tips);
  ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == tips; }));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_TRUE(WaitFor([&] { return !open; }, 1000));
}

// A tool window's messages, questions and wait window sit on that window, so that showing
// them leaves the main window behind it; with the main window active they sit there.
TEST_F(QtUiFixture, BoxesAndTheWaitWindowSitOnTheActiveWindow) {
  ui::forms::TQtUi qt;
  qt.SetMainWindow(form.get());
  // Has the form as parent but the Window flag, so it is a separate top-level window that can be
  // active by itself.
  QWidget tool(form.get(), Qt::Window);
  tool.show();
  tool.activateWindow();
  ASSERT_TRUE(WaitFor([&tool] { return QApplication::activeWindow() == &tool; }));
  // Noted while the box is open, since the box is gone by the time MessageBox returns. `answer`
  // serves one box only and has to be called before each of them.
  QWidget* owner = nullptr;
  auto answer = [&owner] {
    QTimer::singleShot(0, [&owner] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      owner = box->parentWidget();
      box->button(QMessageBox::Ok)->click();
    });
  };
  answer();
  qt.MessageBox("No hits", "Sorry, no items were found to match your criteria.", ui::mbOK,
                ui::MsgIcon::Information);
  EXPECT_EQ(owner, &tool);
  // The next question, asked before the window manager gave the keyboard back, sits there
  // too.
  QApplication::setActiveWindow(nullptr);
  answer();
  qt.MessageBox("Invalid size field", "Would you like to disable this search criteria?", ui::mbOK,
                ui::MsgIcon::Error);
  EXPECT_EQ(owner, &tool);
  // The keyboard goes back to the window the box sat on.
  EXPECT_TRUE(WaitFor([&tool] { return QApplication::activeWindow() == &tool; }, 500));
  qt.ShowWait("Scanning for registered file types...", false, false, {});
  // The wait window follows the same rule as the boxes and returns the keyboard to the tool window
  // when it closes.
  EXPECT_EQ(qt.WaitForm()->parentWidget(), &tool);
  qt.CloseWait();
  EXPECT_TRUE(WaitFor([&tool] { return QApplication::activeWindow() == &tool; }, 500));

  // Once the main window is active again, it becomes the parent of the next box and wait window,
  // so the earlier choice of the tool window must not stick.
  form->activateWindow();
  ASSERT_TRUE(WaitFor([this] { return QApplication::activeWindow() == form.get(); }));
  answer();
  qt.MessageBox("Note", "Text", ui::mbOK, ui::MsgIcon::Information);
  EXPECT_EQ(owner, form.get());
  qt.ShowWait("Working, please wait...", false, false, {});
  EXPECT_EQ(qt.WaitForm()->parentWidget(), form.get());
  qt.CloseWait();
}

}  // namespace
}  // namespace guitest
