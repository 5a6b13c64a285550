#include <QLabel>
#include <QPushButton>

#include "GuiFixture.h"
#include "adddisk/forms/TAddDiskForm.h"
#include "adddisk/forms/WhenShown.h"
#include "mainwindow/TMediaNotice.h"
#include "media/FakeMachine.h"
#include "media/MediaInfo.h"
#include "media/MediaWatcher.h"
#include "media/MountTable.h"
#include "media/forms/TDriveButton.h"
#include "support/PrivateBus.h"

using adddisk::forms::TAddDiskForm;

namespace {

// A USB stick mounted at a temporary folder, told by a stand-in UDisks2 service on a bus of
// the test's own.
class InsertedMedia : public guitest::MainWindowFixture {
 protected:
  void SetUp() override {
    if (!bus.Running()) GTEST_SKIP() << "no dbus-daemon";
    m.blocks["/dev/sdd1"] = testsupport::BlockFacts("sdd1", true, 1000000000);
    m.links["/dev/sdd1"] = media::TVolumeTags{true, "STICK", "0bad-cafe", ""};
    m.spaces[volume.path()] = media::TSpaceFacts{4096, 200000, 100000, 255};
    m.mount(volume.path(), "/dev/sdd1", "vfat");
    MainWindowFixture::SetUp();
    standIn = std::make_unique<testsupport::UDisksStandIn>(bus.Connect());
    ASSERT_TRUE(standIn->Registered());
    standIn->AddDrive("stick", true, true, false);
    block = standIn->AddBlock("sdd1", "stick", false);
    watcher = std::make_unique<media::TMediaWatcher>(bus.Connect());
    form->WatchInsertedMedia(watcher.get());
    // Connected after the window: when it counts, the window has had its turn.
    QObject::connect(watcher.get(), &media::TMediaWatcher::MediumMounted, [this] { ++reports; });
  }

  // The stick gets mounted; returns once the window has heard of it.
  void Insert() {
    const int before = reports;
    standIn->Mount(block, {volume.path()});
    ASSERT_TRUE(guitest::WaitFor([&] { return reports > before; }));
  }
  TMediaNotice* Notice() const { return form->findChild<TMediaNotice*>("MediaNotice"); }

  // Takes the notice's offer and runs `body` while the dialog it opens shows.
  void TakeOffer(const std::function<void(TAddDiskForm&)>& body) {
    EXPECT_TRUE(adddisktest::WhileShown<TAddDiskForm>(
        [&] { QTest::mouseClick(Notice()->OfferBtn, Qt::LeftButton); }, body));
  }

