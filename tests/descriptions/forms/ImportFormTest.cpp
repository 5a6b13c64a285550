/*
 * Drives the import dialog and the menu command that opens it, using small database files written
 * to a temporary folder. One test builds the dialog directly and compares its labels and button
 * for a good database and two refused ones. The other triggers the menu action, answers its
 * question from a queue, operates the dialog from a timer and then inspects the catalog that the
 * import job added to the tree. Both must write the databases before pointing the dialog at the
 * folder, which starts out empty.
 */
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "descriptions/QuillboxWriter.h"
#include "descriptions/forms/TImportForm.h"
#include "gui/GuiFixture.h"
#include "support/TestSupport.h"

using descriptions::TImportForm;
using namespace quillboxtest;

namespace {

class ImportFormTest : public guitest::MainWindowFixture {
 protected:
  // GOOD is a database of two disks; PLAIN.DSK has no comments; NOTQB has no header.
  void WriteDatabases() {
    QuillboxWriter good;
    good.header = "Old Disks";
    good.disk(1, "ONE");
    good.disk(2, "TWO");
    good.file(1, "A.TXT", 5);
    good.write(src.path(), "GOOD");
    // One disk record as dskBytes() lays it out takes 39 bytes: 2 + 3 * 4 + 1 + 21 + 3. No .CMT
    // file is written beside it.
    testsupport::writeFile(src.filePath("PLAIN.DSK"), QByteArray(39, '\0'));
    QuillboxWriter none;
    // With an empty header cmtBytes() leaves out the line that starts with 0xEB, so the .CMT file
    // begins with the comment of disk 1.
    none.header.clear();
    none.comment(1, "a disk");
    none.write(src.path(), "NOTQB");
  }
  static void Select(TImportForm& f, const QString& name) {
    const auto items = f.FileListBox->findItems(name, Qt::MatchExactly);
    // Returns from this helper only; the caller goes on with the old selection.
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    f.FileListBox->setCurrentItem(items[0]);
  }
  QTemporaryDir src;
};

TEST_F(ImportFormTest, ListsDatabasesAndChecksTheSelection) {
  WriteDatabases();
  TImportForm f;
  f.SetFolder(src.path());
  EXPECT_EQ(f.windowTitle(), "Import from Quillbox");
  // GOOD and NOTQB consist of four files each, but one entry per .DSK file is listed.
  EXPECT_EQ(f.FileListBox->count(), 3);
  f.FileListBox->setCurrentRow(-1);
  EXPECT_EQ(f.DBName->text(), "(no database selected)");
  EXPECT_FALSE(f.OKBtn->isEnabled());

  struct Case {
    const char* file;
    QString name, disks;
    bool ok;
  };
  for (const Case& c : {Case{"GOOD.DSK", "Old Disks", "Disks in database: 2", true},
                        Case{"PLAIN.DSK", "(invalid Quillbox database)", "", false},
                        Case{"NOTQB.DSK", "(not Quillbox database)", "", false}}) {
    SCOPED_TRACE(c.file);
    Select(f, c.file);
    EXPECT_EQ(f.DBName->text(), c.name);
    EXPECT_EQ(f.DisksLabel->text(), c.disks);
    EXPECT_EQ(f.OKBtn->isEnabled(), c.ok);
    // The path is reported for a refused database as well; the OK button alone tells whether it
    // can be imported.
    EXPECT_EQ(f.SelectedFile(), src.filePath(c.file));
  }
  f.SetFolder(src.filePath("nowhere"));
  EXPECT_EQ(f.FileListBox->count(), 0);
  EXPECT_EQ(f.DBName->text(), "(no database selected)");
}

// The menu command: enabled at start, the question first, then the dialog and the import.
TEST_F(ImportFormTest, MenuCommandImportsIntoANewCatalog) {
  WriteDatabases();
  QAction* import = form->Action("MenuImport");
  EXPECT_TRUE(import->isEnabled());
  EXPECT_EQ(import->text(), "&Import from Quillbox");

  ui.answer(ui::mbNo);
  import->trigger();
  EXPECT_TRUE(tree.roots().empty());
  EXPECT_EQ(form->findChild<TImportForm*>(), nullptr);

  ui.answer(ui::mbYes);
  // Queued before the trigger, since the dialog is operated from inside that call. The timer fires
  // once an event loop runs, and by then the dialog must exist as a child of the main window.
  QTimer::singleShot(0, [this] {
    auto* f = form->findChild<TImportForm*>();
    ASSERT_NE(f, nullptr);
    f->SetFolder(src.path());
    Select(*f, "GOOD.DSK");
    f->OKBtn->click();
  });
  import->trigger();
  // The dialog only starts the import; the catalog is in the tree after the job has finished.
  WaitForJobs();
  ASSERT_EQ(tree.roots().size(), 1u);
  DBNode* cat = tree.roots().front();
  EXPECT_EQ(cat->Text, "Old Disks");
  EXPECT_EQ(cat->childCount(), 2);
  // The new catalog has not been saved to a catalog file yet, so it counts as changed.
  EXPECT_TRUE(AsCatalog(cat->Data)->Modified);
  EXPECT_EQ(form->SelectedNode(), cat);
  EXPECT_TRUE(form->TreeView()->isExpanded(form->TreeView()->currentIndex()));
}

}  // namespace
