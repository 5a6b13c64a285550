// Changing catalogs from the window: renaming, deleting disks, moving disks by dragging,
// dropped files, the save questions at close and the stored window record.
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include "GuiFixture.h"
#include "browse/MainWindowPos.h"
#include "support/TestSupport.h"
#include "support/TreeNodes.h"

namespace guitest {
namespace {

// Drives the main window with two open catalogs through key presses, drag and drop events and menu
// actions, then checks the node tree, the Modified flags, the list and the messages shown. The
// fixture opens First and Second, and the drag tests reuse both and add a helper that sends the
// drag events. A question is answered inside the event that raises it, so a test gives its answer
// before the key press or close, and reads the recorded messages afterwards. The last tests follow
// the stored window record, first through a closed and reopened window and then through its
// encoder and decoder alone.
class Edit : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    first = OpenBuilt("First", [](testsupport::CatalogBuilder& b) {
      DBNode* d = b.disk("Backup");
      DBNode* f = b.folder(d, "Photos");
      b.folder(f, "2020");
      b.file(f, "cat.jpg", 5000, "A cat");
      b.disk("Other");
    });
    // Second also has a disk named Backup, so moving First's Backup here meets a name already
    // taken, while Other can move under its own name.
    second = OpenBuilt("Second", [](testsupport::CatalogBuilder& b) { b.disk("Backup"); });
  }
  // F2 in the tree (or list), the new text typed over the old, Enter.
  void RenameWithKeys(QAbstractItemView* view, const QString& text) {
    // The caller must already have made the item current in this view; F2 edits the current item
    // of the view that has the focus.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // A failed ASSERT leaves only this helper, and the calling test carries on with its next line.
    ASSERT_NE(editor, nullptr);
    // Clearing the old text with its own key press lets an empty text mean an empty name; typing
    // nothing over a selection would leave the old name in place.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the editor hands its text over from the event loop
  }
  DBNode* first = nullptr;
  DBNode* second = nullptr;
};

TEST_F(Edit, RenamingADiskKeepsNamesUniqueAndAnEmptyNameChangesNothing) {
  DBNode* other = Child(first, "Other");
  form->TreeView()->expand(IndexOf(first));
  form->SelectNode(other);
  // A name another disk has is refused as the catalog manager refuses it, and the editor
  // comes back with the name typed, in the tree and in the list.
  const QString refusal =
      "The catalog \"First\" already holds a disk named \"Backup\". Please give the disk \"Other\" another name.";
  RenameWithKeys(form->TreeView(), "Backup");
  EXPECT_EQ(other->Text, "Other");
  // A refused name must leave no trace, so neither the text nor the disk's Modified flag may
  // change.
  EXPECT_FALSE(AsDisk(other->Data)->Modified);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].caption, "Rename Disk");
  EXPECT_EQ(ui.messages()[0].text, refusal);
  // The editor comes back only after the message has closed, so the test waits for a line edit to
  // take the focus.
  ASSERT_TRUE(guitest::WaitFor([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }));
  auto* again = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  EXPECT_EQ(again->text(), "Backup");
  EXPECT_EQ(form->TreeView()->currentIndex(), IndexOf(other));
  // Escape drops the reopened editor, so the same refusal can be tried from the list with no edit
  // still open.
  QTest::keyClick(again, Qt::Key_Escape);
  form->SelectNode(first);
  // The list has its own order, so the row is looked up by the disk's record and not taken from
  // its place in the tree.
  form->ListWidget()->setCurrentIndex(form->ListModel().index(form->ListModel().RowOf(other->Data), 0));
  RenameWithKeys(form->ListWidget(), "Backup");
  EXPECT_EQ(other->Text, "Other");
  ASSERT_EQ(ui.messages().size(), 2u);
  ASSERT_TRUE(guitest::WaitFor([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }));
  again = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  EXPECT_EQ(again->text(), "Backup");
  // The reopened editor is still live: a free name typed into it completes the rename without
  // another F2.
  again->setText("Spare");
  QTest::keyClick(again, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(other->Text, "Spare");
  EXPECT_TRUE(AsCatalog(first->Data)->Modified);
  EXPECT_TRUE(AsDisk(other->Data)->Modified);
  // The rename marks the disk and the catalog that holds it; the other open catalog stays
  // unmodified.
  EXPECT_FALSE(AsCatalog(second->Data)->Modified);
  form->SelectNode(other);
  RenameWithKeys(form->TreeView(), "");
  EXPECT_EQ(other->Text, "Spare");
  // The catalog's disks follow the disk-list key (media kind, then the order they had).
  EXPECT_EQ(form->StatusPanelText(0), "Modified");
  EXPECT_TRUE(form->Action("MenuSave")->isEnabled());
}

