// The window with a catalog open while another program (ondrak-cli) saves its file: an
// unchanged catalog is read again with its expanded folders and the selection kept, a
// changed one gets the notice bar, and neither side's change goes without a question.
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "GuiFixture.h"
#include "catalogfile/CatalogReader.h"
#include "lists/forms/TUserListForm.h"
#include "mainwindow/TCatalogNotice.h"
#include "support/TestSupport.h"

namespace {

class CatalogChanges : public guitest::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    OpenBuilt("Shelf", [](testsupport::CatalogBuilder& b) {
      DBNode* disk = b.disk("Disk 1");
      DBNode* docs = b.folder(disk, "Docs");
      b.file(docs, "a.txt", 10);
      b.file(b.folder(docs, "Old"), "b.txt", 20);
      b.folder(disk, "Music");
    });
    file = home.filePath("Shelf.ctf");
  }
  DBNode* Catalog() const { return tree.roots().front(); }
  DBNode* Docs() const { return Child(Catalog()->child(0), "Docs"); }
  TCatalogNotice* Notice() const { return form->CatalogNotice(); }
  // Another program describes a file of the catalog, and the window hears of it.
  void DescribeByAnother(const QString& path, const QString& text) {
    const testsupport::CliResult r =
        testsupport::runCli({"describe", file, "Disk 1", path, text}, home.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  }
  QByteArray DescriptionOf(DBNode* holder, const QByteArray& name) const {
    EnsureFiles(holder);
    for (TFileEntryRec* e = holder->Data->Next; e; e = e->Next)
      if (e->name() == name) return PText(e->Description).toByteArray();
    return "(none)";
  }
  // A change of the user's own: the disk renamed.
  void RenameDisk() {
    form->RenameNode(Catalog()->child(0), "Mine", form->TreeView());
    ASSERT_TRUE(AsCatalog(Catalog()->Data)->Modified);
  }
  QString file;
};

TEST_F(CatalogChanges, AnUnchangedCatalogIsReadAgainKeepingExpandedFoldersAndSelection) {
  QTreeView* view = form->TreeView();
  view->expand(IndexOf(Catalog()->child(0)));
  view->expand(IndexOf(Docs()));
  form->SelectNode(Docs());
  form->ListWidget()->selectAll();
  form->ButtonAddListClick(TItemSource::List);  // Old and a.txt
  form->SelectNode(Child(Docs(), "Old"));
  const DBNode* before = Catalog();
  DescribeByAnother("\\Docs\\a.txt", "from the script");
  ASSERT_TRUE(guitest::WaitFor([&] { return Notice()->isVisible(); }));
  EXPECT_EQ(Notice()->Text->text(), file + " was changed by another program. It was reloaded.");
  EXPECT_FALSE(Notice()->Asking());
  ASSERT_NE(Catalog(), before);
  EXPECT_FALSE(AsCatalog(Catalog()->Data)->Modified);
  EXPECT_EQ(DescriptionOf(Docs(), "a.txt"), "from the script");
  EXPECT_TRUE(view->isExpanded(IndexOf(Catalog()->child(0))));
  EXPECT_TRUE(view->isExpanded(IndexOf(Docs())));
  EXPECT_FALSE(view->isExpanded(IndexOf(Child(Catalog()->child(0), "Music"))));
  ASSERT_TRUE(form->SelectedNode());
  EXPECT_EQ(form->SelectedNode(), Child(Docs(), "Old"));
  EXPECT_EQ(form->ListedNode(), form->SelectedNode());
  EXPECT_EQ(ListNames().back(), "b.txt");
  // The user list holds the same items, from the new reading.
  const std::vector<TItemHeader*>& listed = form->UserListForm()->State().list.items();
  ASSERT_EQ(listed.size(), 2u);
  for (TItemHeader* rec : listed) EXPECT_EQ(rec->Node->rootNode(), Catalog());
  QTest::mouseClick(Notice()->CloseBtn, Qt::LeftButton);
  EXPECT_FALSE(Notice()->isVisible());
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(CatalogChanges, KeepMineKeepsTheChangeAndTheSaveStillAsks) {
  RenameDisk();
  DescribeByAnother("\\Docs\\a.txt", "from the script");
  ASSERT_TRUE(guitest::WaitFor([&] { return Notice()->Asking(); }));
  EXPECT_EQ(Notice()->Text->text(), file + " was changed by another program.");
  EXPECT_TRUE(Notice()->ReloadBtn->isVisible());
  EXPECT_TRUE(Notice()->KeepBtn->isVisible());
  EXPECT_EQ(Catalog()->child(0)->Text, "Mine");
  QTest::mouseClick(Notice()->KeepBtn, Qt::LeftButton);
  EXPECT_FALSE(Notice()->isVisible());
  // The same version does not ask again, when the window comes back to the front either.
  form->CheckCatalogFiles();
  EXPECT_FALSE(Notice()->isVisible());
  EXPECT_EQ(Catalog()->child(0)->Text, "Mine");
  EXPECT_TRUE(AsCatalog(Catalog()->Data)->Modified);
  // Saving asks before the other version goes; Cancel keeps both.
  ui.answer(ui::mbCancel);
  EXPECT_FALSE(session.SaveCatalog(Catalog(), false));
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].text,
            file + " was changed by another program since you opened it. Save your version over "
                   "it (their changes are lost), save yours under another name, or cancel?");
  DBTree theirs;
  DBNode* onDisk = ReadCatalogFile(theirs, file);
  EXPECT_EQ(onDisk->child(0)->Text, "Disk 1");
  EXPECT_EQ(DescriptionOf(Child(onDisk->child(0), "Docs"), "a.txt"), "from the script");
  // A later change by the other program asks again.
  DescribeByAnother("\\Docs\\a.txt", "second time");
  ASSERT_TRUE(guitest::WaitFor([&] { return Notice()->Asking(); }));
}

TEST_F(CatalogChanges, ReloadTakesTheOtherVersionInPlaceOfMine) {
  RenameDisk();
  DescribeByAnother("\\Docs\\a.txt", "from the script");
  ASSERT_TRUE(guitest::WaitFor([&] { return Notice()->Asking(); }));
  QTest::mouseClick(Notice()->ReloadBtn, Qt::LeftButton);
  EXPECT_FALSE(Notice()->Asking());
  EXPECT_EQ(Catalog()->child(0)->Text, "Disk 1");
  EXPECT_FALSE(AsCatalog(Catalog()->Data)->Modified);
  EXPECT_EQ(DescriptionOf(Docs(), "a.txt"), "from the script");
  // Read again, the catalog saves without a question.
  form->RenameNode(Catalog()->child(0), "Mine", form->TreeView());
  EXPECT_TRUE(session.SaveCatalog(Catalog(), false));
  EXPECT_TRUE(ui.messages().empty());
  DBTree saved;
  DBNode* onDisk = ReadCatalogFile(saved, file);
  EXPECT_EQ(onDisk->child(0)->Text, "Mine");
  EXPECT_EQ(DescriptionOf(Child(onDisk->child(0), "Docs"), "a.txt"), "from the script");
}

TEST_F(CatalogChanges, TheWindowsOwnSaveIsNoChangeByAnother) {
  RenameDisk();
  ASSERT_TRUE(session.SaveCatalog(Catalog(), false));
  const DBNode* before = Catalog();
  QTest::qWait(400);
  form->CheckCatalogFiles();
  EXPECT_FALSE(Notice()->isVisible());
  EXPECT_EQ(Catalog(), before);
  EXPECT_TRUE(ui.messages().empty());
}

}  // namespace
