// The add/update-disk dialog's decisions without its widgets: recognising a catalogued
// medium, the status line, the questions of OK, the serial decision and the request.
#include <gtest/gtest.h>

#include "adddisk/AddDiskRun.h"
#include "adddisk/AddDiskState.h"
#include "descfiles/DescSources.h"
#include "media/FakeMachine.h"
#include "media/MediaInfo.h"
#include "media/MountTable.h"
#include "model/Model.h"
#include "settings/SettingsStore.h"
#include "settings/TSettings.h"
#include "support/FakeUi.h"

using namespace adddisk;

namespace {

// Sets up a fake machine with one stick, labelled STICK and mounted at /media/stick with a folder
// PHOTOS, and a tree with two empty catalogs. Tests change these facts, drive the state as the
// dialog would, and check its answers, the recorded messages and the scan request.
class AddDiskStateTest : public ::testing::Test {
 protected:
  AddDiskStateTest() : settings(store), state(tree, settings) {
    m.blocks["/dev/sdb1"] = testsupport::BlockFacts("sdb1", true, 4000000000);
    m.links["/dev/sdb1"] = media::TVolumeTags{true, "STICK", "1234-ABCD", ""};
    m.spaces["/media/stick"] = media::TSpaceFacts{4096, 1000000, 500000, 1530};
    m.mount("/media/stick", "/dev/sdb1", "vfat");
    m.folders.insert("/media/stick/PHOTOS");
    catalog = AddCatalogNode(tree, "Shelf", NewCatalogRec());
    other = AddCatalogNode(tree, "Other", NewCatalogRec());
  }

  // Lists the drives anew on each call, so changes made to m count from the next call on. The
  // result is dereferenced unchecked: the stick has to be mounted.
  media::TDrive stickDrive() const {
    return *media::FindDrive(media::ListDrives(), "/media/stick");
  }
  // A disk catalogued from the stick as it is now, or from its folder `root` ("\PHOTOS\").
  DBNode* catalogue(DBNode* cat, const QByteArray& name, const QByteArray& root = {}) {
    auto* disk = NewDiskRec(255);
    // The record takes the label, serial and capacity the fake machine reports at this moment. A
    // test that changes m afterwards therefore leaves a disk that no longer matches the medium.
    media::ReadMediaInfo(stickDrive(), *disk);
    if (!root.isEmpty()) {
      // A folder's disk differs from the volume's in this flag and the path alone; the media facts
      // are the same.
      disk->Kind |= ifVirtualRoot;
      disk->RootPath = root;
    }
    disk->Description = "old description";
    return AddDiskNode(cat, name, disk);
  }
  // Plays the user in the disk selection: it records the disks offered, picks the one at index
  // `chosen` and returns `answer`. `offered` keeps its earlier contents when the state does not
  // ask, and at() throws if the list is too short for the index.
  TOkStep ok(TDiskSelectAnswer answer = TDiskSelectAnswer::dsCancel, int chosen = 0) {
    return state.ConfirmOk([&](const std::vector<DBNode*>& disks, DBNode*& pick) {
      offered = disks;
      pick = disks.at(chosen);
      return answer;
    });
  }

  // Members are built in the order of their declaration: the settings need the store, and the
  // state needs the tree and the settings, so those come before it.
  testsupport::FakeMachine m;
  testsupport::FakeUi ui;
  settings::SettingsStore store{"/nonexistent/settings.store"};
  settings::TSettings settings;
  DBTree tree;
  DBNode* catalog = nullptr;
  DBNode* other = nullptr;
  TAddDiskState state;
  std::vector<DBNode*> offered;
};

}  // namespace

