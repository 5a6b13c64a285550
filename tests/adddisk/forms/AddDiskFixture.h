/*
 * Builds a simulated machine and two empty catalogs for tests of the add/update-disk dialog. SetUp
 * describes each volume in tables keyed by device or by mount point, and the mounts tie the two
 * together. Catalogue() then reads a mounted volume through the media functions and stores it as a
 * disk, which the dialog can later recognise. Requests for a medium are answered with Manual
 * Select, and message boxes take scripted answers that must be used up when the test ends.
 */
#pragma once
// A machine with a hard disk at "/", a CD-ROM and a USB stick, catalogs in memory, and the
// add/update-disk dialog driven offscreen while it is shown modally.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "adddisk/forms/TAddDiskForm.h"
#include "adddisk/forms/WhenShown.h"
#include "media/FakeMachine.h"
#include "media/InsertMediaPrompt.h"
#include "media/MediaInfo.h"
#include "media/MountTable.h"
#include "media/forms/TDriveButton.h"
#include "model/Model.h"
#include "settings/TSettings.h"
#include "support/FakeUi.h"

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the global namespace,
// where QString lives.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace adddisktest {

// A medium asked for is never inserted: the user picks the drive by hand.
class ManualSelectPrompt final : public media::TInsertMediaPrompt {
 public:
  ManualSelectPrompt() { media::SetInsertMediaPrompt(this); }
  ~ManualSelectPrompt() override { media::SetInsertMediaPrompt(nullptr); }
  media::InsertMediaAnswer Ask(const media::TInsertMediaRequest&) override {
    return media::InsertMediaAnswer::ManualSelect;
  }
};

class AddDiskFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (qApp) return;
    // QApplication keeps references to argc and argv, so both must outlive this function.
    static int argc = 1;
    static char name[] = "test_adddisk_forms";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  void SetUp() override {
    m.blocks["/dev/sda1"] = testsupport::BlockFacts("sda1", false);
    m.blocks["/dev/sdb1"] = testsupport::BlockFacts("sdb1", true);
    m.blocks["/dev/sr0"] = testsupport::BlockFacts("sr0", true);
    m.links["/dev/sda1"] = media::TVolumeTags{true, "", "3f8e2c10-5d6b-4c1e-9a7f-0b1c2d3e4f50", ""};
    m.links["/dev/sdb1"] = media::TVolumeTags{true, "STICK", "1234-5678", ""};
    m.links["/dev/sr0"] = media::TVolumeTags{true, "DISC1", "2020-01-01-12-00-00-00", ""};
    m.spaces["/"] = media::TSpaceFacts{4096, 5000000, 1000000, 255};
    m.spaces["/media/stick"] = media::TSpaceFacts{4096, 1000000, 500000, 1530};
    m.spaces["/media/cd"] = media::TSpaceFacts{2048, 300000, 0, 255};
    m.mount("/", "/dev/sda1", "ext4");
    m.mount("/media/cd", "/dev/sr0", "iso9660");
    m.mount("/media/stick", "/dev/sdb1", "vfat");
    catalog = AddCatalogNode(tree, "Catalog", NewCatalogRec());
    other = AddCatalogNode(tree, "Other", NewCatalogRec());
  }
  // An answer left over means that an expected question was not asked.
  void TearDown() override { EXPECT_FALSE(ui.answersLeft()); }

  // Catalogues the medium now mounted at `mountPoint` as a disk of `into`.
  DBNode* Catalogue(const QString& mountPoint, const QByteArray& name, DBNode* into = nullptr) {
    auto* disk = NewDiskRec(255);
    const media::TDriveList drives = media::ListDrives();
    // FindDrive's result is dereferenced, so the mount point must be mounted at this moment.
    media::ReadMediaInfo(*media::FindDrive(drives, mountPoint), *disk);
    return AddDiskNode(into ? into : catalog, name, disk);
  }
  static media::TDriveButton* Button(adddisk::forms::TAddDiskForm& form,
                                     const QString& mountPoint) {
    for (media::TDriveButton* b : form.DriveButtons())
      if (b->drive().mountPoint == mountPoint) return b;
    return nullptr;
  }

  testsupport::FakeMachine m;
  testsupport::FakeUi ui;
  ManualSelectPrompt prompt;
  QTemporaryDir home;
  // Members are built in this order: the store needs the folder's path and the settings need the
  // store.
  settings::SettingsStore store{home.filePath("settings.store")};
  settings::TSettings settings{store};
  DBTree tree;
  DBNode* catalog = nullptr;
  DBNode* other = nullptr;
};

}  // namespace adddisktest