  testsupport::FakeMachine m;
  QTemporaryDir volume;
  testsupport::PrivateBus bus;
  std::unique_ptr<testsupport::UDisksStandIn> standIn;
  std::unique_ptr<media::TMediaWatcher> watcher;
  QString block;
  int reports = 0;
};

TEST_F(InsertedMedia, TheOfferToAddOpensTheDialogWithTheDriveSelected) {
  DBNode* cat = OpenBuilt("Photos", [](testsupport::CatalogBuilder& b) { b.disk("Other"); });
  ClickNode(cat);
  ASSERT_FALSE(Notice()->isVisible());
  Insert();
  ASSERT_TRUE(Notice()->isVisible());
  EXPECT_EQ(Notice()->Text->text(), "A medium was mounted \"Stick\" at " + volume.path() +
                                        ". Add it to the catalog \"Photos\"?");
  EXPECT_EQ(Notice()->OfferBtn->text(), "Add Disk...");
  TakeOffer([&](TAddDiskForm& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Add New Disk");
    ASSERT_TRUE(dialog.SelectedButton());
    EXPECT_EQ(dialog.SelectedButton()->drive().mountPoint, volume.path());
    EXPECT_EQ(dialog.DiskName->text(), "Stick");
  });
  EXPECT_FALSE(Notice()->isVisible());
  EXPECT_EQ(cat->childCount(), 1);  // cancelled: nothing was added
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(InsertedMedia, ACataloguedDiskIsOfferedForUpdate) {
  // The disk the stick was catalogued as, in the second of two catalogs.
  DBNode* music = OpenBuilt("Music", [](testsupport::CatalogBuilder&) {});
  DBNode* photos = OpenBuilt("Photos", [this](testsupport::CatalogBuilder& b) {
    TDiskRec medium;
    media::ReadMediaInfo(*media::FindDrive(media::ListDrives(), volume.path()), medium);
    TDiskRec& disk = *AsDisk(b.disk("Holiday")->Data);
    disk.MediaKind = medium.MediaKind;
    disk.SerialNumber = medium.SerialNumber;
    disk.VolumeLabel = medium.VolumeLabel;
    disk.BytesPerSector = medium.BytesPerSector;
    disk.SectorsPerCluster = medium.SectorsPerCluster;
    disk.TotalClusters = medium.TotalClusters;
  });
  ClickNode(music);  // the current catalog is another one
  Insert();
  ASSERT_TRUE(Notice()->isVisible());
  EXPECT_EQ(Notice()->Text->text(), "The medium \"Stick\" at " + volume.path() +
                                        " is the disk \"Holiday\" of the catalog \"Photos\".");
  EXPECT_EQ(Notice()->OfferBtn->text(), "Update Disk...");
  TakeOffer([&](TAddDiskForm& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Update Disk");
    EXPECT_EQ(dialog.State().TargetDisk(), Child(photos, "Holiday"));
    ASSERT_TRUE(dialog.SelectedButton());
    EXPECT_EQ(dialog.SelectedButton()->drive().mountPoint, volume.path());
    EXPECT_TRUE(dialog.StatusBar->text().contains("media match confirmed"))
        << dialog.StatusBar->text().toStdString();
  });
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(InsertedMedia, NoNoticeWithTheSettingOffOrWithoutACatalog) {
  settings.InsertedMediaCheck = false;
  OpenBuilt("Photos", [](testsupport::CatalogBuilder&) {});
  Insert();
  EXPECT_FALSE(Notice()->isVisible());

  settings.InsertedMediaCheck = true;
  standIn->Mount(block, {});
  Insert();
  EXPECT_TRUE(Notice()->isVisible());
  // The last catalog closed takes the offer with it, and no later medium is offered.
  ui.answer(ui::mbOK);
  form->Action("MenuCloseAll")->trigger();
  ASSERT_TRUE(tree.roots().empty());
  EXPECT_FALSE(Notice()->isVisible());
  standIn->Mount(block, {});
  Insert();
  EXPECT_FALSE(Notice()->isVisible());
}

TEST_F(InsertedMedia, AnOfferForAMediumGoneSinceSaysSo) {
  OpenBuilt("Photos", [](testsupport::CatalogBuilder&) {});
  Insert();
  ASSERT_TRUE(Notice()->isVisible());
  m.unmountAll();
  QTest::mouseClick(Notice()->OfferBtn, Qt::LeftButton);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].text, "The medium at " + volume.path() + " is no longer mounted.");
  EXPECT_FALSE(Notice()->isVisible());
}

// The program on a machine without a system bus: the watcher is there, hears nothing and
// says nothing.
class NoBus : public guitest::MainWindowFixture {};

TEST_F(NoBus, TheWindowRunsAsBefore) {
  media::TMediaWatcher watcher(QDBusConnection(QStringLiteral("no-such-bus")));
  form->WatchInsertedMedia(&watcher);
  EXPECT_FALSE(watcher.Listening());
  OpenBuilt("Photos", [](testsupport::CatalogBuilder&) {});
  QTest::qWait(0);
  EXPECT_FALSE(form->findChild<TMediaNotice*>("MediaNotice")->isVisible());
  EXPECT_TRUE(ui.messages().empty());
}

}  // namespace