TEST_F(Edit, AnEditorLeftAsItOpenedChangesNothing) {
  // A click on the selected item opens the editor; leaving it unchanged is no rename,
  // for a disk and for a catalog, in the tree and in the list.
  DBNode* backup = Child(first, "Backup");
  // Cleared by hand, so that a flag found set below can only come from the editor.
  AsDisk(backup->Data)->Modified = false;
  form->TreeView()->expand(IndexOf(first));
  struct Case {
    DBNode* node;
    bool inList;
  } cases[] = {{backup, false}, {first, false}, {backup, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node->Text.toStdString() + (c.inList ? " in the list" : " in the tree"));
    QAbstractItemView* view = form->TreeView();
    if (c.inList) {
      form->SelectNode(first);
      view = form->ListWidget();
      view->setCurrentIndex(form->ListModel().index(form->ListModel().RowOf(c.node->Data), 0));
    } else {
      form->SelectNode(c.node);
    }
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // Return commits the untouched text, so the window has to notice that the name is the same;
    // Escape would never hand a name over.
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(AsCatalog(first->Data)->Modified);
    EXPECT_FALSE(AsDisk(backup->Data)->Modified);
  }
  EXPECT_EQ(form->StatusPanelText(0), "Loaded");
  EXPECT_FALSE(form->Action("MenuSave")->isEnabled());
  // Closing asks nothing (the fixture would fail on a question left unanswered).
  form->close();
  EXPECT_TRUE(ui.messages().empty());
  form.reset();
}

TEST_F(Edit, FoldersCannotBeRenamedAndCatalogsCan) {
  DBNode* backup = Child(first, "Backup");
  DBNode* photos = Child(backup, "Photos");
  form->SelectNode(photos);
  form->TreeView()->setFocus();
  QTest::keyClick(form->TreeView(), Qt::Key_F2);
  // No line edit with the focus means that F2 opened no editor on the folder.
  EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
  form->SelectNode(second);
  EXPECT_EQ(form->Action("MenuRenameItem")->text(), "&Rename Catalog");
  RenameWithKeys(form->TreeView(), "Renamed");
  EXPECT_EQ(second->Text, "Renamed");
  EXPECT_TRUE(AsCatalog(second->Data)->Modified);
  // In the list a catalog's disk lines are renamed in place.
  form->ListWidget()->setFocus();
  // Row 0 is a disk, since a catalog's list has no ".." line above it.
  form->ListWidget()->setCurrentIndex(form->ListModel().index(0, 0));
  // The tree still has the catalog selected, yet the action now names the disk: its caption
  // follows the view with the focus.
  EXPECT_EQ(form->Action("MenuRenameItem")->text(), "&Rename Disk");
  RenameWithKeys(form->ListWidget(), "Listed");
  EXPECT_EQ(second->child(0)->Text, "Listed");
}

TEST_F(Edit, DeletingADiskFromTheTreeAsksFirst) {
  DBNode* other = Child(first, "Other");
  form->SelectNode(other);
  form->TreeView()->setFocus();
  // Cancel must leave both disks; the second Delete asks afresh, which is why two messages are
  // expected below.
  ui.answer(ui::mbCancel);
  QTest::keyClick(form->TreeView(), Qt::Key_Delete);
  EXPECT_EQ(first->childCount(), 2);
  ui.answer(ui::mbOK);
  QTest::keyClick(form->TreeView(), Qt::Key_Delete);
  ASSERT_EQ(first->childCount(), 1);
  const auto messages = ui.messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].caption, "Delete disk");
  EXPECT_EQ(messages[1].text,
            "Please confirm removing all data for disk \"Other\" from the catalog.");
  EXPECT_EQ(messages[1].icon, ui::MsgIcon::Warning);
  EXPECT_TRUE(AsCatalog(first->Data)->Modified);
  // The deleted disk was the selected node, so the selection had to move, and the list must show
  // the node it moved to.
  EXPECT_EQ(form->ListedNode(), form->SelectedNode());
}