TEST_F(AddDiskStateTest, ANewMediumIsAddedUnderItsLabelWithoutQuestions) {
  catalogue(other, "Elsewhere");  // the same stick in another catalog does not count
  state.Prepare(TAddDiskMode::amNewDisk, nullptr, catalog);
  EXPECT_EQ(state.StatusLine().toStdString(), "No drive selected");
  ASSERT_TRUE(state.SelectDrive(stickDrive(), {}));
  EXPECT_EQ(state.DiskName(), "Stick");  // as the label rule shows it
  EXPECT_EQ(state.TargetDisk(), nullptr);
  EXPECT_EQ(state.StatusLine().toStdString(),
            "Removable drive (stick), Serial num: 1234-ABCD, not found in catalog");
  EXPECT_EQ(ok(), TOkStep::okClose);
  EXPECT_TRUE(ui.messages().empty());
  // The callback would agree to a new serial, but a medium that matches nothing in the catalog
  // gets none.
  EXPECT_FALSE(state.DecideSerialChange([] { return TSerialAnswer{true}; }));
  const scan::TScanRequest r = state.Request(false);
  EXPECT_EQ(r.catalog, catalog);
  // A null updateDisk is what makes the request add a disk.
  EXPECT_EQ(r.updateDisk, nullptr);
  EXPECT_EQ(r.diskName, "Stick");
  EXPECT_FALSE(r.options.keepCurrent);
}

// Walks through the answers to the single question. Yes turns the run into an update and switches
// keepCurrent on in both rows; what it was before decides the source: off gives csUpdatedDisk, on
// gives csAllDisks.
TEST_F(AddDiskStateTest, OneMatchAsksUpdateOldData) {
  struct Case {
    ui::MsgButton answer;
    bool keepBefore;
    TOkStep step;
    bool update;
    int carrySource;
  } cases[] = {
      {ui::mbYes, false, TOkStep::okClose, true, csUpdatedDisk},
      {ui::mbYes, true, TOkStep::okClose, true, csAllDisks},
      {ui::mbNo, false, TOkStep::okClose, false, csUpdatedDisk},
      {ui::mbCancel, false, TOkStep::okStay, false, csUpdatedDisk},
  };
  DBNode* old = catalogue(catalog, "Holiday");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Removes the messages of the previous case, so the count of one below holds for this case
    // alone.
    ui.clear();
    // The node passed here is the disk itself, not its catalog, and the match must still be found.
    state.Prepare(TAddDiskMode::amNewDisk, nullptr, old);
    ASSERT_TRUE(state.SelectDrive(stickDrive(), {}));
    EXPECT_EQ(state.TargetDisk(), old);
    EXPECT_EQ(state.DiskName(), "Holiday");  // UpdateNameCheck
    EXPECT_EQ(state.Medium().Description, "old description");
    EXPECT_TRUE(state.StatusLine().endsWith(", already exists in catalog"));
    // Set only after Prepare, because preparing a new disk starts with keepCurrent off.
    state.Options().keepCurrent = c.keepBefore;
    ui.answer(c.answer);
    EXPECT_EQ(ok(), c.step);
    const auto asked = ui.messages();
    ASSERT_EQ(asked.size(), 1u);  // never the lost-descriptions warning after Yes
    EXPECT_EQ(asked[0].caption, "Update Old Data?");
    EXPECT_EQ(asked[0].text,
              "Disk with the same serial number, label and capacity is\ralready in the catalog "
              "as \"Holiday\". \r\rWould you like to update the disk currently in the "
              "catalog?\r(selecting \"No\" will add a new disk to the catalog)");
    // Cancel keeps the dialog open, so there is no request to check.
    if (c.step != TOkStep::okClose) continue;
    const scan::TScanRequest r = state.Request(false);
    EXPECT_EQ(r.updateDisk, c.update ? old : nullptr);
    if (c.update) {
      // The mode changes here, while an update chosen among several matches leaves it at
      // amNewDisk.
      EXPECT_EQ(state.Mode(), TAddDiskMode::amUpdateDisk);
      EXPECT_TRUE(r.options.keepCurrent);
      EXPECT_EQ(state.Options().carrySource, c.carrySource);
      EXPECT_EQ(r.options.carryFromAllDisks, c.carrySource == csAllDisks);
    }
  }
}

