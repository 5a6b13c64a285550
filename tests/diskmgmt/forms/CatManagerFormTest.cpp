// The catalog manager dialog offscreen: opening, enabling, captions, status line, the
// commands and dragging between the panes; and the main window's command that opens it.
#include <QAction>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>

#include "diskmgmt/forms/TCatManagerForm.h"
#include "browse/ListContents.h"
#include "diskmgmt/forms/TDragDropListBox.h"
#include "gui/GuiFixture.h"
#include "support/TreeNodes.h"

using diskmgmt::forms::TCatManagerForm;
using diskmgmt::forms::TDragDropListBox;

namespace {

// The texts in row order, so comparing them also checks the sorting of the pane.
QStringList Entries(const TDragDropListBox* list) {
  QStringList names;
  for (int row = 0; row < list->count(); ++row) names << list->item(row)->text();
  return names;
}

using testsupport::ChildTexts;

class CatManagerForm : public ::testing::Test {
 protected:
  // The form is a widget and a member of the fixture, so it is constructed before SetUp() runs.
  // The application object must exist by then, which is why it is made once for the suite.
  static void SetUpTestSuite() {
    // Another suite in the same program may already have created it, and Qt allows one application
    // object at a time.
    if (qApp) return;
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these must
    // outlast the function.
    static int argc = 1;
    static char name[] = "test_diskmgmt_forms";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  // The disks are added after the form was constructed, so the tests call Fill() before they look
  // at the panes.
  void SetUp() override {
    left.disk("A");
    left.disk("B");
    right.disk("C");
  }
  // An answer left in the queue means that a question the test expected was never asked.
  void TearDown() override { EXPECT_FALSE(ui.answersLeft()); }

  testsupport::FakeUi ui;
  // Declaration order matters: the builders and the form are given this tree, so it comes before
  // them and is destroyed after them.
  DBTree tree;
  testsupport::CatalogBuilder left{tree, "Left"};
  testsupport::CatalogBuilder right{tree, "Right"};
  TCatManagerForm form{tree};
};

TEST_F(CatManagerForm, OpensOnTheSelectedCatalogWithTheOtherOnTheRight) {
  // A disk node is passed here; the left pane opens on the catalog that holds it.
  form.Fill(right.catalog()->child(0));
  EXPECT_EQ(form.CatalogCombo1->currentText(), "Right");
  EXPECT_EQ(form.CatalogCombo2->currentText(), "Left");
  EXPECT_EQ(Entries(form.DiskList1), QStringList{"C"});
  EXPECT_EQ(form.DiskList1->currentRow(), 0);
  EXPECT_EQ(form.ActivePane(), 1);
  EXPECT_EQ(form.MoveBtn->text(), "Move >>");
  EXPECT_TRUE(form.MoveBtn->isEnabled());
  // Row 0 is current but not selected, and the status line counts selected disks, hence 0.
  EXPECT_EQ(form.StatusBar->text(), "Left pane: 1 disk, total capacity 3.81 GB (0 selected, 0 B)");

  // Without a node the catalogs appear in the order of the tree.
  form.Fill(nullptr);
  EXPECT_EQ(form.CatalogCombo1->currentText(), "Left");
  EXPECT_EQ(form.CatalogCombo2->currentText(), "Right");
  // The buttons act from the active pane towards the other, and their arrows turn round with it.
  form.SetActivePane(2);
  EXPECT_EQ(form.MoveBtn->text(), "<< Move");
  EXPECT_EQ(form.CopyBtn->text(), "<< Copy");
  EXPECT_TRUE(form.StatusBar->text().startsWith("Right pane: 1 disk,"));

  // Both sides on one catalog: nothing to move or copy to.
  form.CatalogCombo2->setCurrentIndex(0);
  // Qt emits activated() for a choice made by the user and not for setCurrentIndex(), so the test
  // has to send it itself.
  emit form.CatalogCombo2->activated(0);
  EXPECT_EQ(Entries(form.DiskList2), (QStringList{"A", "B"}));
  EXPECT_TRUE(form.DeleteBtn->isEnabled());
  EXPECT_FALSE(form.MoveBtn->isEnabled());
  EXPECT_FALSE(form.CopyBtn->isEnabled());
}

TEST_F(CatManagerForm, OneCatalogLeavesTheRightPaneAndTransfersOff) {
  // Done before Fill(), so the form never lists the catalog that goes away.
  DeleteItemNode(right.catalog());
  form.Fill(nullptr);
  EXPECT_EQ(form.CatalogCombo2->currentIndex(), -1);
  EXPECT_FALSE(form.CatalogCombo2->isEnabled());
  EXPECT_FALSE(form.DiskList2->isEnabled());
  EXPECT_TRUE(form.RenameBtn->isEnabled());
  EXPECT_FALSE(form.MoveBtn->isEnabled());
  EXPECT_FALSE(form.CopyBtn->isEnabled());
}

TEST_F(CatManagerForm, CopyMoveRenameAndDelete) {
  std::vector<DBNode*> changed;
  // Collects the catalogs reported as changed. A copy must name its target only, since the source
  // stays as it was.
  form.CatalogChanged = [&](DBNode* c) { changed.push_back(c); };
  form.Fill(nullptr);
  form.DiskList1->item(1)->setSelected(true);  // B
  form.CopyClick();
  EXPECT_EQ(ChildTexts(left.catalog()), (QStringList{"A", "B"}));
  EXPECT_EQ(Entries(form.DiskList2), (QStringList{"C", "B"}));
  EXPECT_EQ(changed, std::vector<DBNode*>{right.catalog()});

  // The panes were filled anew: the selection is gone.
  EXPECT_TRUE(form.DiskList1->SelectedDisks().empty());
  form.DiskList1->item(0)->setSelected(true);
  form.DiskList1->item(1)->setSelected(true);
  form.MoveClick();
  EXPECT_EQ(ChildTexts(left.catalog()), QStringList{});
  // A keeps its name, as Right had none. B meets the copy made a moment ago and becomes B (2).
  EXPECT_EQ(Entries(form.DiskList2), (QStringList{"C", "B", "A", "B (2)"}));
  EXPECT_TRUE(form.StatusBar->text().startsWith("Left pane: 0 disks"));
  EXPECT_FALSE(form.DeleteBtn->isEnabled());

  form.SetActivePane(2);
  // Row 3 is B (2), the disk that arrived last.
  form.DiskList2->item(3)->setSelected(true);
  // A name another disk has is refused and asked again, with what was typed.
  ui.answerText("A");
  // Both answers have to be queued now, because the second prompt opens within the same
  // RenameClick() call.
  ui.answerText("Renamed");
  form.RenameClick();
  ASSERT_EQ(ui.callsOf("prompt").size(), 2u);
  EXPECT_EQ(ui.callsOf("prompt")[0].caption, "Rename Disk");
  EXPECT_EQ(ui.callsOf("prompt")[0].text, "Rename disk \"B (2)\" to:");
  EXPECT_EQ(ui.callsOf("prompt")[0].proposal, "B (2)");
  // The second prompt proposes the refused text, not the old name, so the user can correct what
  // was typed.
  EXPECT_EQ(ui.callsOf("prompt")[1].proposal, "A");
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].text,
            "The catalog \"Right\" already holds a disk named \"A\". Please give the disk "
            "\"B (2)\" another name.");
  EXPECT_EQ(Entries(form.DiskList2), (QStringList{"C", "B", "A", "Renamed"}));
  // Refused again, then cancelled: the name stays.
  ui.answerText("C");
  // A null string stands for a cancelled prompt.
  ui.answerText(QString());
  form.RenameClick();
  EXPECT_EQ(Entries(form.DiskList2), (QStringList{"C", "B", "A", "Renamed"}));
  // Forgets the calls so far, so the message numbers below count from 0 again.
  ui.clear();

