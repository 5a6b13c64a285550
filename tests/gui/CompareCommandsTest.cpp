// The main window's compare commands: their enabling, from start-up on.
#include "GuiFixture.h"

namespace {

// Checks MenuCompare and MenuCheckCat against the open catalogs and the selected node. A disk or a
// plain folder enables the compare command, a catalog or an archive disables it, and MenuCheckCat
// is expected enabled once a catalog is open. RefreshCommands runs before each state read after a
// change.
class CompareCommandsTest : public guitest::MainWindowFixture {};

TEST_F(CompareCommandsTest, EnabledForDisksAndPlainFoldersOnly) {
  EXPECT_FALSE(form->Action("MenuCompare")->isEnabled());
  EXPECT_FALSE(form->Action("MenuCheckCat")->isEnabled());
  DBNode* cat = OpenBuilt("Shelf", [](testsupport::CatalogBuilder& b) {
    DBNode* disk = b.disk("Alpha");
    DBNode* docs = b.folder(disk, "Docs");
    b.archive(disk, "pack.zip", 10);
    b.file(docs, "a.txt", 1);
  });
  form->RefreshCommands();
  EXPECT_TRUE(form->Action("MenuCheckCat")->isEnabled());
  struct Case {
    DBNode* node;
    bool enabled;
  };
  DBNode* disk = Child(cat, "Alpha");
  const Case cases[] = {{cat, false},
                        {disk, true},
                        {Child(disk, "Docs"), true},
                        {Child(disk, "pack.zip"), false}};
  for (const Case& c : cases) {
    form->SelectNode(c.node);
    form->TreeView()->setFocus();
    form->RefreshCommands();
    EXPECT_EQ(form->Action("MenuCompare")->isEnabled(), c.enabled) << c.node->Text.constData();
  }
  // Shelf is the only catalog, so closing it must bring both commands back to their disabled
  // start-up state.
  session.CloseCatalog(cat, false);
  form->RefreshCommands();
  EXPECT_FALSE(form->Action("MenuCompare")->isEnabled());
  EXPECT_FALSE(form->Action("MenuCheckCat")->isEnabled());
}

}  // namespace