TEST_F(AddDiskStateTest, SeveralMatchesGoThroughSelectDisk) {
  DBNode* first = catalogue(catalog, "Backup");
  DBNode* second = catalogue(catalog, "Backup (2)");
  catalogue(catalog, "Photos", "\\PHOTOS\\");  // a folder's disk is not the volume's
  state.Prepare(TAddDiskMode::amNewDisk, nullptr, catalog);
  ASSERT_TRUE(state.SelectDrive(stickDrive(), {}));
  // Both volume disks match in catalog order; the folder's disk is left out although its serial,
  // label and capacity are equal.
  EXPECT_EQ(state.MatchingDisks(), (std::vector<DBNode*>{first, second}));

  // Three ways out of the selection: cancelling stays in the dialog, adding new closes it without
  // a disk to update, and updating takes the picked disk.
  EXPECT_EQ(ok(TDiskSelectAnswer::dsCancel), TOkStep::okStay);
  EXPECT_EQ(offered, state.MatchingDisks());
  EXPECT_EQ(ok(TDiskSelectAnswer::dsAddNew), TOkStep::okClose);
  EXPECT_EQ(state.Request(false).updateDisk, nullptr);
  EXPECT_TRUE(ui.messages().empty());

  // Update without carrying descriptions over warns first; No goes back to the options.
  state.Prepare(TAddDiskMode::amNewDisk, nullptr, catalog);
  ASSERT_TRUE(state.SelectDrive(stickDrive(), {}));
  // Just one answer is queued: the first OK uses it for the warning, and the second needs none
  // because keepCurrent is on by then.
  ui.answer(ui::mbNo);
  EXPECT_EQ(ok(TDiskSelectAnswer::dsUpdate, 1), TOkStep::okShowOptions);
  state.Options().keepCurrent = true;
  EXPECT_EQ(ok(TDiskSelectAnswer::dsUpdate, 1), TOkStep::okClose);
  // Index 1 was picked, so the second of the two disks is updated.
  EXPECT_EQ(state.Request(false).updateDisk, second);
  EXPECT_EQ(state.Mode(), TAddDiskMode::amNewDisk);
  // keepCurrent was switched on by hand before OK, so descriptions come from all disks, as in the
  // second row of the single-match test.
  EXPECT_TRUE(state.Request(false).options.carryFromAllDisks);
}

