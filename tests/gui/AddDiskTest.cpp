/*
 * Runs the main window's commands for adding and updating a disk against a temporary folder that a
 * fake machine reports as a mounted volume. The fixture builds the folder and the machine's facts
 * first and opens the window last. Tests then go through the real dialog with clicks and keys, or
 * start a scan directly, and compare the catalog tree, the file list and the command states. A
 * scan runs as a job beside the window, so its disk may be looked up only after WaitForJobs().
 */
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "GuiFixture.h"
#include "adddisk/forms/TAddDiskForm.h"
#include "adddisk/forms/TBrowseFolderForm.h"
#include "adddisk/forms/WhenShown.h"
#include "catalogfile/CatalogReader.h"
#include "media/FakeMachine.h"
#include "media/forms/TDriveButton.h"
#include "scan/ScanOptions.h"
#include "support/TestSupport.h"

using adddisk::forms::TAddDiskForm;
using adddisk::forms::TBrowseFolderForm;

namespace {

class AddDisk : public guitest::MainWindowFixture {
 protected:
  // The folder, the device facts and the mount come before the base SetUp(), so that the window
  // finds the volume in place from the start. The entries belong together through "/dev/sdd1" and
  // the volume's path, and a change to either key has to be made in all of them.
  void SetUp() override {
    // A real folder stands for the volume, so that it can be scanned.
    ASSERT_TRUE(QDir(volume.path()).mkpath("medium/photos"));
    testsupport::writeFile(volume.filePath("medium/photos/beach.jpg"), "jpeg");
    testsupport::writeFile(volume.filePath("medium/notes.txt"), "notes");
    // Lies beside "medium", not in it: a scan limited to that folder must leave it out.
    testsupport::writeFile(volume.filePath("outside.txt"), "not catalogued");
    m.blocks["/dev/sdd1"] = testsupport::BlockFacts("sdd1", true, 1000000000);
    m.links["/dev/sdd1"] = media::TVolumeTags{true, "VOL", "0bad-cafe", ""};
    m.spaces[volume.path()] = media::TSpaceFacts{4096, 200000, 100000, 255};
    m.mount(volume.path(), "/dev/sdd1", "ext4");
    MainWindowFixture::SetUp();
  }

  // Runs the command `action` and `body` while its dialog shows.
  void RunCommand(const QString& action, const std::function<void(TAddDiskForm&)>& body) {
    EXPECT_TRUE(
        adddisktest::WhileShown<TAddDiskForm>([&] { form->Action(action)->trigger(); }, body));
  }

  // Adds the volume's folder "medium" as a new disk through the dialog.
  DBNode* AddMediumAs(DBNode* cat, const QString& name) {
    RunCommand("MenuAddDisk", [&](TAddDiskForm& dialog) {
      EXPECT_EQ(dialog.windowTitle(), "Add New Disk");
      media::TDriveButton* drive = nullptr;
      for (media::TDriveButton* b : dialog.DriveButtons())
        if (b->drive().mountPoint == volume.path()) drive = b;
      // Inside a lambda an ASSERT leaves only the lambda. AddMediumAs still goes on to its return,
      // which is why callers assert the node they get.
      ASSERT_TRUE(drive);
      QTest::mouseClick(drive, Qt::LeftButton);
      // Clicked only while the panel is hidden, so the steps work whether or not the options are
      // already open.
      if (!dialog.OptionsPanel->isVisible()) QTest::mouseClick(dialog.AdvancedBtn, Qt::LeftButton);
      // Queued before the click on the check box, because that click opens a modal chooser and
      // does not return until it closes. The timer fires in the chooser's own event loop.
      QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<TBrowseFolderForm*>(QApplication::activeModalWidget());
        ASSERT_TRUE(chooser);
        EXPECT_TRUE(chooser->SelectFolder(volume.filePath("medium")));
        chooser->OKBtn->click();
      });
      // mouseClick aims at the widget's centre by default, which can miss the box and its text in
      // a wide check box; the point near the corner hits the box.
      QTest::mouseClick(dialog.VirtualRootCheck, Qt::LeftButton, {}, QPoint(4, 4));
      EXPECT_EQ(dialog.VirtualRootLabel->text(), volume.filePath("medium"));
      // Typing then replaces whatever name the dialog has put there, instead of adding to it.
      dialog.DiskName->selectAll();
      QTest::keyClicks(dialog.DiskName, name);
      QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    });
    // OK only starts the scan; the new node is in the tree once the job has ended.
    WaitForJobs();
    return Child(cat, name.toUtf8());
  }

  testsupport::FakeMachine m;
  QTemporaryDir volume;
};