  // The question names the disk, or the disks, and their catalog.
  ui.answer(ui::mbCancel);
  // No row is selected anew here: the disk just renamed is the one the question names.
  form.DeleteClick();
  EXPECT_EQ(ChildTexts(right.catalog()).size(), 4);
  ui.answer(ui::mbOK);
  form.DeleteClick();
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[1].caption, "Delete");
  EXPECT_EQ(ui.messages()[1].text,
            "Please confirm deleting the disk \"Renamed\" with all its data from the catalog "
            "\"Right\".");
  EXPECT_EQ(ChildTexts(right.catalog()), (QStringList{"C", "B", "A"}));
  EXPECT_EQ(Entries(form.DiskList2), (QStringList{"C", "B", "A"}));
  // Rows 0 and 2 leave B between them unselected. The question must name just the two, in list
  // order, and B must remain.
  form.DiskList2->item(0)->setSelected(true);
  form.DiskList2->item(2)->setSelected(true);
  ui.answer(ui::mbOK);
  form.DeleteClick();
  EXPECT_EQ(ui.messages()[2].text,
            "Please confirm deleting 2 disks with all their data from the catalog \"Right\": "
            "\"C\", \"A\".");
  EXPECT_EQ(Entries(form.DiskList2), QStringList{"B"});
  EXPECT_EQ(form.StatusBar->text(), "Right pane: 1 disk, total capacity 3.81 GB (0 selected, 0 B)");
}

