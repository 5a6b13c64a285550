/*
 * Checks that the automatic save follows its settings and waits for a quiet moment. No test waits
 * for the timer to fire: its interval and active state are read directly, and the tests call
 * MarkPending and IdleStep themselves. The scripted ui records what a save shows, so an empty call
 * list proves that a step did nothing.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "SessionFixture.h"
#include "catalogio/AutoSave.h"

using namespace catalogio;
using namespace catalogiotest;

namespace {

class AutoSaveTest : public SessionTest {
 protected:
  // Timers need the application object of the thread.
  static void SetUpTestSuite() {
    // Static, because QCoreApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "test_catalogio";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) static QCoreApplication app(argc, argv);
  }
  // The base fixture is complete before this member is built, so session and settings can be
  // passed here.
  TAutoSave autosave{session, settings};
};

TEST_F(AutoSaveTest, TimerFollowsTheSettings) {
  EXPECT_TRUE(autosave.Timer().isActive());
  EXPECT_EQ(autosave.Timer().interval(), 15 * 60000);
  // The setting counts minutes and the timer milliseconds: 2 gives 120000. The change reaches the
  // timer through ApplySettings.
  settings.AutoSaveEdit = 2;
  settings.ApplySettings();
  EXPECT_EQ(autosave.Timer().interval(), 2 * 60000);
  settings.AutoSaveCheck = false;
  settings.ApplySettings();
  EXPECT_FALSE(autosave.Timer().isActive());
}

TEST_F(AutoSaveTest, PendingSaveWaitsUntilNothingElseIsUnderWay) {
  MakeCatalogFile(path("a.ctf"), "A");
  MakeCatalogFile(path("b.ctf"), "B");
  DBNode* a = Open(path("a.ctf"));
  Open(path("b.ctf"));  // unchanged: not saved
  DBNode* fresh = AddCatalogNode(tree, "Fresh", NewCatalogRec());
  Modify(a);
  MarkCatalogModified(fresh, true);
  // Drops the calls recorded while opening, so the later check for no calls covers the idle steps
  // alone.
  ui.clear();

  EXPECT_FALSE(autosave.IdleStep());  // nothing pending
  autosave.MarkPending();
  // One obstacle is set at a time, so each refusal has a single cause. The request stays pending
  // throughout.
  session.SetSearchRunning(true);
  EXPECT_FALSE(autosave.IdleStep());
  session.SetSearchRunning(false);
  ui.modalShowing = true;
  EXPECT_FALSE(autosave.IdleStep());
  ui.modalShowing = false;
  ui.waitShowing = true;
  EXPECT_FALSE(autosave.IdleStep());
  ui.waitShowing = false;
  EXPECT_TRUE(ui.calls().empty());
  EXPECT_TRUE(autosave.Pending());

  ui.answerPath(path("fresh.ctf"));  // a catalog never saved shows the dialog
  EXPECT_TRUE(autosave.IdleStep());
  EXPECT_FALSE(autosave.Pending());
  EXPECT_EQ(ui.callsOf("status").front().caption, "Starting AutoSave...");
  EXPECT_EQ(ui.status, "");
  EXPECT_EQ(ui.callsOf("save").size(), 1u);
  EXPECT_EQ(ui.callsOf("wait").size(), 2u);  // a and fresh
  EXPECT_FALSE(AsCatalog(a->Data)->Modified);
  EXPECT_FALSE(AsCatalog(fresh->Data)->Modified);
  EXPECT_TRUE(QFile::exists(path("fresh.ctf")));
}

TEST_F(AutoSaveTest, SwitchedOffBeforeTheIdleMomentSavesNothing) {
  MarkCatalogModified(AddCatalogNode(tree, "Fresh", NewCatalogRec()), true);
  autosave.MarkPending();
  // ApplySettings is not called here, so IdleStep has to notice the setting itself, drop the
  // request and stop the timer.
  settings.AutoSaveCheck = false;
  EXPECT_FALSE(autosave.IdleStep());
  EXPECT_FALSE(autosave.Pending());
  EXPECT_FALSE(autosave.Timer().isActive());
  EXPECT_TRUE(ui.calls().empty());
}

}  // namespace