TEST_F(AddDiskStateTest, RecognitionRules) {
  // A different label, serial or capacity is another medium; a compressed disk is not
  // compared by capacity; a virtual disk matches only the folder it was catalogued from.
  struct Case {
    const char* what;
    // `change` alters the catalogued record and `root` is the dialog's choice, so each row makes
    // one side differ from the other while the stick stays the same.
    std::function<void(TDiskRec&)> change;
    QByteArray root;  // the dialog's virtual root
    bool matches;
  } cases[] = {
      {"same", [](TDiskRec&) {}, {}, true},
      {"label case", [](TDiskRec& d) { d.VolumeLabel = "STICK"; }, {}, false},
      {"serial", [](TDiskRec& d) { d.SerialNumber ^= 1; }, {}, false},
      {"capacity", [](TDiskRec& d) { d.TotalClusters += 1; }, {}, false},
      {"compressed capacity",
       [](TDiskRec& d) {
         // The same difference as in the row before, which broke the match there; the compressed
         // flag is what makes it irrelevant.
         d.TotalClusters += 1;
         d.Kind |= ifCompressed;
       },
       {},
       true},
      {"floppy family", [](TDiskRec& d) { d.MediaKind = 7; }, {}, false},
      {"virtual disk, whole volume",
       [](TDiskRec& d) {
         // The catalogued disk covers a folder and the dialog has the whole volume selected, so
         // the two are different disks.
         d.Kind |= ifVirtualRoot;
         d.RootPath = "\\PHOTOS\\";
       },
       {},
       false},
      {"virtual disk, its own folder",
       [](TDiskRec& d) {
         d.Kind |= ifVirtualRoot;
         d.RootPath = "\\PHOTOS\\";
       },
       "\\PHOTOS\\", true},
      {"virtual disk, another folder that exists",
       [](TDiskRec& d) {
         d.Kind |= ifVirtualRoot;
         d.RootPath = "\\PHOTOS\\";
       },
       "\\OTHER\\", false},
      {"virtual disk, folder name in other case",
       [](TDiskRec& d) {
         // Folder names are compared with their case, even though the stick is mounted as vfat.
         d.Kind |= ifVirtualRoot;
         d.RootPath = "\\photos\\";
       },
       "\\PHOTOS\\", false},
      {"virtual disk, folder gone",
       [](TDiskRec& d) {
         // The fake machine has no folder GONE. A catalogued folder that has vanished does not let
         // another folder take its place.
         d.Kind |= ifVirtualRoot;
         d.RootPath = "\\GONE\\";
       },
       "\\PHOTOS\\", false},
      {"volume disk, virtual choice", [](TDiskRec&) {}, "\\PHOTOS\\", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One disk per case, deleted at the end of the loop, so that no earlier record can be the one
    // that matches.
    DBNode* disk = catalogue(catalog, "Disk");
    // The record is altered after it was filled from the stick, so it is the catalogued side that
    // departs from the medium.
    c.change(*AsDisk(disk->Data));
    state.Prepare(TAddDiskMode::amNewDisk, nullptr, catalog);
    ASSERT_TRUE(state.SelectDrive(stickDrive(), c.root));
    // The comparison covers both outcomes: a row expecting no match passes when the target is
    // anything but this disk.
    EXPECT_EQ(state.TargetDisk() == disk, c.matches);
    DeleteItemNode(disk);
  }
}

TEST_F(AddDiskStateTest, TwoFolderDisksOfOneDriveAreToldApartByTheirRoots) {
  // With no serial number to tell volumes apart, the folder is all that names the disk:
  // another folder of the drive is a new disk, never offered as an update of the first.
  m.links["/dev/sdb1"] = media::TVolumeTags{true, "STICK", "", ""};
  m.folders.insert("/media/stick/OTHER");
  m.folders.insert("/media/stick/THIRD");
  DBNode* photos = catalogue(catalog, "Photos", "\\PHOTOS\\");
  DBNode* otherDisk = catalogue(catalog, "Other", "\\OTHER\\");
  ASSERT_EQ(AsDisk(photos->Data)->SerialNumber, 0u);
  struct Case {
    QByteArray root;
    DBNode* target;
  } cases[] = {{"\\PHOTOS\\", photos}, {"\\OTHER\\", otherDisk}, {"\\THIRD\\", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root.toStdString());
    ui.clear();
    state.Prepare(TAddDiskMode::amNewDisk, nullptr, catalog);
    ASSERT_TRUE(state.SelectDrive(stickDrive(), {}));
    state.SetVirtualRoot(c.root);
    EXPECT_EQ(state.TargetDisk(), c.target);
    EXPECT_EQ(state.MatchingDisks().size(), c.target ? 1u : 0u);
    // A new one is named after its folder, not after the volume.
    EXPECT_EQ(state.DiskName(), c.target ? c.target->Text : QByteArray("THIRD"));
    EXPECT_TRUE(state.StatusLine().endsWith(c.target ? ", already exists in catalog"
                                                     : ", not found in catalog"));
    if (c.target) ui.answer(ui::mbCancel);
    EXPECT_EQ(ok(), c.target ? TOkStep::okStay : TOkStep::okClose);
    EXPECT_EQ(ui.messages().size(), c.target ? 1u : 0u);  // "Update Old Data?" or nothing
    if (!c.target) {
      const scan::TScanRequest r = state.Request(false);
      EXPECT_EQ(r.updateDisk, nullptr);
      EXPECT_EQ(r.rootPath, c.root);
      EXPECT_EQ(r.catalog, catalog);
    }
  }
}

TEST_F(AddDiskStateTest, UpdateModeMatchAndItsWarnings) {
  // The disk lies in the second catalog while Prepare gets the first one as the current node, so
  // the two can be told apart below.
  DBNode* photos = catalogue(other, "Photos", "\\PHOTOS\\");
  state.Prepare(TAddDiskMode::amUpdateDisk, photos, catalog);
  EXPECT_EQ(state.Catalog(), other);  // the disk's own catalog, fixed
  // Choosing another catalog has no effect while a disk is being updated.
  state.SetCatalogIndex(0);
  EXPECT_EQ(state.Catalog(), other);
  EXPECT_TRUE(state.Options().keepCurrent);  // DescKeepCurrentCheck
  ASSERT_TRUE(state.SelectDrive(stickDrive(), "\\PHOTOS\\"));
  EXPECT_EQ(state.StatusLine().toStdString(),
            "Removable drive (stick), media match confirmed, ready to update");
  EXPECT_EQ(ok(), TOkStep::okClose);
  EXPECT_TRUE(ui.messages().empty());

  // Another virtual root of the same volume is not the disk: the user is warned.
  state.SetVirtualRoot("\\OTHER\\");
  EXPECT_EQ(state.StatusLine().toStdString(),
            "Removable drive (stick), does NOT match the media selected for update");
  // Declining the mismatch warning keeps the dialog open and asks nothing further.
  ui.answer(ui::mbNo);
  EXPECT_EQ(ok(), TOkStep::okStay);
  // Two answers for one OK: Yes accepts the mismatch, then No refuses to lose the descriptions,
  // which leads to the options.
  ui.answer(ui::mbYes);
  state.Options().keepCurrent = false;
  ui.answer(ui::mbNo);
  EXPECT_EQ(ok(), TOkStep::okShowOptions);
  const auto asked = ui.messages();
  // One question came from the first OK and two from the second, so index 1 is the mismatch
  // warning again and index 2 the one about descriptions.
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[1].caption, "Warning");
  EXPECT_TRUE(asked[1].text.startsWith("Properties of selected media do not match"));
  EXPECT_EQ(asked[2].text,
            "You did not choose to import existing descriptions for the disk you\r\nare "
            "updating. All existing descriptions will be lost! Proceed?");

  const scan::TScanRequest r = state.Request(false);
  // Despite the mismatch the request keeps the disk chosen for the update and its catalog, but
  // takes the folder selected now.
  EXPECT_EQ(r.updateDisk, photos);
  EXPECT_EQ(r.catalog, other);
  EXPECT_EQ(r.rootPath, "\\OTHER\\");
}