TEST_F(AddDisk, AddsAFolderAsANewDisk) {
  DBNode* cat = OpenBuilt("Photos", [](testsupport::CatalogBuilder&) {});
  ClickNode(cat);
  ASSERT_TRUE(form->Action("MenuAddDisk")->isEnabled());
  DBNode* disk = AddMediumAs(cat, "Holiday");
  ASSERT_TRUE(disk);
  // The root is kept relative to the mount point and with backslashes: <volume>/medium becomes
  // \medium\.
  EXPECT_EQ(AsDisk(disk->Data)->RootPath, "\\medium\\");
  EXPECT_TRUE(AsCatalog(cat->Data)->Modified);
  EXPECT_EQ(form->SelectedNode(), disk);
  EXPECT_EQ(ListNames(), (QStringList{"photos", "notes.txt"}));
}

TEST_F(AddDisk, UpdatingTheDiskOnViewCarriesItsDescriptionsOver) {
  DBNode* cat = OpenBuilt("Photos", [](testsupport::CatalogBuilder&) {});
  ClickNode(cat);
  DBNode* old = AddMediumAs(cat, "Holiday");
  ASSERT_TRUE(old);
  // Loads the disk's file records before the chain that starts at Data->Next is walked.
  EnsureFiles(old);
  for (TFileEntryRec* e = old->Data->Next; e; e = e->Next)
    if (e->name() == "notes.txt") SetEntryDescription(e, "Kept notes");
  // Appears in the list only if the update really scans the folder again.
  testsupport::writeFile(volume.filePath("medium/new.txt"), "new");
  m.folders.insert(volume.filePath("medium"));  // FindMedia looks for the disk's folder
  ClickNode(Child(old, "photos"));              // the list shows a folder of the old disk
  // Aims the tree menu's command at the disk itself, although its folder "photos" is the one
  // selected.
  form->PrepareTreePopup(old);
  RunCommand("TreeMenuUpdateDisk", [&](TAddDiskForm& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Update Disk");
    ASSERT_TRUE(dialog.SelectedButton());  // found with its folder
    EXPECT_EQ(dialog.VirtualRootLabel->text(), volume.filePath("medium"));
    EXPECT_EQ(dialog.StatusBar->text().toStdString(),
              "Removable drive (" + QFileInfo(volume.path()).fileName().toStdString() +
                  "), media match confirmed, ready to update");
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
  });
  WaitForJobs();
  // Still one child: the update replaces the disk and does not add a second. The node is looked up
  // again by name, and "old" is not used from here on.
  ASSERT_EQ(cat->childCount(), 1);
  DBNode* disk = Child(cat, "Holiday");
  ASSERT_TRUE(disk);
  EXPECT_NE(disk->Data, nullptr);
  EXPECT_EQ(form->SelectedNode(), disk);
  EXPECT_EQ(ListNames(), (QStringList{"photos", "new.txt", "notes.txt"}));
  TFileEntryRec* notes = nullptr;
  // The description was set on a record of the earlier scan, so finding it on this one shows that
  // it was carried over by name.
  for (TFileEntryRec* e = disk->Data->Next; e; e = e->Next)
    if (e->name() == "notes.txt") notes = e;
  ASSERT_TRUE(notes);
  EXPECT_EQ(PText(notes->Description), "Kept notes");
}