TEST_F(Edit, DeletingADiskLineKeepsTheCatalogSelected) {
  form->SelectNode(first);
  QAbstractItemView* list = form->ListWidget();
  list->setFocus();
  list->setCurrentIndex(form->ListModel().index(ListNames().indexOf("Other"), 0));
  ui.answer(ui::mbOK);
  QTest::keyClick(list, Qt::Key_Delete);
  EXPECT_EQ(ListNames(), QStringList{"Backup"});
  // Delete acted on the list's current line, not on the tree's selection, so the catalog stays
  // selected and listed.
  EXPECT_EQ(form->SelectedNode(), first);
  EXPECT_EQ(form->ListedNode(), first);
  EXPECT_EQ(first->childCount(), 1);
}

TEST_F(Edit, RefusesToRemoveADiskWhileSearching) {
  form->SelectNode(Child(first, "Other"));
  session.SetSearchRunning(true);
  form->TreeView()->setFocus();
  QTest::keyClick(form->TreeView(), Qt::Key_Delete);
  // Reset before the first ASSERT, which could otherwise leave the test with the search still
  // marked as running.
  session.SetSearchRunning(false);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].caption, "Can't remove disk");
  EXPECT_EQ(first->childCount(), 2);
}

TEST_F(Edit, DeleteOnACatalogClosesItAfterConfirmation) {
  form->SelectNode(second);
  form->TreeView()->setFocus();
  ui.answer(ui::mbOK);
  QTest::keyClick(form->TreeView(), Qt::Key_Delete);
  EXPECT_EQ(ui.messages()[0].caption, "Confirm closing");
  EXPECT_EQ(tree.roots().size(), 1u);
}