TEST_F(AddDiskStateTest, AMediumSwappedBeforeOkIsReadAgain) {
  DBNode* old = catalogue(catalog, "Holiday");
  state.Prepare(TAddDiskMode::amNewDisk, nullptr, catalog);
  ASSERT_TRUE(state.SelectDrive(stickDrive(), {}));
  ASSERT_EQ(state.TargetDisk(), old);
  // Reading the medium again must not replace a name the user has typed.
  state.SetDiskName("Typed");
  // The change comes after SelectDrive and before OK, so the state still holds the old match and
  // only a new reading in ConfirmOk can reveal the swap.
  m.links["/dev/sdb1"] = media::TVolumeTags{true, "OTHER", "0000-0001", ""};
  EXPECT_EQ(ok(), TOkStep::okClose);  // no "Update Old Data?": it is another medium now
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(state.Request(false).updateDisk, nullptr);
  EXPECT_EQ(state.DiskName(), "Typed");
}

TEST_F(AddDiskStateTest, SerialChangeDecision) {
  struct Case {
    // The first two fields are the settings and `answer` is what the callback returns. The last
    // three are the results: whether the callback ran, whether the serial changes, and whether
    // asking is still on afterwards.
    bool setSerial, askSerial;
    TSerialAnswer answer;
    bool asked, change, askAfter;
  } cases[] = {
      {true, true, {true, false}, true, true, true},
      {true, true, {false, true}, true, false, false},  // "don't ask again" turns asking off
      {true, false, {}, false, true, false},
      {false, true, {}, false, false, true},
  };
  // The serial matters only when a matching disk exists and the medium is added as a new one, so
  // each case needs this disk and the No below.
  catalogue(catalog, "Holiday");
  for (const Case& c : cases) {
    settings.SetSerialCheck = c.setSerial;
    settings.SerialAskCheck = c.askSerial;
    // Cleared so that the last check of the loop sees only what the serial decision changes.
    settings.SettingsModified = false;
    state.Prepare(TAddDiskMode::amNewDisk, nullptr, catalog);
    ASSERT_TRUE(state.SelectDrive(stickDrive(), {}));
    ui.answer(ui::mbNo);  // add as new
    ASSERT_EQ(ok(), TOkStep::okClose);
    bool asked = false;
    EXPECT_EQ(state.DecideSerialChange([&] {
      asked = true;
      return c.answer;
    }),
              c.change);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(settings.SerialAskCheck, c.askAfter);
    // Just the second row turns asking off, and only then do the settings count as modified.
    EXPECT_EQ(settings.SettingsModified, c.askSerial != c.askAfter);
  }
  // A folder taken as virtual root is told apart by its path: no new serial.
  catalogue(catalog, "Photos", "\\PHOTOS\\");
  settings.SetSerialCheck = true;
  // These are the settings of the third row, which changed the serial without asking; the folder
  // is the one difference, and it makes the answer false.
  settings.SerialAskCheck = false;
  state.Prepare(TAddDiskMode::amNewDisk, nullptr, catalog);
  ASSERT_TRUE(state.SelectDrive(stickDrive(), "\\PHOTOS\\"));
  ui.answer(ui::mbNo);
  ASSERT_EQ(ok(), TOkStep::okClose);
  EXPECT_FALSE(state.DecideSerialChange([] { return TSerialAnswer{true}; }));
}