TEST_F(AddDisk, CancelledUpdateFromAPopupKeepsTheDisk) {
  m.blocks["/dev/sda1"] = testsupport::BlockFacts("sda1", false);
  m.mount("/", "/dev/sda1", "ext4");
  DBNode* cat = OpenBuilt("Photos", [](testsupport::CatalogBuilder& b) {
    b.disk("Another disk");
    DBNode* d = b.disk("Old disk");
    b.file(d, "kept.txt", 10);
  });
  DBNode* disk = Child(cat, "Old disk");
  // The tree popup of the disk, and the list popup of the disk's line in its catalog.
  struct Case {
    const char* command;
    std::function<void()> aim;
  } cases[] = {
      {"TreeMenuUpdateDisk",
       [&] {
         ClickNode(disk);
         form->PrepareTreePopup(disk);
       }},
      {"ListMenuUpdateDisk",
       [&] {
         ClickNode(cat);
         QTreeView* list = form->ListDetails();
         // The catalog has two disks, so the row is looked up by name instead of being assumed.
         const QModelIndex line = form->ListModel().index(ListNames().indexOf("Old disk"), 0);
         QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(line).center());
         form->PrepareListPopup();
       }},
  };
  for (const Case& c : cases) {
    // Empties the messages of the previous case, so the count of one below holds for each. The
    // answer is queued ahead because the message comes up while the command opens its dialog.
    ui.clear();
    ui.answer(ui::mbOK);  // "Disk ... is not mounted": select it yourself
    c.aim();
    ASSERT_TRUE(form->Action(c.command)->isVisible()) << c.command;
    ASSERT_TRUE(form->Action(c.command)->isEnabled()) << c.command;
    RunCommand(c.command, [&](TAddDiskForm& dialog) {
      EXPECT_EQ(dialog.windowTitle(), "Update Disk");
      EXPECT_EQ(dialog.State().TargetDisk(), disk);
      // The catalogued hard disk is nowhere: the user is told so and left to pick the drive.
      EXPECT_FALSE(dialog.SelectedButton());
      ASSERT_EQ(ui.messages().size(), 1u);
      EXPECT_EQ(ui.messages()[0].caption, "Disk Not Mounted");
      dialog.CancelBtn->click();
    });
    // The same node pointer, not just the same name: cancelling has left the disk itself in place.
    EXPECT_EQ(Child(cat, "Old disk"), disk);
    EXPECT_FALSE(AsCatalog(cat->Data)->Modified);
  }
}

}  // namespace

namespace {

TEST_F(AddDisk, WhileAScanRunsTheWindowBrowsesAndConflictingCommandsSayWhyTheyWait) {
  DBNode* other = OpenBuilt("Music", [](testsupport::CatalogBuilder& b) {
    DBNode* d = b.disk("Records");
    b.file(d, "song.mp3", 10);
  });
  DBNode* cat = OpenBuilt("Photos", [](testsupport::CatalogBuilder&) {});
  // Set by hand so that MenuSave has something to save when this catalog is selected during the
  // scan.
  AsCatalog(other->Data)->Modified = true;
  ClickNode(cat);
  scan::TScanRequest r;
  r.drive = *scan::DriveOf(volume.filePath("medium"));
  r.rootPath = scan::RootPathOf(r.drive.mountPoint, volume.filePath("medium"));
  r.diskName = "Holiday";
  r.catalog = cat;
  // Kept to compare with at the end, when the reason for waiting must have given way to the usual
  // tooltip.
  const QString hint = form->Action("MenuAddDisk")->toolTip();
  // Started directly and not through the dialog, whose event loop could let the scan end before
  // the checks.
  form->RunScan(r);
  // The job ends only once the window's event loop has run: it runs now.
  ASSERT_TRUE(form->ScanRunning());
  const QString reason = "Waits for the disk scan in catalog \"Photos\" to end";
  EXPECT_FALSE(form->Action("MenuAddDisk")->isEnabled());
  EXPECT_EQ(form->Action("MenuAddDisk")->toolTip(), reason);
  EXPECT_FALSE(form->Action("MenuClose")->isEnabled());
  EXPECT_EQ(form->Action("MenuClose")->toolTip(), reason);
  // Another catalog is browsed and saved as ever (selected without running the event loop,
  // which would let the scan end).
  form->SelectNode(Child(other, "Records"));
  // Called by hand, since the event loop that could refresh the commands must not run yet.
  form->RefreshCommands();
  EXPECT_EQ(ListNames(), QStringList{"song.mp3"});
  EXPECT_TRUE(form->Action("MenuClose")->isEnabled());
  EXPECT_TRUE(form->Action("MenuSave")->isEnabled());
  EXPECT_EQ(cat->childCount(), 0);  // the disk is built apart
  WaitForJobs();
  ASSERT_EQ(cat->childCount(), 1);
  EXPECT_TRUE(form->Action("MenuAddDisk")->isEnabled());
  EXPECT_EQ(form->Action("MenuAddDisk")->toolTip(), hint);
}

}  // namespace
