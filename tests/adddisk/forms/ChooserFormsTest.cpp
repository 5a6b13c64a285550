/*
 * Drives a disk chooser and a folder chooser through their widgets and checks both what they show
 * and what they answer. The disk test builds catalog nodes in memory and hands them to the form,
 * while the folder tests lay a small tree in a temporary directory and show it as if it were a
 * drive. Message boxes and text prompts go to the fixture's fake `ui`, so an answer has to be
 * queued before the click that asks for it.
 */
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include "AddDiskFixture.h"
#include "adddisk/forms/TBrowseFolderForm.h"
#include "adddisk/forms/TDiskSelectForm.h"
#include "support/TestSupport.h"

using namespace adddisk;
using namespace adddisk::forms;

namespace {

using ChooserForms = adddisktest::AddDiskFixture;

// The cluster count is the one size figure that varies, so the capacity order follows it: 300
// clusters of 8 sectors of 512 bytes make 1,228,800 bytes, 100 clusters make 409,600.
DBNode* Disk(DBNode* catalog, const QByteArray& name, int32_t clusters) {
  TDiskRec* rec = NewDiskRec(media::mkRemovable);
  rec->BytesPerSector = 512;
  rec->SectorsPerCluster = 8;
  rec->TotalClusters = clusters;
  rec->VolumeLabel = "LABEL";
  return AddDiskNode(catalog, name, rec);
}

// Reads the view's own model row by row, so a sort shows up as a changed order of the texts.
QStringList Column(const TDiskSelectForm& form, int column) {
  QStringList texts;
  QAbstractItemModel* model = form.DiskList->model();
  for (int row = 0; row < model->rowCount(); ++row)
    texts << model->index(row, column).data().toString();
  return texts;
}

TEST_F(ChooserForms, SelectDiskListsSortsAndAnswers) {
  DBNode* b = Disk(catalog, "Beta", 300);
  DBNode* a = Disk(catalog, "Alpha", 200);
  DBNode* c = Disk(catalog, "Gamma", 100);
  // By name this order is neither ascending nor descending, so the first check of column 0 can
  // tell the order given from a sorted one.
  TDiskSelectForm form({b, a, c});
  form.show();
  EXPECT_EQ(form.windowTitle(), "Select Disk");
  QStringList headers;
  for (int i = 0; i < form.DiskList->model()->columnCount(); ++i)
    headers << form.DiskList->model()->headerData(i, Qt::Horizontal).toString();
  EXPECT_EQ(headers, (QStringList{"Disk Name", "Media Type", "Volume Name", "Capacity",
                                  "Free Space", "Last Updated", "Description"}));
  EXPECT_EQ(Column(form, 0), (QStringList{"Beta", "Alpha", "Gamma"}));
  EXPECT_EQ(Column(form, 2), (QStringList{"LABEL", "LABEL", "LABEL"}));
  EXPECT_EQ(Column(form, 3)[0], browse::ItemText(b->Data, 3));  // as the disk list shows it
  EXPECT_EQ(form.CurrentDisk(), b);                             // the first row
  EXPECT_TRUE(form.UpdateBtn->isDefault());

  // A header sorts ascending; the same header again reverses. The chosen disk stays chosen.
  QHeaderView* header = form.DiskList->horizontalHeader();
  // The header takes the mouse on its viewport, and sectionViewportPosition gives the section's
  // left edge there with scrolling already taken into account. Five pixels further lands inside
  // the section.
  auto clickHeader = [header](int section) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(section) + 5, 5));
  };
  clickHeader(0);
  EXPECT_EQ(Column(form, 0), (QStringList{"Alpha", "Beta", "Gamma"}));
  clickHeader(0);
  EXPECT_EQ(Column(form, 0), (QStringList{"Gamma", "Beta", "Alpha"}));
  clickHeader(3);  // capacity
  EXPECT_EQ(Column(form, 0), (QStringList{"Gamma", "Alpha", "Beta"}));
  // Beta began in row 0 and now stands in row 2: the choice follows the disk, not the row.
  EXPECT_EQ(form.CurrentDisk(), b);

  // Alone, without an add-disk dialog that shows properties, its menu item and keys do
  // nothing.
  EXPECT_FALSE(form.DiskProperties->isEnabled());
  EXPECT_EQ(form.UpdateThisDisk->text(), "Update This Disk");
  EXPECT_EQ(form.DiskProperties->text(), "Disk Properties");

  form.HintBtn->click();
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].caption, "Hint on updating disks");
  EXPECT_TRUE(ui.messages()[0].text.startsWith(
      "The next time, if you would like to update data for an existing disk\r in a catalog,"));
  form.hide();

  // "Update This Disk" from the row menu opened with Shift+F10 answers Update.
  QTimer::singleShot(0, [&] {
    // Runs from the event loop while Ask below waits, so it has to be queued before that call. Row
    // 1 is Alpha under the capacity sort left from above (Gamma, Alpha, Beta), which is why `a` is
    // the disk expected.
    form.DiskList->selectRow(1);
    QTest::keyClick(form.DiskList, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(form.DiskMenu->isVisible());
    form.DiskMenu->close();
    form.UpdateThisDisk->trigger();
  });
  DBNode* chosen = nullptr;
  EXPECT_EQ(form.Ask(chosen), TDiskSelectAnswer::dsUpdate);
  EXPECT_EQ(chosen, a);
}