TEST_F(AddDiskStateTest, OptionRulesAndDefaults) {
  settings.InsideZipCheck = true;
  settings.SetDescSourceChecked(settings::dsArchiveComment, true);
  state.Prepare(TAddDiskMode::amNewDisk, nullptr, catalog);
  EXPECT_FALSE(state.Options().keepCurrent);  // a new disk starts without carry-over
  EXPECT_FALSE(state.ArchiveQuickScanEnabled());
  EXPECT_TRUE(state.ArchiveDescOnlyEnabled());
  // Browsing archives and importing their comments depend on each other: switching browsing off
  // also drops the comment import, and switching the import on brings browsing back.
  state.SetBrowseArchives(false);
  EXPECT_FALSE(state.Options().importSources[settings::dsArchiveComment]);
  EXPECT_FALSE(state.ArchiveDescOnlyEnabled());
  state.SetImportComment(true);
  EXPECT_TRUE(state.Options().browseArchives);
  // Browsing is still on here, so it is the lack of any import source that disables the option.
  state.Options().importSources.fill(false);
  EXPECT_FALSE(state.ArchiveDescOnlyEnabled());

  state.Options().importSources[settings::dsFilesBbs] = true;
  state.Options().ejectMedia = false;
  state.Options().archiveQuickScan = true;
  // Cleared so that the flag checked next can only come from StoreDefaults.
  settings.SettingsModified = false;
  state.StoreDefaults();
  EXPECT_TRUE(settings.SettingsModified);
  EXPECT_TRUE(settings.DescSourceChecked(settings::dsFilesBbs));
  // The archive comment was switched on in the settings at the start and off in the options since,
  // so this shows that cleared sources are stored too, not just the chosen ones.
  EXPECT_FALSE(settings.DescSourceChecked(settings::dsArchiveComment));
  EXPECT_FALSE(settings.EjectMediaCheck);
  EXPECT_TRUE(settings.ArchiveQuickScan);
  EXPECT_FALSE(settings.DescKeepCurrentCheck);

  // A drive that is not ready is not selected.
  m.unreadable.insert("/media/stick");
  // Cancel answers the "Drive Not Ready" question, which leaves the state without a drive and
  // without a name.
  ui.answer(ui::mbCancel);
  EXPECT_FALSE(state.SelectDrive(stickDrive(), {}));
  EXPECT_FALSE(state.DriveSelected());
  EXPECT_EQ(state.DiskName(), "");
  EXPECT_EQ(ui.messages().at(0).caption, "Drive Not Ready");
}

