/*
 * Runs the session's close functions and AskSaveAll against scripted answers, and checks the
 * result code, the questions asked and the catalogs left in the tree. Answers and save paths are
 * queued before the call that uses them, in the order in which the boxes come up. Within a test
 * the catalogs, the listener's counts and the queue carry over from step to step, so a step
 * depends on what the earlier ones closed. ui.clear() sits between steps so that the message
 * checks see the latest step alone.
 */
#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "model/ItemLists.h"

using namespace catalogio;
using namespace catalogiotest;
using testsupport::UiCall;

namespace {

const QString kCloseRefusal =
    "You can not close catalog(s) because search for files is in progress.\rPlease cancel the "
    "search or wait for search to finish.";

// busy is a balance, not a count: it is back at 0 only when every BeginBusy had its EndBusy.
// emptied grows and is never reset.
struct RecordingListener : TSessionListener {
  void BeginBusy() override { ++busy; }
  void EndBusy() override { --busy; }
  void ToolWindowsEnabled(bool on) override { toolWindows = on; }
  void NoCatalogsLeft() override { ++emptied; }
  int busy = 0, emptied = 0;
  bool toolWindows = true;
};

class CloseTest : public SessionTest {
 protected:
  CloseTest() { session.SetListener(&listener); }
  // New catalogs named `names`, each with unsaved changes.
  void AddModified(std::initializer_list<const char*> names) {
    // These catalogs have no file yet, so answering Yes to the save question leads on to the save
    // dialog and needs an answerPath() as well.
    for (const char* name : names)
      MarkCatalogModified(AddCatalogNode(tree, name, NewCatalogRec()), true);
  }
  // The caption must match exactly, so the "Confirm closing" box of Close All is not counted as a
  // save question.
  QStringList SaveQuestions() const {
    QStringList asked;
    for (const UiCall& c : ui.messages())
      if (c.caption == "Confirm") asked << c.text;
    return asked;
  }
  RecordingListener listener;
};

TEST_F(CloseTest, ResultTellsWhatHappened) {
  MakeCatalogFile(path("a.ctf"), "A");
  DBNode* a = Open(path("a.ctf"));
  AddModified({"B", "C"});
  ui.clear();
  EXPECT_EQ(session.CloseCatalog(a, true), crClosed);  // no changes, no question
  EXPECT_TRUE(ui.messages().empty());

  ui.answer(ui::mbNo);
  // Catalog A is gone, so the first root is now B. Answering No still closes it, but the result
  // differs from crClosed to show that changes were dropped.
  EXPECT_EQ(session.CloseCatalog(tree.roots()[0], true), crClosedUnsaved);
  ASSERT_EQ(ui.messages().size(), 1u);
  const UiCall q = ui.messages()[0];
  EXPECT_EQ(q.caption, "Confirm");
  EXPECT_EQ(q.text, "Save changes to catalog \"B\"?");
  EXPECT_EQ(q.buttons, ui::mbYes | ui::mbNo | ui::mbCancel);
  EXPECT_EQ(q.icon, ui::MsgIcon::Question);

  EXPECT_EQ(session.CloseCatalog(tree.roots()[0], false), crClosedUnsaved);  // never asks
  EXPECT_TRUE(tree.roots().empty());
  // Three catalogs were closed, yet the listener hears of it once, when the last root goes.
  EXPECT_EQ(listener.emptied, 1);
  EXPECT_EQ(listener.busy, 0);
  EXPECT_TRUE(listener.toolWindows);
  EXPECT_EQ(ui.status, "");
}

// A Yes whose save does not happen must not lose the catalog: it stays in the tree, still marked
// as modified, and the same node can be closed later.
TEST_F(CloseTest, YesThenCancelledSaveDialogKeepsTheCatalog) {
  AddModified({"Unsaved"});
  DBNode* cat = tree.roots()[0];
  ui.answer(ui::mbYes);
  ui.answerPath(QString());  // Cancel in the save dialog
  EXPECT_EQ(session.CloseCatalog(cat, true), crCancelled);
  ASSERT_EQ(tree.roots().size(), 1u);
  EXPECT_TRUE(AsCatalog(cat->Data)->Modified);
  EXPECT_EQ(ui.callsOf("save").size(), 1u);

  ui.clear();
  ui.answer(ui::mbYes);
  ui.answerPath(path("unsaved.ctf"));
  EXPECT_EQ(session.CloseCatalog(cat, true), crClosed);
  EXPECT_TRUE(tree.roots().empty());
  EXPECT_TRUE(QFile::exists(path("unsaved.ctf")));
}

// C3 is answered No and closes, C2 is answered Cancel and stops the run, and C1 is never asked
// about. The result is crCancelled although one catalog has already gone.
TEST_F(CloseTest, CloseAllGoesFromTheLastAndStopsAtCancel) {
  AddModified({"C1", "C2", "C3"});
  ui.answer(ui::mbOK);  // the confirmation
  ui.answer(ui::mbNo);
  ui.answer(ui::mbCancel);
  EXPECT_EQ(session.CloseAllCommand(), crCancelled);
  EXPECT_EQ(ui.messages()[0].caption, "Confirm closing");
  EXPECT_EQ(ui.messages()[0].text, "About to close all opened catalogs. Please confirm.");
  EXPECT_EQ(ui.messages()[0].buttons, ui::mbOK | ui::mbCancel);
  EXPECT_EQ(SaveQuestions(),
            QStringList({"Save changes to catalog \"C3\"?", "Save changes to catalog \"C2\"?"}));
  ASSERT_EQ(tree.roots().size(), 2u);
  EXPECT_EQ(tree.roots()[0]->Text, "C1");
  EXPECT_EQ(tree.roots()[1]->Text, "C2");
  EXPECT_EQ(ui.callsOf("status").front().caption, "Wait, closing all catalogs...");
  EXPECT_EQ(ui.status, "");

  // A failed save stops Close All as well, instead of asking again for ever.
  ui.clear();
  // CloseAllCatalogs shows no confirmation of its own, so this first answer goes to the save
  // question for C2, now the last root.
  ui.answer(ui::mbYes);
  ui.answerPath(QString());
  EXPECT_EQ(session.CloseAllCatalogs(true), crCancelled);
  EXPECT_EQ(tree.roots().size(), 2u);

  ui.clear();
  ui.answer(ui::mbCancel);  // the confirmation
  EXPECT_EQ(session.CloseAllCommand(), crCancelled);
  EXPECT_EQ(ui.messages().size(), 1u);

  // This state does not belong to the session, so it is put back right after the call; otherwise
  // it would reach into later tests.
  SetShuttingDown(true);
  EXPECT_EQ(session.CloseAllCatalogs(true), crClosedUnsaved);  // no questions at shutdown
  SetShuttingDown(false);
  EXPECT_TRUE(tree.roots().empty());
}

// AskSaveAll asks about modified catalogs only: "Clean" makes three roots, but there are at most
// two questions. Here crClosed means that nobody cancelled, not that something was closed.
TEST_F(CloseTest, AskSaveAllStopsAtCancelOrAFailedSave) {
  AddModified({"A", "B"});
  AddCatalogNode(tree, "Clean", NewCatalogRec());
  struct Case {
    std::vector<ui::MsgButton> answers;
    QStringList paths;
    int result;
    int questions;
  };
  // The cases share one tree, so each must leave the catalogs modified or the next would have
  // fewer questions to ask. Answering No does that, as does a cancelled save.
  const Case cases[] = {
      {{ui::mbNo, ui::mbNo}, {}, crClosed, 2},
      {{ui::mbCancel}, {}, crCancelled, 1},
      {{ui::mbYes}, {QString()}, crCancelled, 1},  // the save was cancelled
  };
  for (const Case& c : cases) {
    ui.clear();
    for (ui::MsgButton b : c.answers) ui.answer(b);
    for (const QString& p : c.paths) ui.answerPath(p);
    EXPECT_EQ(session.AskSaveAll(), c.result);
    EXPECT_EQ(SaveQuestions().size(), c.questions);
  }
  ui.clear();
  ui.answer(ui::mbYes);
  ui.answerPath(path("a.ctf"));
  ui.answer(ui::mbNo);
  EXPECT_EQ(session.AskSaveAll(), crClosed);
  EXPECT_FALSE(AsCatalog(tree.roots()[0]->Data)->Modified);
  EXPECT_EQ(tree.roots().size(), 3u);  // nothing is closed
}

TEST_F(CloseTest, CloseCommandWalksUpAndEverythingIsRefusedWhileSearching) {
  MakeCatalogFile(path("a.ctf"), "A");
  DBNode* a = Open(path("a.ctf"));
  DBNode* disk = a->child(0);
  session.SetSearchRunning(true);
  ui.clear();
  EXPECT_EQ(session.CloseCommand(disk, true), crCancelled);
  EXPECT_EQ(session.CloseCatalog(a, true), crCancelled);
  EXPECT_EQ(session.CloseAllCommand(), crCancelled);
  EXPECT_EQ(session.CloseAllCatalogs(false), crCancelled);
  // calls() holds every kind of UI call, so four in total means one refusal for each attempt, with
  // no confirmation, save question or status text besides. Even the call that never asks is
  // refused.
  ASSERT_EQ(ui.calls().size(), 4u);
  for (const UiCall& c : ui.messages()) {
    EXPECT_EQ(c.caption, "Can't close catalog");
    EXPECT_EQ(c.text, kCloseRefusal);
    EXPECT_EQ(c.icon, ui::MsgIcon::Information);
  }
  session.SetSearchRunning(false);
  // The search is over, so this refusal has another cause: with false the node itself must be a
  // catalog, while true lets the command climb from the disk to its catalog.
  EXPECT_EQ(session.CloseCommand(disk, false), crCancelled);  // a disk is no catalog
  EXPECT_EQ(tree.roots().size(), 1u);
  EXPECT_EQ(session.CloseCommand(disk, true), crClosed);
  EXPECT_TRUE(tree.roots().empty());
}

}  // namespace