// Builds the drag events itself and sends them straight to the tree, so each step's acceptance can
// be checked without a real drag and its own event loop. The disks to move must be armed in the
// window beforehand, since the events carry only a token.
class Drag : public Edit {
 protected:
  // Sends a drag of this window's disks over the node and drops it there when accepted.
  bool DropOn(DBNode* target, bool drop = true) {
    QTreeView* t = form->TreeView();
    // Scrolling also expands the parents of the target. Without that a node under a collapsed
    // disk, such as Photos, would have an empty rectangle and the events would miss it.
    t->scrollTo(IndexOf(target));
    const QPoint at = t->visualRect(IndexOf(target)).center();
    QMimeData mime;
    // The data holds the window's own token and not the disks; a drag with another token is
    // refused on entering.
    mime.setData(TMainForm::DiskDragMimeType(), form->DragToken());
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(t->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(t->viewport(), &move);
    // With drop false the result is only whether the node would take the disks, and nothing is
    // moved.
    if (!move.isAccepted() || !drop) return move.isAccepted();
    QDropEvent dropEvent(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(t->viewport(), &dropEvent);
    return dropEvent.isAccepted();
  }
};

TEST_F(Drag, ADiskDroppedOnAnotherCatalogMovesWithEverythingBelowIt) {
  DBNode* backup = Child(first, "Backup");
  form->TreeView()->expand(IndexOf(first));
  form->SelectNode(backup);
  // Stands in for the mouse press that would normally choose the dragged disk.
  form->ArmTreeDrag(backup);
  EXPECT_FALSE(DropOn(first, false));                    // its own catalog
  EXPECT_FALSE(DropOn(Child(backup, "Photos"), false));  // a folder
  ASSERT_TRUE(DropOn(second));
  ASSERT_EQ(first->childCount(), 1);
  ASSERT_EQ(second->childCount(), 2);
  // The moved disk is taken from the selection, which follows it to its new catalog, and not from
  // the pointer held before the move.
  DBNode* moved = form->SelectedNode();
  EXPECT_EQ(moved->parent(), second);
  // Second already holds a Backup, so the incoming disk gets a number instead of being refused as
  // a rename would be.
  EXPECT_EQ(moved->Text, "Backup (2)");
  EXPECT_TRUE(AsCatalog(first->Data)->Modified);
  EXPECT_TRUE(AsCatalog(second->Data)->Modified);
  // Folders and files came along, read from the source's file before it let go.
  DBNode* photos = Child(moved, "Photos");
  ASSERT_NE(photos, nullptr);
  EXPECT_EQ(Child(photos, "2020")->parent(), photos);
  ASSERT_NE(+photos->Data->Next, nullptr);
  // Links inside the moved records must lead to the new place: the file to its folder's node, the
  // folder to the moved disk.
  EXPECT_EQ(+photos->Data->Next->Node, photos);
  EXPECT_EQ(AsFolder(photos->Data)->DiskNode, moved);
  EXPECT_EQ(ui.callsOf("wait").at(0).caption, "Moving disks to selected catalog...");

  // Saved and read back, the target holds the disk in full.
  EXPECT_TRUE(session.SaveCatalog(second, false));
  QStringList files{home.filePath("Second.ctf")};
  // Closing drops the nodes in memory, so what is checked next can only come from the saved file.
  // The second pointer must not be used from here on.
  session.CloseCatalog(second, false);
  session.OpenCatalogFiles(&files, catalogio::TOpenMode::Silent);
  DBNode* reread = Child(tree.roots().back(), "Backup (2)");
  ASSERT_NE(reread, nullptr);
  form->SelectNode(Child(reread, "Photos"));
  EXPECT_EQ(ListNames(), (QStringList{"..", "2020", "cat.jpg"}));
}

TEST_F(Drag, APressOnADiskThatIsNotSelectedStartsTheDragOfThatDisk) {
  // The press selects the disk; the move with the button down that starts the drag ends
  // over another node and selects nothing there (the offscreen drag ends at once).
  form->TreeView()->expand(IndexOf(first));
  // Another node is selected first, so the press itself has to select the disk.
  form->SelectNode(second);
  QTreeView* t = form->TreeView();
  QWidget* viewport = t->viewport();
  const QPoint from = t->visualRect(IndexOf(Child(first, "Other"))).center();
  QTest::mousePress(viewport, Qt::LeftButton, {}, from);
  EXPECT_EQ(form->SelectedNode(), Child(first, "Other"));
  QTest::mouseMove(viewport, t->visualRect(IndexOf(first)).center());
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, t->visualRect(IndexOf(first)).center());
  EXPECT_EQ(form->SelectedNode(), Child(first, "Other"));
}

TEST_F(Drag, EnteringOverANodeThatTakesNoDropKeepsTheDragGoing) {
  QTreeView* t = form->TreeView();
  form->TreeView()->expand(IndexOf(first));
  form->ArmTreeDrag(Child(first, "Other"));
  QMimeData mime;
  mime.setData(TMainForm::DiskDragMimeType(), form->DragToken());
  const QPoint own = t->visualRect(IndexOf(Child(first, "Other"))).center();
  QDragEnterEvent enter(own, Qt::MoveAction, &mime, Qt::LeftButton, {});
  QApplication::sendEvent(t->viewport(), &enter);
  // Qt sends no moves to a widget that ignored the enter event, so entering is accepted even over
  // the dragged disk itself, and each move then decides for its own node.
  EXPECT_TRUE(enter.isAccepted());
  QDragMoveEvent stay(own, Qt::MoveAction, &mime, Qt::LeftButton, {});
  QApplication::sendEvent(t->viewport(), &stay);
  EXPECT_FALSE(stay.isAccepted());
  // Another run's drag is no drag of these disks.
  QMimeData foreign;
  foreign.setData(TMainForm::DiskDragMimeType(), "another run");
  QDragEnterEvent strange(own, Qt::MoveAction, &foreign, Qt::LeftButton, {});
  QApplication::sendEvent(t->viewport(), &strange);
  EXPECT_FALSE(strange.isAccepted());
  EXPECT_TRUE(DropOn(second));
  EXPECT_EQ(testsupport::ChildTexts(second), (QStringList{"Backup", "Other"}));
}

TEST_F(Drag, DiskLinesOfAListedCatalogMoveTogether) {
  form->SelectNode(first);
  form->ListWidget()->selectAll();
  // The press falls on a line that is already selected and must take the whole selection along.
  // The release does not undo that: both disks move below, giving 2 + 1 = 3 in Second.
  QTest::mousePress(form->ListWidget()->viewport(), Qt::LeftButton, {},
                    form->ListWidget()->visualRect(form->ListModel().index(0, 0)).center());
  QTest::mouseRelease(form->ListWidget()->viewport(), Qt::LeftButton, {},
                      form->ListWidget()->visualRect(form->ListModel().index(0, 0)).center());
  form->TreeView()->expand(IndexOf(second));
  ASSERT_TRUE(form->CanDropOn(second, true));
  form->DropDisks(second, true);
  EXPECT_EQ(first->childCount(), 0);
  EXPECT_EQ(second->childCount(), 3);
  // Unlike a disk dragged from the tree, lines dragged from the list leave the source catalog
  // selected, here with an empty list.
  EXPECT_EQ(form->SelectedNode(), first);
  EXPECT_TRUE(ListNames().isEmpty());
}

TEST_F(Edit, DroppedFilesOpenCatalogsOrSayWhyNot) {
  const QString text = home.filePath("notes.txt");
  testsupport::writeFile(text, "hello");
  auto dropUrls = [&](const QStringList& paths) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    mime.setUrls(urls);
    // These events go to the window itself, not to the tree's viewport as the disk drags do.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(form.get(), &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(form.get(), &drop);
  };
  dropUrls({text});
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].caption, "Invalid file");
  EXPECT_EQ(ui.messages()[0].text,
            "Sorry, the file you dropped does not seem to be a catalog file.");
  dropUrls({text, text});
  // The messages add up over the drops, so this one is at index 1. Its wording differs because
  // more than one file was dropped.
  EXPECT_EQ(ui.messages()[1].text,
            "Sorry, none of files you just dropped is a valid catalog file.");

  // Second is closed so that dropping its file has something to open, and the recorded messages
  // are cleared to start the count again.
  session.CloseCatalog(second, false);
  ui.clear();
  dropUrls({text, home.filePath("Second.ctf")});
  // One valid catalog among the files is enough: the text file beside it is passed over without a
  // message.
  EXPECT_TRUE(ui.messages().empty());
  ASSERT_EQ(tree.roots().size(), 2u);
  EXPECT_EQ(tree.roots().back()->Text, "Second");
}

