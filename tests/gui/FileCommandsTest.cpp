// The file commands of the main window: when each is enabled, for the tree and the list.
#include <QAction>
#include <map>

#include "GuiFixture.h"

namespace guitest {
namespace {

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
    const int row = ListNames().indexOf(name);
    ASSERT_GE(row, 0) << name.toStdString();
    form->ListWidget()->setFocus();
    form->ListWidget()->setCurrentIndex(form->ListModel().index(row, 0));
    form->RefreshCommands();
  }
  // Every command of the window by name, with whether it is enabled.
  std::map<QString, bool> States() const {
    std::map<QString, bool> states;
    for (QAction* a : form->findChildren<QAction*>())
      if (!a->objectName().isEmpty()) states[a->objectName()] = a->isEnabled();
    return states;
  }
  QRect LineRect(const QString& name) const {
    const int row = ListNames().indexOf(name);
    EXPECT_GE(row, 0) << name.toStdString();
    return form->ListDetails()->visualRect(form->ListModel().index(row, 0));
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

// The commands follow the user's clicks in the list as they happen: what a click selects
// is what they act on, with no other event needed to bring them up to date.
TEST_F(FileCommands, FollowClicksInTheList) {
  form->SetViewStyle(browse::vsReport);
  form->SelectNode(folder);
  ClickNode(folder);
  QWidget* lines = form->ListDetails()->viewport();
  const struct {
    const char* line;
    Qt::KeyboardModifiers keys;
    QStringList enabled;
  } clicks[] = {
      {"plain.txt", {}, {"MenuOpenExplorer", "MenuViewFile", "MenuLaunchFile", "MenuCopyTo"}},
      {"pack.zip", Qt::ControlModifier,  // both selected, the archive focused
       {"MenuOpenExplorer", "MenuLaunchFile", "MenuCopyTo", "MenuExtractTo"}},
      {"pack.zip", Qt::ControlModifier,  // the archive unselected, still focused
       {"MenuOpenExplorer", "MenuLaunchFile", "MenuCopyTo"}},
      {"plain.txt", Qt::ControlModifier,  // nothing selected: the focused line
       {"MenuOpenExplorer", "MenuViewFile", "MenuLaunchFile", "MenuCopyTo"}},
      {"data.cab", {}, {"MenuOpenExplorer", "MenuLaunchFile", "MenuCopyTo"}},
      {"pack.zip", Qt::ShiftModifier,
       {"MenuOpenExplorer", "MenuLaunchFile", "MenuCopyTo", "MenuExtractTo"}},
  };
  for (const auto& c : clicks) {
    QTest::mouseClick(lines, Qt::LeftButton, c.keys, LineRect(c.line).center());
    EXPECT_EQ(Enabled(), c.enabled) << c.line << " " << c.keys;
    // Every other command is as up to date as a full refresh would make it.
    const std::map<QString, bool> shown = States();
    form->RefreshCommands();
    QStringList stale;
    for (const auto& [name, enabled] : States())
      if (shown.at(name) != enabled) stale << name;
    EXPECT_EQ(stale, QStringList()) << c.line << " " << c.keys;
  }
  // A click with Shift leaves the application holding Shift as pressed: let go of it.
  QTest::keyRelease(lines, Qt::Key_Shift);
}

}  // namespace
}  // namespace guitest
