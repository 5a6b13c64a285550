/*
 * Drives the add/update-disk dialog with simulated clicks and key presses and checks what it
 * shows, what it asks and which choices it leaves in its State. The tests set up mounts and block
 * devices through m, catalogue disks on them, and then let the dialog run modally while a callback
 * acts on it. Questions and file choices are answered through ui, and those answers have to be
 * queued before the click that raises them, because that click does not return until the question
 * is settled. A form made during SetUp is replaced in tests that change the drives first, so that
 * the new one starts from the changed mounts.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeView>

#include "AddDiskFixture.h"
#include "adddisk/forms/TBrowseFolderForm.h"
#include "adddisk/forms/TDiskSelectForm.h"
#include "adddisk/forms/TSerialAskForm.h"
#include "media/ImageVolume.h"
#include "media/VolumeSerial.h"
#include "support/TestSupport.h"

using namespace adddisk;
using namespace adddisk::forms;
using adddisktest::WhenShown;

namespace {

// Holds one dialog per test and the means to act on it while it is modal. Everything that needs
// the dialog on screen belongs in the body given to Run; what outlives the showing, such as State
// and settings, can be checked after Run returns.
class AddDiskForm : public adddisktest::AddDiskFixture {
 protected:
  // Opens the dialog, runs `body` while it shows, and gives whether it closed with OK.
  bool Run(TAddDiskMode mode, DBNode* disk, const std::function<void()>& body) {
    QObject context;
    bool ran = false;
    // The callback has to be arranged before Execute, which does not return until the dialog
    // closes. The flag ran catches a dialog that closes by itself: without it every expectation in
    // the body would be skipped and the test would still pass.
    WhenShown(&context, [&] {
      ran = true;
      body();
    });
    const bool ok = form->Execute(mode, disk, catalog);
    EXPECT_TRUE(ran) << "the dialog closed before it could be used";
    return ok;
  }
  // The point is 4 pixels from the left edge at half height. A check box can be much wider than
  // its box and caption, and a click in the middle could land on the empty part, where it toggles
  // nothing.
  void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2)); }
  // Answers the next modal dialog with the button `pick` chooses.
  template <class Form>
  static void AnswerNext(std::function<QPushButton*(Form*)> pick) {
    // Must be called before the click that opens the modal dialog. The zero timer cannot fire
    // until an event loop runs, and the next one to run is the modal dialog's own, so by then
    // activeModalWidget gives that dialog. A failed assertion here leaves the lambda only, not the
    // test.
    QTimer::singleShot(0, [pick] {
      auto* f = qobject_cast<Form*>(QApplication::activeModalWidget());
      ASSERT_TRUE(f);
      pick(f)->click();
    });
  }

  void SetUp() override {
    AddDiskFixture::SetUp();
    // Made after the base SetUp and released before the base TearDown, since the form is built on
    // the fixture's tree and settings.
    form = std::make_unique<TAddDiskForm>(tree, settings);
  }
  void TearDown() override {
    form.reset();
    AddDiskFixture::TearDown();
  }
  std::unique_ptr<TAddDiskForm> form;
};

// The second case adds 20 drives to the fixture's three, to make the grid wrap on screens that are
// not wide enough for 23 buttons.
TEST_F(AddDiskForm, LaysOutTheDrivesInRows) {
  const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
  struct Case {
    int extraDrives;
  } cases[] = {{0}, {20}};
  for (const Case& c : cases) {
    for (int i = 0; i < c.extraDrives; ++i) {
      const QString device = QStringLiteral("/dev/sdc%1").arg(i + 1);
      // mid(5) drops the leading "/dev/", so "/dev/sdc1" gives "sdc1".
      m.blocks[device] = testsupport::BlockFacts(device.mid(5), false);
      m.mount(QStringLiteral("/srv/d%1").arg(i + 10), device, "ext4");
    }
    form = std::make_unique<TAddDiskForm>(tree, settings);
    const int drives = 3 + c.extraDrives;
    // A row holds at least 9 buttons, and beyond that as many as there are drives or as the screen
    // allows. On a screen 800 wide, 1600 / 123 gives 13: 3 drives still give 9 per row, while 23
    // drives give 13, so button 13 starts the second row at (16, 81).
    const int perRow = std::max(9, std::min(screenWidth * 2 / 123, drives));
    Run(TAddDiskMode::amNewDisk, nullptr, [&] {
      ASSERT_EQ(form->DriveButtons().size(), drives);
      // As wide as the grid, wider when the buttons below need it: nothing is clipped.
      EXPECT_GE(form->width(), perRow * 45 + 33);
      EXPECT_GE(form->AdvancedBtn->width(), form->AdvancedBtn->sizeHint().width());
      for (int i = 0; i < drives; ++i) {
        media::TDriveButton* b = form->DriveButtons()[i];
        EXPECT_TRUE(b->isVisible());
        EXPECT_EQ(b->pos(), QPoint(16 + 45 * (i % perRow), 16 + 65 * (i / perRow))) << i;
      }
      EXPECT_FALSE(form->EmptyDriveLabel->isVisible());
      EXPECT_EQ(form->windowTitle(), "Add New Disk");
      EXPECT_EQ(form->StatusBar->text(), "No drive selected");
      EXPECT_FALSE(form->OKBtn->isEnabled());
      EXPECT_FALSE(form->DiskInfoBtn->isEnabled());
      // The options panel with the virtual root and "Save as default" only when asked for.
      EXPECT_FALSE(form->VirtualRootCheck->isVisible());
      const int height = form->height();
      const QPoint at = form->pos();
      Click(form->AdvancedBtn);
      EXPECT_TRUE(form->VirtualRootCheck->isVisible());
      EXPECT_TRUE(form->DefaultCheck->isVisible());
      EXPECT_FALSE(form->ImportDescCombo->isVisible());  // update mode only
      EXPECT_GT(form->height(), height);
      EXPECT_EQ(form->pos(), at);
      // Closing the panel must give back exactly the height from before, and it also leaves the
      // button unchecked for the next case.
      Click(form->AdvancedBtn);
      EXPECT_EQ(form->height(), height);
    });
  }
}

// In update mode the drives are filtered by the medium kind of the disk being updated: a CD leaves
// the optical drive alone visible, and a tape leaves none, so the empty label takes the place of
// the buttons.
TEST_F(AddDiskForm, UpdateShowsOnlyDrivesThatTakeTheMedium) {
  DBNode* cd = Catalogue("/media/cd", "Disc");
  m.unmountAll();  // the disc is not in its drive: the search offers Manual Select
  m.mount("/", "/dev/sda1", "ext4");
  m.mount("/media/stick", "/dev/sdb1", "vfat");
  // The same mount point comes back on another device with no volume tags set for it here, so the
  // drive is of the right kind but does not pass for the catalogued disc.
  m.mount("/media/cd", "/dev/sr9", "iso9660");
  m.blocks["/dev/sr9"] = testsupport::BlockFacts("sr9", true);
  form = std::make_unique<TAddDiskForm>(tree, settings);
  DBNode* tape = Catalogue("/media/stick", "Tape");
  // The kind is overwritten after cataloguing because no mounted drive here is a tape drive; this
  // gives the case in which nothing may be shown.
  AsDisk(tape->Data)->MediaKind = media::mkTape;

  struct Case {
    DBNode* disk;
    QStringList shown;
  } cases[] = {{cd, {"/media/cd"}}, {tape, {}}};
  for (const Case& c : cases) {
    ui.clear();
    Run(TAddDiskMode::amUpdateDisk, c.disk, [&] {
      QStringList shown;
      for (media::TDriveButton* b : form->DriveButtons())
        if (b->isVisible()) shown << b->drive().mountPoint;
      EXPECT_EQ(shown, c.shown);
      EXPECT_EQ(form->EmptyDriveLabel->isVisible(), c.shown.isEmpty());
      EXPECT_EQ(form->windowTitle(), "Update Disk");
      EXPECT_FALSE(form->DatabaseList->isEnabled());
      EXPECT_EQ(form->KeepCurrentCheck->text(), "Import existing descriptions from:");
    });
  }
}

TEST_F(AddDiskForm, OptionChecksFollowTheirRules) {
  settings.InsideZipCheck = true;
  Run(TAddDiskMode::amNewDisk, nullptr, [&] {
    Click(form->AdvancedBtn);
    // Clearing whichever sources are on gives a known start whatever the settings say. A plain
    // click on each would switch on those that were off.
    for (QCheckBox* c : {form->ImportDizCheck, form->ImportBBSCheck, form->Import4DOSCheck,
                         form->ImportCommentCheck})
      if (c->isChecked()) Click(c);
    EXPECT_FALSE(form->ArchiveDescOnly->isEnabled());   // no description source
    EXPECT_FALSE(form->ArchiveQuickScan->isEnabled());  // new disk
    // Archive comments can be read only while archives are browsed, so the two boxes pull each
    // other: checking the comment source checks the archive box, and clearing the archive box
    // clears the comment source. ArchiveDescOnly follows, as it needs a description source.
    Click(form->ImportCommentCheck);
    EXPECT_TRUE(form->BrowseArchiveCheck->isChecked());
    EXPECT_TRUE(form->ArchiveDescOnly->isEnabled());
    Click(form->BrowseArchiveCheck);
    EXPECT_FALSE(form->ImportCommentCheck->isChecked());
    EXPECT_FALSE(form->ArchiveDescOnly->isEnabled());
    Click(form->ImportCommentCheck);  // checks the archive box again
    EXPECT_TRUE(form->BrowseArchiveCheck->isChecked());
    EXPECT_TRUE(form->State().Options().browseArchives);
    EXPECT_TRUE(form->State().Options().importSources[settings::dsArchiveComment]);
  });
}

TEST_F(AddDiskForm, SelectingADriveSetsNameAndStatus) {
  // Catalogued in the second catalog, not in the one the dialog opens with. The same medium is
  // therefore first unknown and then known once the list is switched to index 1.
  Catalogue("/media/stick", "Photos stick", other);
  Run(TAddDiskMode::amNewDisk, nullptr, [&] {
    Click(form->AdvancedBtn);
    // A letter typed into the name stays there; elsewhere it presses its drive's button.
    form->DiskName->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::NoModifier);
    EXPECT_EQ(form->DiskName->text(), "s");
    EXPECT_FALSE(form->SelectedButton());
    form->EjectMediaCheck->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::NoModifier);
    ASSERT_EQ(form->SelectedButton(), Button(*form, "/media/stick"));
    EXPECT_EQ(form->StatusBar->text(),
              "Removable drive (stick), Serial num: 1234-5678, not found in catalog");
    EXPECT_EQ(form->DiskName->text(), "Stick");
    EXPECT_TRUE(form->OKBtn->isEnabled());
    EXPECT_TRUE(form->VirtualRootCheck->isEnabled());
    EXPECT_FALSE(form->VirtualRootLabel->isEnabled());
    // The catalog that holds the disk recognises the medium.
    form->DatabaseList->setCurrentIndex(1);
    // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the signal is
    // sent by hand to make the dialog look the medium up again.
    emit form->DatabaseList->activated(1);
    EXPECT_EQ(form->StatusBar->text(),
              "Removable drive (stick), Serial num: 1234-5678, already exists in catalog");
    EXPECT_EQ(form->DiskName->text(), "Photos stick");
    // Clicking the selected button again releases the drive.
    Click(form->SelectedButton());
    EXPECT_FALSE(form->SelectedButton());
    EXPECT_EQ(form->StatusBar->text(), "No drive selected");
    EXPECT_FALSE(form->OKBtn->isEnabled());
    EXPECT_FALSE(form->VirtualRootCheck->isEnabled());
  });
}

// The rows pair an answer with what State holds afterwards. Yes turns the new disk into an update
// and switches keepCurrent on even when its box was left clear: descriptions then come from the
// updated disk, or from all disks if the box had been checked. No drops the target. Cancel keeps
// the dialog open in new-disk mode with the matched disk still as its target, so a target alone
// does not mean an update.
TEST_F(AddDiskForm, OneMatchAsksWhetherToUpdate) {
  DBNode* disk = Catalogue("/media/stick", "Photos stick");
  struct Case {
    bool keepCurrent;
    ui::MsgButton answer;
    bool closed;
    TAddDiskMode mode;
    DBNode* target;
    int carrySource;
  } cases[] = {
      {false, ui::mbYes, true, TAddDiskMode::amUpdateDisk, disk, csUpdatedDisk},
      {true, ui::mbYes, true, TAddDiskMode::amUpdateDisk, disk, csAllDisks},
      {false, ui::mbNo, true, TAddDiskMode::amNewDisk, nullptr, csUpdatedDisk},
      {false, ui::mbCancel, false, TAddDiskMode::amNewDisk, disk, csUpdatedDisk},
  };
  for (const Case& c : cases) {
    // Each case expects exactly one message, so those of the case before must be gone.
    ui.clear();
    bool stayed = false;
    const bool ok = Run(TAddDiskMode::amNewDisk, nullptr, [&] {
      Click(Button(*form, "/media/stick"));
      if (c.keepCurrent) {
        Click(form->AdvancedBtn);
        Click(form->KeepCurrentCheck);
      }
      ui.answer(c.answer);
      Click(form->OKBtn);
      // Read inside the body, because once Execute has returned the dialog is closed whichever
      // answer was given.
      stayed = form->isVisible();
      EXPECT_EQ(form->State().Mode(), c.mode);
      EXPECT_EQ(form->State().TargetDisk(), c.target);
      if (c.mode == TAddDiskMode::amUpdateDisk) {
        EXPECT_TRUE(form->State().Options().keepCurrent);
        EXPECT_EQ(form->State().Options().carrySource, c.carrySource);
      }
    });
    EXPECT_EQ(ok, c.closed);
    EXPECT_EQ(stayed, !c.closed);
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].caption, "Update Old Data?");
  }
  if (form->AdvancedBtn->isChecked()) form->AdvancedBtn->setChecked(false);
}

// Two catalogued disks with the same medium cannot be settled by a yes/no question, so a list is
// shown instead. Cancel goes back to the dialog with the first match still as target, Add New
// clears the target, and Update takes the selected disk, here the first.
TEST_F(AddDiskForm, SeveralMatchesShowSelectDisk) {
  DBNode* first = Catalogue("/media/stick", "First");
  Catalogue("/media/stick", "Second");
  struct Case {
    std::function<QPushButton*(TDiskSelectForm*)> button;
    bool closed;
    DBNode* target;
  } cases[] = {
      {[](TDiskSelectForm* f) { return f->CancelBtn; }, false, first},
      {[](TDiskSelectForm* f) { return f->AddNewBtn; }, true, nullptr},
      {[](TDiskSelectForm* f) { return f->UpdateBtn; }, true, first},
  };
  for (const Case& c : cases) {
    ui.clear();
    bool stayed = false;
    const bool ok = Run(TAddDiskMode::amNewDisk, nullptr, [&] {
      Click(Button(*form, "/media/stick"));
      // Only the Update row has both a target and a closing dialog, and only there does a second
      // question follow. Cancel has a target but does not close; Add New closes without a target.
      if (c.target && c.closed) ui.answer(ui::mbYes);  // descriptions of the old image lost
      AnswerNext<TDiskSelectForm>(c.button);
      Click(form->OKBtn);
      stayed = form->isVisible();
      EXPECT_EQ(form->State().TargetDisk(), c.target);
      // Unlike after the single-match question, the mode stays amNewDisk even when Update was
      // chosen. After OK, it is the target that tells an update from an added disk.
      EXPECT_EQ(form->State().Mode(), TAddDiskMode::amNewDisk);
    });
    EXPECT_EQ(ok, c.closed);
    EXPECT_EQ(stayed, !c.closed);
  }
}

TEST_F(AddDiskForm, UpdateFindsItsMediumAndWarnsOfLostDescriptions) {
  settings.DescKeepCurrentCheck = false;
  DBNode* disk = Catalogue("/media/stick", "Photos stick");
  const bool ok = Run(TAddDiskMode::amUpdateDisk, disk, [&] {
    // The medium was found at once and its drive selected.
    EXPECT_EQ(form->SelectedButton(), Button(*form, "/media/stick"));
    EXPECT_EQ(form->StatusBar->text(),
              "Removable drive (stick), media match confirmed, ready to update");
    EXPECT_FALSE(form->OptionsPanel->isVisible());
    // Answering No to the warning does not merely keep the dialog open: it opens the options panel
    // and focuses the box that would avoid the loss. With that box checked the second OK goes
    // through without a question, which is why one message is expected in all.
    ui.answer(ui::mbNo);
    Click(form->OKBtn);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->OptionsPanel->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form->KeepCurrentCheck);
    EXPECT_FALSE(form->ImportDescCombo->isEnabled());
    Click(form->KeepCurrentCheck);
    EXPECT_TRUE(form->ImportDescCombo->isEnabled());
    Click(form->OKBtn);
  });
  EXPECT_TRUE(ok);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].text,
            "You did not choose to import existing descriptions for the disk you\r\nare updating. "
            "All existing descriptions will be lost! Proceed?");
  EXPECT_TRUE(form->State().Request(false).options.keepCurrent);
  form->AdvancedBtn->setChecked(false);
}

// Long captions widen the grid's cells up to a limit and are cut beyond it: two captions
// never touch.
TEST_F(AddDiskForm, DriveCaptionsNeverRunTogether) {
  const QString names[] = {"tmpfs-for-builds", "bind", "loop", "a-very-long-mount-point-name"};
  // The names are mounted in this order so that the longest comes last; the check for the ellipsis
  // below relies on its label being the last one.
  for (int i = 0; i < 4; ++i) {
    const QString device = QStringLiteral("/dev/loop%1").arg(i);
    m.blocks[device] = testsupport::BlockFacts(device.mid(5), false);
    m.mount("/mnt/" + names[i], device, "ext4");
  }
  form = std::make_unique<TAddDiskForm>(tree, settings);
  Run(TAddDiskMode::amNewDisk, nullptr, [&] {
    QList<QLabel*> labels;
    for (media::TDriveButton* b : form->DriveButtons()) labels << b->captionLabel();
    for (int i = 0; i + 1 < labels.size(); ++i) {
      const QRect a = labels[i]->geometry(), b = labels[i + 1]->geometry();
      if (a.top() != b.top()) continue;  // another row
      SCOPED_TRACE(labels[i]->text().toStdString());
      // QRect::right() is the last column inside the rectangle, so this asks for at least three
      // free columns between captions. A label at 16 with width 40 ends at 55, and the next may
      // start at 59 but not at 58.
      EXPECT_LT(a.right() + 3, b.left());
      // The ampersand marks the shortcut letter and is not drawn, so it is taken out before the
      // text is measured.
      EXPECT_LE(labels[i]->fontMetrics().horizontalAdvance(QString(labels[i]->text()).remove('&')),
                a.width());
    }
    EXPECT_TRUE(labels.back()->text().endsWith(QChar(0x2026)));  // cut with an ellipsis
  });
}

// Update Disk opens with its medium found: Enter starts the update, whatever else was
// focused before.
TEST_F(AddDiskForm, EnterStartsTheUpdateOnceTheMediumIsFound) {
  DBNode* disk = Catalogue("/media/stick", "Photos stick");
  const bool ok = Run(TAddDiskMode::amUpdateDisk, disk, [&] {
    ASSERT_EQ(form->SelectedButton(), Button(*form, "/media/stick"));
    // form->focusWidget() is the focus within this window, which holds even if the window system
    // has not made the window active.
    EXPECT_EQ(form->focusWidget(), form->OKBtn);
    // Enter on another button goes to OK too, not to that button.
    form->ImageBtn->setFocus();
    QTest::keyClick(form->ImageBtn, Qt::Key_Return);
  });
  EXPECT_TRUE(ok);
}

// The import checks follow the settings' order of priority, as the scan applies it, and the
// keyboard goes through them in that order.
TEST_F(AddDiskForm, DescriptionSourcesAreListedInTheirOrderOfPriority) {
  // An order unlike the one the boxes are named in elsewhere, with the first and last switched on,
  // so that neither a fixed layout nor fixed check states could pass.
  settings.ImportDescList = {settings::TDescSourceItem{"DESCRIPT.ION", true},
                             settings::TDescSourceItem{"Compressed", false},
                             settings::TDescSourceItem{"FILE_ID.DIZ", false},
                             settings::TDescSourceItem{"FILES.BBS", true}};
  Run(TAddDiskMode::amNewDisk, nullptr, [&] {
    Click(form->AdvancedBtn);
    const QList<QCheckBox*> expected = {form->Import4DOSCheck, form->ImportCommentCheck,
                                        form->ImportDizCheck, form->ImportBBSCheck};
    EXPECT_TRUE(form->SourcesLabel->text().contains("order of priority"));
    EXPECT_LT(form->SourcesLabel->y(), expected.front()->mapTo(form->OptionsPanel, QPoint()).y());
    for (int i = 0; i + 1 < expected.size(); ++i) {
      // Both positions are mapped to the form, since y() counts from a widget's own parent and the
      // boxes need not share one.
      EXPECT_LT(expected[i]->mapTo(form.get(), QPoint()).y(),
                expected[i + 1]->mapTo(form.get(), QPoint()).y())
          << i;
      EXPECT_EQ(expected[i]->nextInFocusChain(), expected[i + 1]) << i;
    }
    EXPECT_TRUE(form->Import4DOSCheck->isChecked());
    EXPECT_TRUE(form->ImportBBSCheck->isChecked());
    Click(form->AdvancedBtn);
  });
}

TEST_F(AddDiskForm, UpdateOfAFolderSelectsItsDriveWithTheFolder) {
  DBNode* disk = Catalogue("/media/stick", "Camera folder");
  // The catalogued root is kept with backslashes and a closing one, while the label must show the
  // real path: "\DCIM\" on the drive at /media/stick becomes /media/stick/DCIM.
  AsDisk(disk->Data)->Kind |= ifVirtualRoot;
  AsDisk(disk->Data)->RootPath = "\\DCIM\\";
  m.folders.insert("/media/stick/DCIM");
  Run(TAddDiskMode::amUpdateDisk, disk, [&] {
    ASSERT_EQ(form->SelectedButton(), Button(*form, "/media/stick"));
    EXPECT_EQ(form->SelectedButton()->VirtualRoot, "\\DCIM\\");
    EXPECT_TRUE(form->VirtualRootCheck->isChecked());
    EXPECT_EQ(form->VirtualRootLabel->text(), "/media/stick/DCIM");  // the folder as it is
    EXPECT_EQ(form->StatusBar->text(),
              "Removable drive (stick), media match confirmed, ready to update");
  });
  // The next showing starts without it.
  Run(TAddDiskMode::amNewDisk, nullptr, [&] {
    EXPECT_TRUE(Button(*form, "/media/stick")->VirtualRoot.isEmpty());
    EXPECT_FALSE(form->VirtualRootCheck->isChecked());
  });
}

TEST_F(AddDiskForm, KnowsWhenTheDrivesHaveChanged) {
  EXPECT_FALSE(form->DrivesChanged());
  m.mount("/media/new", "/dev/sde1", "vfat");
  EXPECT_TRUE(form->DrivesChanged());
}

TEST_F(AddDiskForm, SaveAsDefaultStoresTheOptions) {
  settings.EjectMediaCheck = false;
  const bool ok = Run(TAddDiskMode::amNewDisk, nullptr, [&] {
    // The disc in this drive has not been catalogued, so OK closes the dialog without a question.
    Click(Button(*form, "/media/cd"));
    Click(form->AdvancedBtn);
    // The setting starts as false, so one click makes it differ from what is stored. The new value
    // must reach the settings through DefaultCheck and OK.
    Click(form->EjectMediaCheck);
    Click(form->DefaultCheck);
    Click(form->OKBtn);
  });
  EXPECT_TRUE(ok);
  EXPECT_TRUE(settings.EjectMediaCheck);
  EXPECT_TRUE(settings.SettingsModified);
  form->AdvancedBtn->setChecked(false);
}

TEST_F(AddDiskForm, DontAskAgainTurnsTheSerialQuestionOff) {
  Catalogue("/media/stick", "Photos stick");
  ASSERT_TRUE(settings.SerialAskCheck);
  // This showing brings State to the point where the serial question makes sense: a medium whose
  // disk is already catalogued is added once more as a new disk.
  Run(TAddDiskMode::amNewDisk, nullptr, [&] {
    Click(Button(*form, "/media/stick"));
    ui.answer(ui::mbNo);  // "Update Old Data?": add it as a new disk
    Click(form->OKBtn);
  });
  bool shownUnchecked = false;
  // Queued before DecideSerialChange, because Ask blocks inside it. The state of the check box is
  // noted before the click changes it; No then gives false as the decision, while the box
  // separately turns the question off for good in the settings.
  QTimer::singleShot(0, [&] {
    auto* ask = qobject_cast<TSerialAskForm*>(QApplication::activeModalWidget());
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->windowTitle(), "Change Serial Number?");
    EXPECT_TRUE(ask->YesBtn->isDefault());
    shownUnchecked = !ask->DontAskCheck->isChecked();
    QTest::mouseClick(ask->DontAskCheck, Qt::LeftButton, {}, QPoint(4, 4));
    ask->NoBtn->click();
  });
  const bool change = form->State().DecideSerialChange([] {
    TSerialAskForm ask;
    return ask.Ask();
  });
  EXPECT_FALSE(change);
  EXPECT_TRUE(shownUnchecked);
  EXPECT_FALSE(settings.SerialAskCheck);
  EXPECT_TRUE(settings.SettingsModified);
}

TEST_F(AddDiskForm, VirtualRootFromTheFolderChooser) {
  // A real directory plays the volume, as the chooser has to find and expand actual folders; the
  // entries in m make that directory look like a mounted removable drive.
  QTemporaryDir volume;
  ASSERT_TRUE(QDir(volume.path()).mkpath("photos/1999"));
  m.blocks["/dev/sdd1"] = testsupport::BlockFacts("sdd1", true);
  m.links["/dev/sdd1"] = media::TVolumeTags{true, "VOL", "0000-0001", ""};
  m.spaces[volume.path()] = media::TSpaceFacts{4096, 1000, 500, 255};
  m.mount(volume.path(), "/dev/sdd1", "vfat");
  form = std::make_unique<TAddDiskForm>(tree, settings);
  // The rows share one form and depend on their order. The first choice sets the starting folder
  // for the later ones, and neither choosing the drive's root nor cancelling changes it: the third
  // row still opens at photos/1999.
  struct Case {
    QString folder;  // chosen in the chooser; empty: Cancel
    QString label;
    QString start;  // where the chooser opens: the folder last chosen, else the drive's root
  } cases[] = {
      {volume.filePath("photos/1999"), volume.filePath("photos/1999"), volume.path()},
      {volume.path(), "(none)", volume.filePath("photos/1999")},  // the root is no virtual root
      {QString(), "(none)", volume.filePath("photos/1999")},
  };
  for (const Case& c : cases) {
    Run(TAddDiskMode::amNewDisk, nullptr, [&] {
      Click(Button(*form, volume.path()));
      Click(form->AdvancedBtn);
      // Set before the click on the check box, which opens the chooser modally and returns after
      // it has closed. The expectations that follow the click therefore see the result of the
      // choice.
      QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<TBrowseFolderForm*>(QApplication::activeModalWidget());
        ASSERT_TRUE(chooser);
        EXPECT_EQ(chooser->windowTitle(), "Select virtual root folder");
        EXPECT_EQ(chooser->Folder(), c.start);
        // Open there, so that typing a name finds what is in it.
        EXPECT_TRUE(chooser->FolderTree->isExpanded(chooser->FolderTree->currentIndex()));
        // Letters typed here are the chooser's, not the drive buttons' ("stick" has S).
        QTest::keyClick(chooser->FolderTree, Qt::Key_S);
        EXPECT_EQ(form->SelectedButton(), Button(*form, volume.path()));
        if (c.folder.isEmpty()) return chooser->CancelBtn->click();
        EXPECT_TRUE(chooser->SelectFolder(c.folder));
        chooser->OKBtn->click();
      });
      Click(form->VirtualRootCheck);
      EXPECT_EQ(form->VirtualRootLabel->text(), c.label);
      EXPECT_EQ(form->VirtualRootCheck->isChecked(), c.label != "(none)");
      EXPECT_EQ(form->VirtualRootLabel->isEnabled(), c.label != "(none)");
      // A folder taken as a disk is named after the folder, not "Disk /".
      if (c.label != "(none)") EXPECT_EQ(form->DiskName->text(), "1999");
      // The chooser carries the virtual root title only while it is used for that; afterwards it
      // has its general title again.
      EXPECT_EQ(form->FolderChooser()->windowTitle(), "Select Folder");
      form->AdvancedBtn->setChecked(false);
    });
  }
}

}  // namespace

namespace {

TEST_F(AddDiskForm, DiskInfoShowsTheMediumInTheDrive) {
  DBNode* known = Catalogue("/media/stick", "Photos stick");
  AsDisk(known->Data)->CatalogedOn = 45000.25;
  struct Shown {
    uint32_t serial = 0;
    double catalogedOn = 0;
    QString drive;
    DBNode* node = nullptr;
    DBNode* target = nullptr;
  };
  std::vector<Shown> shown;
  // Stands in for the properties dialog and copies the values out at once, as the medium is
  // reached through a pointer that need not be valid after the call. Without a medium both numbers
  // are recorded as 0.
  form->ShowDiskProperties = [&](const properties::TSubject& s) {
    shown.push_back({s.medium ? s.medium->SerialNumber : 0, s.medium ? s.medium->CatalogedOn : 0,
                     s.drive, s.node, s.targetCatalog});
  };
  Run(TAddDiskMode::amNewDisk, nullptr, [&] {
    EXPECT_FALSE(form->DiskInfoBtn->isEnabled());
    Click(Button(*form, "/media/stick"));
    ASSERT_TRUE(form->DiskInfoBtn->isEnabled());
    Click(form->DiskInfoBtn);
    Click(form->SelectedButton());  // released: nothing to show
    EXPECT_FALSE(form->DiskInfoBtn->isEnabled());
  });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].serial, 0x12345678u);
  EXPECT_EQ(shown[0].drive, "stick");
  // The subject is the medium in the drive, not a catalogue entry, so there is no node even though
  // the disk was recognised. What recognition adds is the date checked below.
  EXPECT_EQ(shown[0].node, nullptr);
  EXPECT_EQ(shown[0].target, catalog);
  // Recognised as a catalogued disk: the medium shows that disk's date.
  EXPECT_EQ(shown[0].catalogedOn, 45000.25);
}

}  // namespace

namespace {

// The smallest ISO 9660 volume: its primary descriptor with the label, then the
// terminator, 18 sectors in all.
QByteArray TinyIso(const QByteArray& label) {
  // 36864 zero bytes. Sectors 0 to 15 stay empty, as ISO 9660 leaves them to the system; the
  // primary descriptor goes to sector 16 at byte 32768 and the terminator to sector 17.
  QByteArray iso(18 * 2048, '\0');
  char* pvd = iso.data() + 16 * 2048;
  pvd[0] = 1;
  std::memcpy(pvd + 1, "CD001\x01", 6);
  // The label field is 32 bytes padded with spaces: "BACKUP DISC" is followed by 21 of them. A
  // longer label is cut by the length of the copy.
  std::memcpy(pvd + 40, label.leftJustified(32, ' ').constData(), 32);
  // The block count is stored twice in four bytes, low byte first from 80 and high byte first from
  // 84, so the value 18 sits in the first byte of one and the last byte of the other.
  pvd[80] = pvd[87] = 18;     // blocks, both byte orders
  // 2048 is 0x0800, stored as 00 08 at 128 and as 08 00 at 130, so the two bytes that are not zero
  // lie side by side.
  pvd[129] = pvd[130] = 0x08;  // 2048 bytes a block, both byte orders
  char* end = iso.data() + 17 * 2048;
  end[0] = char(255);
  std::memcpy(end + 1, "CD001\x01", 6);
  return iso;
}

TEST_F(AddDiskForm, AnImageFileStandsForADriveAndIsRecognised) {
  const QString iso = home.filePath("backup.iso"), cut = home.filePath("cut.iso");
  m.devices[iso] = TinyIso("BACKUP DISC");
  // Cut to 17 sectors, so the descriptor is whole and still claims 18 blocks while the terminator
  // is missing. The image is recognisable as ISO 9660 but too short.
  m.devices[cut] = m.devices[iso].left(17 * 2048);
  testsupport::writeFile(iso, m.devices[iso]);
  testsupport::writeFile(cut, m.devices[cut]);
  auto* rec = NewDiskRec(255);
  // The catalogued record is filled from the image itself, so its serial number and label are
  // those the dialog will read when the same file is chosen.
  media::ReadMediaInfo(media::ImageDrive(iso), *rec);
  DBNode* disk = AddDiskNode(catalog, "Old backup", rec);

  // The file choices are used up in this order: the first click on ImageBtn gets the truncated
  // image, the second the whole one.
  ui.answerFiles({cut});
  ui.answerFiles({iso});
  ui.answer(ui::mbYes);  // "Update Old Data?"
  const bool ok = Run(TAddDiskMode::amNewDisk, nullptr, [&] {
    // A drive is selected first to show that a refused image does not fall back to it: the
    // selection is cleared and OK is disabled.
    Click(Button(*form, "/media/stick"));
    // A truncated image is refused with its reason; no drive stays selected.
    Click(form->ImageBtn);
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_EQ(ui.messages().back().caption, "Disk Image");
    EXPECT_TRUE(ui.messages().back().text.contains("It is truncated")) <<
        ui.messages().back().text.toStdString();
    EXPECT_FALSE(form->SelectedButton());
    EXPECT_FALSE(form->OKBtn->isEnabled());

    Click(form->ImageBtn);
    EXPECT_EQ(form->StatusBar->text(), "CD-ROM (backup.iso), Serial num: " +
                                           media::FormatSerial(rec->SerialNumber) +
                                           ", already exists in catalog");
    EXPECT_EQ(form->DiskName->text(), "Old backup");
    EXPECT_FALSE(form->VirtualRootCheck->isEnabled());
    EXPECT_TRUE(form->OKBtn->isEnabled());
    Click(form->OKBtn);
  });
  EXPECT_TRUE(ok);
  // The request is taken after the dialog has closed. For an image the device field holds the path
  // of the file, and the Yes to the question shows up as the disk to update.
  const scan::TScanRequest r = form->State().Request(false);
  EXPECT_TRUE(r.drive.image);
  EXPECT_EQ(r.drive.device, iso);
  EXPECT_EQ(r.updateDisk, disk);
}

}  // namespace
