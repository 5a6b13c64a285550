// The file commands of the main window: when each is enabled, for the tree and the list.
#include "GuiFixture.h"

namespace guitest {
namespace {

// Checks which file commands are enabled for a catalog, a folder, files, archives and archive
// members. Each test step selects a tree node or focuses a list line, refreshes the commands and
// compares the names from Enabled with the expected ones. SetUp puts a zip and a cab side by side,
// since their commands differ.
class FileCommands : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    cat = OpenBuilt("Cat", [](testsupport::CatalogBuilder& b) {
      DBNode* d = b.disk("Disk");
      DBNode* f = b.folder(d, "Folder");
      b.file(f, "plain.txt", 10);
      DBNode* zip = b.archive(f, "pack.zip", 20);
      b.file(zip, "inside.txt", 5);
      DBNode* cab = b.archive(f, "data.cab", 20);
      b.file(cab, "cabbed.txt", 5);
    });
    folder = cat->child(0)->child(0);
  }
  // The enabled file commands, in menu order.
  QStringList Enabled() const {
    QStringList names;
    for (const char* n :
         {"MenuOpenExplorer", "MenuViewFile", "MenuLaunchFile", "MenuCopyTo", "MenuExtractTo"})
      if (form->Action(n)->isEnabled()) names << n;
    return names;
  }
  void FocusLine(const QString& name) {
    // A missing name gives row -1, which the assert reports before it can be used as an index.
    const int row = ListNames().indexOf(name);
    ASSERT_GE(row, 0) << name.toStdString();
    // The line becomes the target only with the list focused and the line current; the refresh
    // comes last to take in both.
    form->ListWidget()->setFocus();
    form->ListWidget()->setCurrentIndex(form->ListModel().index(row, 0));
    form->RefreshCommands();
  }
  DBNode* cat = nullptr;
  DBNode* folder = nullptr;
};

TEST_F(FileCommands, EnabledAsTheTargetAllows) {
  form->SelectNode(cat);
  form->TreeView()->setFocus();
  form->RefreshCommands();
  EXPECT_EQ(Enabled(), QStringList());  // a catalog

  form->SelectNode(folder);
  form->TreeView()->setFocus();
  form->RefreshCommands();
  EXPECT_EQ(Enabled(), QStringList({"MenuOpenExplorer", "MenuCopyTo"}));

  const struct {
    const char* line;
    QStringList enabled;
  } cases[] = {
      {"plain.txt", {"MenuOpenExplorer", "MenuViewFile", "MenuLaunchFile", "MenuCopyTo"}},
      {"pack.zip", {"MenuOpenExplorer", "MenuLaunchFile", "MenuCopyTo", "MenuExtractTo"}},
      {"data.cab", {"MenuOpenExplorer", "MenuLaunchFile", "MenuCopyTo"}},
  };
  for (const auto& c : cases) {
    FocusLine(c.line);
    EXPECT_EQ(Enabled(), c.enabled) << c.line;
  }
  // Inside the archives: members.
  form->SelectNode(Child(folder, "pack.zip"));
  FocusLine("inside.txt");
  EXPECT_EQ(Enabled(), QStringList({"MenuViewFile", "MenuLaunchFile", "MenuExtractTo"}));
  form->SelectNode(Child(folder, "data.cab"));
  FocusLine("cabbed.txt");
  EXPECT_EQ(Enabled(), QStringList());
}

}  // namespace
}  // namespace guitest