TEST_F(Edit, ClosingAsksToSaveEachModifiedCatalog) {
  // Only Second is modified, so closing asks one question. Cancel must stop the whole close and
  // leave both catalogs open.
  MarkCatalogModified(second, true);
  ui.answer(ui::mbCancel);
  form->close();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(tree.roots().size(), 2u);
  const auto question = ui.messages().back();
  EXPECT_EQ(question.caption, "Confirm");
  EXPECT_EQ(question.text, "Save changes to catalog \"Second\"?");
  EXPECT_EQ(question.buttons, unsigned(ui::mbYes | ui::mbNo | ui::mbCancel));
  // No closes without saving, and the window goes along with every catalog.
  ui.answer(ui::mbNo);
  form->close();
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(tree.roots().empty());
}

TEST_F(Edit, WindowRecordRoundTripAndAShortValueIsIgnored) {
  form->setGeometry(40, 50, 700, 500);
  form->Action("MenuList")->trigger();
  form->SelectNode(first);
  // With a catalog selected the list shows disks, so the key is stored as the disk key.
  form->SetSortKey(3);
  CloseWithoutQuestions();
  const std::optional<QByteArray> stored = store.ReadBinary({}, "WindowPos");
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->size(), 30);
  EXPECT_EQ(stored->at(28), 2);
  // The sort byte holds the disk key in its low three bits and the second key in the next three: 3
  // + 8 = 11. The top bit is clear.
  EXPECT_EQ(uint8_t(stored->at(29)), 3 | (1 << 3));

  OpenForm();
  EXPECT_EQ(form->ViewStyle(), browse::vsList);
  EXPECT_EQ(form->SortState().diskKey, 3);
  EXPECT_EQ(form->geometry(), QRect(40, 50, 700, 500));
  CloseWithoutQuestions();

  // The first 29 bytes still include the view style at byte 28, yet the record counts only as a
  // whole: without its last byte both style and sort return to their defaults.
  store.WriteBinary({}, "WindowPos", stored->left(29));
  OpenForm();
  EXPECT_EQ(form->ViewStyle(), browse::vsReport);
  EXPECT_EQ(form->SortState(), browse::TListSortState());
}

TEST(MainWindowPos, EncodingAndTheSortByte) {
  browse::TMainWindowPos pos;
  pos.bounds = {-4, -4, 1032, 776, 250};
  pos.viewStyle = browse::vsSmallIcon;
  // 7 is the largest key that fits three bits. Here the byte is 6 + 56 + 128 = 190, with the flag
  // in the top bit, so a key spilling into its neighbour would show.
  pos.sort = {6, 7, true};
  const QByteArray bytes = browse::EncodeMainWindowPos(pos);
  ASSERT_EQ(bytes.size(), 30);
  EXPECT_EQ(bytes.mid(20, 8), QByteArray(8, '\0'));
  EXPECT_EQ(uint8_t(bytes[29]), 6 | (7 << 3) | 0x80);
  EXPECT_EQ(browse::DecodeMainWindowPos(bytes), pos);
  EXPECT_FALSE(browse::DecodeMainWindowPos(bytes.left(29)));
  // A window that filled a 1024 x 768 screen is stored at the screen's size.
  const settings::TWindowPos screen = settings::UnmaximizedPos(pos.bounds, 1032, 776);
  EXPECT_EQ(screen, (settings::TWindowPos{0, 0, 1024, 768, 250}));
}

}  // namespace
}  // namespace guitest