class FolderChooser : public adddisktest::AddDiskFixture {
 protected:
  void SetUp() override {
    AddDiskFixture::SetUp();
    for (const char* d : {"docs/old", "music", ".hidden"}) QDir(volume.path()).mkpath(d);
    testsupport::writeFile(volume.filePath("docs/old/letter.txt"), "x");
    // The target is an ordinary visible folder of the same volume, so being a link is the one
    // reason to leave it out of the tree.
    QFile::link(volume.filePath("music"), volume.filePath("link"));
    // Comes last, so that the tree is complete when the form first looks at it.
    form.ShowDrive(volume.path());
  }
  // Selects the folder, then reads the rows below the current index. The branch is expanded before
  // the rows are counted, so they are there even if the tree fills a branch only on opening it.
  QStringList Children(const QString& path) {
    EXPECT_TRUE(form.SelectFolder(path));
    const QModelIndex at = form.FolderTree->currentIndex();
    form.FolderTree->expand(at);
    QStringList names;
    for (int row = 0; row < form.FolderTree->model()->rowCount(at); ++row)
      names << form.FolderTree->model()->index(row, 0, at).data().toString();
    return names;
  }
  // Declared before the form and so destroyed after it: the folders are still on disk while the
  // form goes away.
  QTemporaryDir volume;
  TBrowseFolderForm form;
};

TEST_F(FolderChooser, ShowsTheFoldersOfOneDrive) {
  EXPECT_EQ(form.windowTitle(), "Select Folder");
  EXPECT_EQ(form.Folder(), volume.path());
  EXPECT_FALSE(form.DeleteBtn->isEnabled());                           // not the drive's root
  EXPECT_EQ(Children(volume.path()), (QStringList{"docs", "music"}));  // no link, no hidden
  EXPECT_TRUE(form.SelectFolder(volume.filePath("docs/old")));
  EXPECT_EQ(form.PathLabel->text(), volume.filePath("docs/old"));
  EXPECT_FALSE(form.SelectFolder(volume.filePath("link")));
  EXPECT_FALSE(form.SelectFolder("/elsewhere"));

  form.ShowAllDrives();
  QStringList roots;
  for (int row = 0; row < form.FolderTree->model()->rowCount(); ++row)
    roots << form.FolderTree->model()->index(row, 0).data().toString();
  // The temporary volume is not among the roots, so ShowAllDrives replaces the single drive shown
  // before instead of adding to it.
  EXPECT_EQ(roots, (QStringList{"/", "/media/cd", "/media/stick"}));
}

// The chooser opens at the first folder it holds, its branch open: typing finds the folders
// in it and beside it.
TEST_F(FolderChooser, StartsOpenAtAKnownFolderAndTypingFindsFolders) {
  form.StartAt({"/elsewhere", volume.filePath("docs"), volume.filePath("music")});
  EXPECT_EQ(form.Folder(), volume.filePath("docs"));
  EXPECT_TRUE(form.FolderTree->isExpanded(form.FolderTree->currentIndex()));
  form.FolderTree->keyboardSearch("old");
  EXPECT_EQ(form.Folder(), volume.filePath("docs/old"));
  form.FolderTree->keyboardSearch("m");  // a new search after the type-ahead pause
  form.StartAt({"/elsewhere"});
  EXPECT_EQ(form.Folder(), volume.path());  // none held: the drive's root, open
  EXPECT_TRUE(form.FolderTree->isExpanded(form.FolderTree->currentIndex()));
}

TEST_F(FolderChooser, MakesRenamesAndDeletesFolders) {
  ASSERT_TRUE(form.SelectFolder(volume.filePath("docs")));
  ui.answerText("new");
  form.NewFolderBtn->click();
  EXPECT_TRUE(QDir(volume.filePath("docs/new")).exists());
  EXPECT_EQ(form.Folder(), volume.filePath("docs/new"));

  ui.answerText("old");  // taken
  form.RenameBtn->click();
  EXPECT_TRUE(QDir(volume.filePath("docs/new")).exists());
  ui.answerText("fresh");
  form.RenameBtn->click();
  EXPECT_TRUE(QDir(volume.filePath("docs/fresh")).exists());
  // The selection follows the folder to its new name, as it moved to the new folder after it was
  // made.
  EXPECT_EQ(form.Folder(), volume.filePath("docs/fresh"));

  ASSERT_TRUE(form.SelectFolder(volume.filePath("docs/old")));
  form.DeleteBtn->click();  // holds a file: refused
  EXPECT_TRUE(QDir(volume.filePath("docs/old")).exists());
  ASSERT_TRUE(form.SelectFolder(volume.filePath("docs/fresh")));
  ui.answer(ui::mbNo);
  form.DeleteBtn->click();
  EXPECT_TRUE(QDir(volume.filePath("docs/fresh")).exists());
  ui.answer(ui::mbYes);
  form.DeleteBtn->click();
  EXPECT_FALSE(QDir(volume.filePath("docs/fresh")).exists());
  // The deleted folder cannot stay selected, so its parent takes over.
  EXPECT_EQ(form.Folder(), volume.filePath("docs"));

  QStringList captions;
  for (const auto& call : ui.messages()) captions << call.caption;
  // In order: the rename to the taken name, the refusal of the folder that holds a file, and the
  // two confirmations answered No and Yes.
  EXPECT_EQ(captions, (QStringList{"Error", "Delete Folder", "Delete Folder", "Delete Folder"}));
}

}  // namespace