TEST_F(CatManagerForm, DroppingOnTheLeftListMovesTheRightSelection) {
  form.Fill(nullptr);
  form.DiskList2->item(0)->setSelected(true);  // C
  // What the right list puts on a drag of its entries.
  const QByteArray token = [&] {
    std::unique_ptr<QMimeData> m(form.DiskList2->model()->mimeData(
        {form.DiskList2->model()->index(0, 0)}));
    return m->data(TDragDropListBox::MimeType());
  }();
  ASSERT_FALSE(token.isEmpty());
  QMimeData mime;
  mime.setData(TDragDropListBox::MimeType(), token);
  // The list needs a laid-out viewport before its centre can serve as the drop point.
  form.show();
  const QPoint at = form.DiskList1->viewport()->rect().center();
  QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
  // Item views receive drag and drop events on their viewport, so the events are sent there. The
  // drag must be accepted on entering before a drop makes sense.
  QApplication::sendEvent(form.DiskList1->viewport(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
  QApplication::sendEvent(form.DiskList1->viewport(), &drop);
  // The right list's selection moves although the left pane is the active one: a drop goes by the
  // list the drag came from, not by the active pane.
  EXPECT_EQ(ChildTexts(left.catalog()), (QStringList{"A", "B", "C"}));
  EXPECT_EQ(ChildTexts(right.catalog()), QStringList{});
  EXPECT_EQ(Entries(form.DiskList1), (QStringList{"A", "B", "C"}));

  // A drop on the list it came from does nothing.
  QDropEvent back(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
  // The data still names the right list, which is now also the receiver, so the catalogs must stay
  // as they are.
  QApplication::sendEvent(form.DiskList2->viewport(), &back);
  EXPECT_EQ(ChildTexts(left.catalog()).size(), 3);
}

class CatManagerCommand : public guitest::MainWindowFixture {};

TEST_F(CatManagerCommand, EnabledWithACatalogAndRefusedWhileSearching) {
  QAction* command = form->findChild<QAction*>("MenuCatManager");
  ASSERT_NE(command, nullptr);
  EXPECT_FALSE(command->isEnabled());
  OpenBuilt("Shelf", [](testsupport::CatalogBuilder& b) { b.disk("CD"); });
  form->RefreshCommands();
  EXPECT_TRUE(command->isEnabled());

  // A running search refuses the command when it is triggered: a message appears and the dialog is
  // not even created.
  session.SetSearchRunning(true);
  command->trigger();
  session.SetSearchRunning(false);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].caption, "Can't Update Data");
  EXPECT_EQ(form->CatManagerForm(), nullptr);

  // Queued before the trigger so that it runs while the dialog is open; the click on Done then
  // closes it.
  QTimer::singleShot(0, form.get(), [this] {
    TCatManagerForm* manager = form->CatManagerForm();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(Entries(manager->DiskList1), QStringList{"CD"});
    manager->DoneBtn->click();
  });
  command->trigger();
  // The form is kept after closing and can still be reached through the main window.
  EXPECT_NE(form->CatManagerForm(), nullptr);
}

// The main window lists a disk's root while the manager moves, copies, renames, deletes
// or drags that disk: at every step the list holds exactly what the tree's current node
// holds now, and painting it reads no freed record.
class CatManagerAndMainList : public guitest::MainWindowFixture {
 protected:
  // First only receives disks. Second is expanded and its disk clicked, so the main list starts
  // with the three entries of the disk the tests then take away.
  void SetUp() override {
    guitest::MainWindowFixture::SetUp();
    first = OpenBuilt("First", [](testsupport::CatalogBuilder& b) {
      DBNode* d = b.disk("Backup");
      b.file(d, "notes.txt", 10, "kept");
    });
    second = OpenBuilt("Second", [](testsupport::CatalogBuilder& b) {
      DBNode* d = b.disk("CD");
      b.folder(d, "docs", "the manuals");
      b.file(d, "readme.txt", 100, "read me first");
      b.file(d, "setup.iso", 2000);
    });
    form->TreeView()->expand(IndexOf(second));
    ClickNode(Child(second, "CD"));
    // Sorted here because the check is about which entries are listed, not about the order the
    // list shows them in.
    QStringList names = ListNames();
    names.sort();
    EXPECT_EQ(names, (QStringList{"docs", "readme.txt", "setup.iso"}));
  }

  // The list against the tree, then a paint of the whole window.
  void ExpectListCurrent(const char* when) {
    SCOPED_TRACE(when);
    DBNode* selected = form->SelectedNode();
    EXPECT_EQ(form->ListedNode(), selected);
    std::vector<TItemHeader*> shown = form->ListModel().Records();
    std::vector<TItemHeader*> held = browse::ListedRecords(selected, settings.ShowPrevCheck);
    // Both sides hold pointers, and sorting them compares the contents regardless of order. A
    // record left over from before the change would differ even if its name were the same.
    std::sort(shown.begin(), shown.end());
    std::sort(held.begin(), held.end());
    EXPECT_EQ(shown, held);
    // The prefix stops at "item", so it fits one item as well as several: three records give
    // "Total: 3 item". With a selection the number is not checked.
    const QString totals = form->SelectedRecords().empty() ? "Total: %1 item" : "Selected: ";
    EXPECT_TRUE(form->StatusPanelText(2).startsWith(totals.arg(held.size())))
        << form->StatusPanelText(2).toStdString();
    // repaint() draws immediately, so the records are read here and not at some later time after
    // the test has gone on.
    form->repaint();
    form->ListWidget()->viewport()->repaint();
  }

  // Runs the manager from the main window's command with `step` done inside it.
  void InManager(const std::function<void(TCatManagerForm&)>& step) {
    // Runs inside the trigger below, while the manager is open. The list is checked there, right
    // after the step, and again once the dialog has closed.
    QTimer::singleShot(0, form.get(), [this, step] {
      TCatManagerForm* manager = form->CatManagerForm();
      ASSERT_NE(manager, nullptr);
      step(*manager);
      ExpectListCurrent("while the manager is open");
      // Without this click the dialog would stay open and the trigger below would not come back.
      manager->DoneBtn->click();
    });
    form->findChild<QAction*>("MenuCatManager")->trigger();
    ExpectListCurrent("after the manager closed");
  }

  DBNode* first = nullptr;
  DBNode* second = nullptr;
};

TEST_F(CatManagerAndMainList, MovingTheListedDiskAway) {
  InManager([](TCatManagerForm& m) {
    // The left pane shows Second, the catalog of the disk selected in the main window, so row 0 is
    // CD.
    m.DiskList1->item(0)->setSelected(true);
    m.MoveClick();
  });
  EXPECT_EQ(second->childCount(), 0);
  // Arrives under its own name, since First has no other CD.
  EXPECT_EQ(ChildTexts(first), (QStringList{"Backup", "CD"}));
}

TEST_F(CatManagerAndMainList, DraggingTheListedDiskAway) {
  InManager([](TCatManagerForm& m) {
    m.DiskList1->item(0)->setSelected(true);
    std::unique_ptr<QMimeData> mime(
        m.DiskList1->model()->mimeData({m.DiskList1->model()->index(0, 0)}));
    m.show();
    const QPoint at = m.DiskList2->viewport()->rect().center();
    // The same move as by button, but started from a drop event, so the main list must follow this
    // path as well.
    QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(m.DiskList2->viewport(), &enter);
    QDropEvent drop(at, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(m.DiskList2->viewport(), &drop);
  });
  EXPECT_EQ(second->childCount(), 0);
  EXPECT_EQ(ChildTexts(first), (QStringList{"Backup", "CD"}));
}

TEST_F(CatManagerAndMainList, DeletingTheListedDisk) {
  InManager([this](TCatManagerForm& m) {
    m.DiskList1->item(0)->setSelected(true);
    // Must be queued first, because DeleteClick() asks for confirmation before it returns.
    ui.answer(ui::mbOK);
    m.DeleteClick();
  });
  EXPECT_EQ(second->childCount(), 0);
}

TEST_F(CatManagerAndMainList, MovingAFolderOfTheListedDiskAwayWithIt) {
  // The main list now shows a folder inside the disk, whose node disappears from Second along with
  // the disk.
  ClickNode(Child(Child(second, "CD"), "docs"));
  // The folder is empty, so the entry leading up is all there is.
  EXPECT_EQ(ListNames(), QStringList{".."});
  InManager([](TCatManagerForm& m) {
    m.DiskList1->item(0)->setSelected(true);
    m.MoveClick();
  });
  // The folder went with its disk: its catalog is listed.
  EXPECT_EQ(form->SelectedNode(), second);
}

TEST_F(CatManagerAndMainList, CopyingAndRenamingShowAtOnce) {
  // Puts First on the left and lists its disks in the main window, so both the copy and the rename
  // change what is shown.
  ClickNode(first);
  InManager([this](TCatManagerForm& m) {
    ASSERT_EQ(m.CatalogCombo1->currentText(), "First");
    // The copy goes from right to left: CD from Second into the catalog now listed.
    m.SetActivePane(2);
    m.DiskList2->item(0)->setSelected(true);
    m.CopyClick();
    // Checked while the manager is still open; the main list must not wait for it to close.
    EXPECT_EQ(ListNames(), (QStringList{"Backup", "CD"}));
    m.SetActivePane(1);
    // Row 0 is Backup. The pane was filled again after the copy, so the row is selected only now.
    m.DiskList1->item(0)->setSelected(true);
    ui.answerText("Archive");
    m.RenameClick();
    EXPECT_EQ(ListNames(), (QStringList{"Archive", "CD"}));
  });
  // A copy leaves its source alone, so Second still has its disk.
  EXPECT_EQ(ChildTexts(second), QStringList{"CD"});
}

}  // namespace