// An update offers the description files its disk was scanned with, whatever the settings
// check; a disk of an older catalog, which does not know them, takes the settings'.
TEST_F(AddDiskStateTest, AnUpdateReadsTheDescriptionFilesItsDiskWasScannedWith) {
  settings.SetDescSourceChecked(settings::dsFileIdDiz, true);
  settings.InsideZipCheck = false;
  DBNode* known = catalogue(catalog, "Known");
  AsDisk(known->Data)->DescSources = descfiles::DiskSourcesByte({false, true, true, true});
  DBNode* older = catalogue(catalog, "Older");
  using Sources = std::array<bool, settings::kDescSources>;
  // The comment needs archives listed as folders, which the settings turned off.
  const std::pair<DBNode*, Sources> cases[] = {{known, {false, true, true, false}},
                                               {older, {true, false, false, false}}};
  for (const auto& [disk, sources] : cases) {
    SCOPED_TRACE(disk->Text.constData());
    state.Prepare(TAddDiskMode::amUpdateDisk, disk, catalog);
    EXPECT_EQ(state.Options().importSources, sources);
  }
  // Recognised and updated through "Update Old Data?": the disk's sources join those checked.
  AsDisk(older->Data)->DescSources = descfiles::DiskSourcesByte({false, false, true, false});
  DBNode* only = older;
  DeleteItemNode(known);
  state.Prepare(TAddDiskMode::amNewDisk, nullptr, catalog);
  ASSERT_TRUE(state.SelectDrive(stickDrive(), {}));
  ASSERT_EQ(state.TargetDisk(), only);
  ui.answer(ui::mbYes);
  ASSERT_EQ(ok(), TOkStep::okClose);
  EXPECT_EQ(state.Request(false).options.descriptions.enabled, (Sources{true, false, true, false}));
}

TEST_F(AddDiskStateTest, AFailedSerialWriteEndsTheScanWithTheErrorAndAddsNothing) {
  // A FAT16 boot sector on the stick, whose writing fails.
  QByteArray boot(512, '\0');
  boot[11] = 0;
  boot[12] = 2;     // 512 bytes per sector
  boot[13] = 4;     // sectors per cluster
  boot[14] = 1;     // reserved sectors
  boot[16] = 2;     // FATs
  boot[22] = 32;    // sectors per FAT
  boot[38] = 0x29;  // extended boot record
  boot[510] = char(0x55);
  boot[511] = char(0xAA);
  m.devices["/dev/sdb1"] = boot;
  m.writesBeforeFailure = 0;
  DBNode* old = catalogue(catalog, "Holiday");
  state.Prepare(TAddDiskMode::amNewDisk, nullptr, catalog);
  ASSERT_TRUE(state.SelectDrive(stickDrive(), {}));
  ui.answer(ui::mbNo);  // add as new: the medium needs a serial of its own
  ASSERT_EQ(ok(), TOkStep::okClose);
  settings.SerialAskCheck = false;
  const scan::TScanRequest request = state.Request(state.DecideSerialChange({}));
  ASSERT_TRUE(request.changeSerial);

  scan::TScanProgress progress;  // shows nothing, never cancelled
  ui.clear();
  const scan::TScanOutcome outcome = RunAddDisk(request, progress);
  EXPECT_FALSE(outcome.succeeded);
  EXPECT_FALSE(outcome.cancelled);
  EXPECT_TRUE(ui.messages().empty());  // shown once the progress window is gone
  ReportScanEnd(outcome);
  const auto shown = ui.messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Error");
  EXPECT_TRUE(shown[0].text.startsWith("The disk scan was terminated and canceled"));
  EXPECT_EQ(catalog->children(), (std::vector<DBNode*>{old}));
  EXPECT_EQ(m.devices["/dev/sdb1"], boot);
}
