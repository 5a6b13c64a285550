/*
 * Catalogues a medium of a simulated machine, alters the stored record or the machine, and checks
 * whether FindMedia still matches the two and what it asks the user when it does not. The fixture
 * supplies the machine, a recorder for message boxes and a scripted Insert Media prompt, the last
 * for removable media only. FindMedia takes a node, an interactive flag that permits questions and
 * a manual flag that offers manual selection. The last test checks ReadMediaInfo, which fills the
 * records that the other tests compare against.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "media/FakeMachine.h"
#include "media/FindMedia.h"
#include "media/InsertMediaPrompt.h"
#include "media/MediaInfo.h"
#include "media/MediaKinds.h"
#include "media/MountTable.h"
#include "model/Model.h"
#include "support/FakeUi.h"

using namespace media;

namespace {

// Answers the Insert Media question from a queue; `onAsk` may change the machine (the user
// inserting the medium).
class FakePrompt final : public TInsertMediaPrompt {
 public:
  // Registers itself for its lifetime, so FindMedia reaches this prompt without being handed it.
  FakePrompt() { SetInsertMediaPrompt(this); }
  ~FakePrompt() override { SetInsertMediaPrompt(nullptr); }
  InsertMediaAnswer Ask(const TInsertMediaRequest& request) override {
    requests.push_back(request);
    // Runs before the answer is returned, so a medium mounted here is already present when
    // FindMedia looks again.
    if (onAsk) onAsk();
    EXPECT_FALSE(answers.empty()) << "unexpected Insert Media question";
    // The unexpected question has failed the test by now; Cancel ends the search instead of
    // letting it ask forever.
    if (answers.empty()) return InsertMediaAnswer::Cancel;
    InsertMediaAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  std::deque<InsertMediaAnswer> answers;
  std::vector<TInsertMediaRequest> requests;
  std::function<void()> onAsk;
};

// Tests share device facts set up in advance, but only the root is mounted at the start. Facts are
// keyed by device or mount point and outlive a mount, so a medium that is unmounted and mounted
// again keeps its serial, label and capacity.
class FindMediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    catalogNode = AddCatalogNode(tree, "Catalog", NewCatalogRec());
    m.blocks["/dev/sda1"] = testsupport::BlockFacts("sda1", false);
    m.blocks["/dev/sdb1"] = testsupport::BlockFacts("sdb1", true);
    m.blocks["/dev/sr0"] = testsupport::BlockFacts("sr0", true);
    m.links["/dev/sda1"] = TVolumeTags{true, "", "3f8e2c10-5d6b-4c1e-9a7f-0b1c2d3e4f50", ""};
    m.links["/dev/sdb1"] = TVolumeTags{true, "STICK", "1234-5678", ""};
    m.links["/dev/sr0"] = TVolumeTags{true, "DISC1", "2020-01-01-12-00-00-00", ""};
    // Block size, total blocks, free blocks and longest name. The stick's 4096-byte blocks over
    // 512-byte sectors become 8 sectors per cluster in its record.
    m.spaces["/"] = TSpaceFacts{4096, 5000000, 1000000, 255};
    m.spaces["/media/stick"] = TSpaceFacts{4096, 1000000, 500000, 1530};
    m.spaces["/media/cd"] = TSpaceFacts{2048, 300000, 0, 255};
    mountRoot();
  }
  void mountRoot() { m.mount("/", "/dev/sda1", "ext4"); }
  void mountStick() { m.mount("/media/stick", "/dev/sdb1", "vfat"); }
  void mountCd() { m.mount("/media/cd", "/dev/sr0", "iso9660"); }

  // Catalogues the medium now in `mountPoint` as a disk and gives a folder node inside it.
  DBNode* Catalogue(const QString& mountPoint, const QByteArray& name = "My disk") {
    auto* disk = NewDiskRec(255);
    const TDriveList drives = ListDrives();
    // The mount point must be in the mount table by now, because the result of FindDrive is
    // dereferenced unchecked.
    ReadMediaInfo(*FindDrive(drives, mountPoint), *disk);
    DBNode* diskNode = AddDiskNode(catalogNode, name, disk);
    return AddFolderNode(diskNode, "DOCS", NewFolderRec(diskNode));
  }
  // Gives a reference to the record stored in the tree, so a test's edits are what the next
  // FindMedia compares. Any node inside the disk will do, such as the folder from Catalogue.
  static TDiskRec& DiskOf(DBNode* node) { return *ItemDisk(node->Data); }

  testsupport::FakeMachine m;
  testsupport::FakeUi ui;
  FakePrompt prompt;
  DBTree tree;
  DBNode* catalogNode = nullptr;
};

}  // namespace

TEST_F(FindMediaTest, FindsTheCataloguedMedium) {
  mountStick();
  mountCd();
  DBNode* folder = Catalogue("/media/cd");
  // The search starts from a folder inside the disk; the last check of this test starts from the
  // disk node itself and finds the same drive.
  const TFoundMedia found = FindMedia(folder, true, true);
  EXPECT_EQ(found.result, TFoundMedia::fmFound);
  EXPECT_EQ(found.drive.mountPoint, "/media/cd");
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_GE(ui.eventsProcessed, 1);
  EXPECT_EQ(FindMedia(folder->parent(), false, false).drive.mountPoint, "/media/cd");
}

// Each case changes one property of the record while the mounted stick stays the same. The
// catalogued label is "Stick", made from the tag STICK, so even the raw tag's spelling no longer
// matches. A capacity that differs by one cluster is fatal unless the record is marked compressed.
TEST_F(FindMediaTest, SerialLabelFamilyAndCapacityMustAgree) {
  mountStick();
  DBNode* folder = Catalogue("/media/stick");
  TDiskRec& disk = DiskOf(folder);
  // A copy, not a reference: it restores the record before each case, so changes do not add up.
  const TDiskRec original = disk;
  struct Case {
    const char* what;
    std::function<void(TDiskRec&)> change;
    bool found;
  } cases[] = {
      {"as catalogued", [](TDiskRec&) {}, true},
      {"other serial", [](TDiskRec& d) { d.SerialNumber ^= 1; }, false},
      {"label case", [](TDiskRec& d) { d.VolumeLabel = "STICK"; }, false},
      {"label length", [](TDiskRec& d) { d.VolumeLabel += ' '; }, false},
      {"other capacity", [](TDiskRec& d) { d.TotalClusters -= 1; }, false},
      {"other capacity, compressed",
       [](TDiskRec& d) {
         d.TotalClusters -= 1;
         SetItemKind(&d, ifCompressed, true);
       },
       true},
      {"ZIP disk in a removable drive", [](TDiskRec& d) { d.MediaKind = mkZip100; }, true},
      {"JAZ disk", [](TDiskRec& d) { d.MediaKind = mkJaz1GB; }, true},
      {"floppy disk", [](TDiskRec& d) { d.MediaKind = mkFloppy35HD; }, false},
  };
  for (const Case& c : cases) {
    disk = original;
    c.change(disk);
    EXPECT_EQ(FindMedia(folder, false, false).result == TFoundMedia::fmFound, c.found) << c.what;
  }
}

TEST_F(FindMediaTest, VirtualRootMatchesWhenItsFolderExists) {
  mountStick();
  DBNode* folder = Catalogue("/media/stick");
  TDiskRec& disk = DiskOf(folder);
  SetItemKind(&disk, ifVirtualRoot, true);
  // The stored path uses backslashes and is looked up below the mount point, here as
  // /media/stick/Photos/2024.
  disk.RootPath = "\\Photos\\2024\\";
  disk.TotalClusters = 1;  // capacity plays no part
  EXPECT_EQ(FindMedia(folder, false, false).result, TFoundMedia::fmNone);
  m.folders.insert("/media/stick/Photos/2024");
  EXPECT_EQ(FindMedia(folder, false, false).result, TFoundMedia::fmFound);
}

TEST_F(FindMediaTest, HugeVolumesCompareTheirCapacityIn64Bits) {
  // 2^32 blocks of 4096 bytes make 2^44 bytes. The block count alone no longer fits 32 bits, where
  // it would be cut to 0.
  m.spaces["/"] = TSpaceFacts{4096, 1ULL << 32, 7, 255};  // 16 TiB
  DBNode* folder = Catalogue("/");
  EXPECT_EQ(FindMedia(folder, false, false).drive.mountPoint, "/");
}

TEST_F(FindMediaTest, MissingNonRemovableDiskIsNamedWithRetryAndCancel) {
  DBNode* folder = Catalogue("/");
  // The root is still mounted but no longer matches the record, so the disk counts as missing. The
  // label is set because the message quotes it.
  DiskOf(folder).SerialNumber = 1;
  DiskOf(folder).VolumeLabel = "DATA";
  // OK is offered only with manual and means manual selection. Retry searches again and, as
  // nothing has changed, leads to a second question. Without interactive nothing is asked,
  // whatever manual says.
  struct Case {
    bool interactive, manual;
    std::vector<ui::MsgButton> answers;
    TFoundMedia::Result result;
    int questions;
  } cases[] = {
      {true, true, {ui::mbOK}, TFoundMedia::fmManualSelect, 1},
      {true, false, {ui::mbCancel}, TFoundMedia::fmNone, 1},
      {true, false, {ui::mbRetry, ui::mbCancel}, TFoundMedia::fmNone, 2},
      {false, true, {}, TFoundMedia::fmNone, 0},
  };
  for (const Case& c : cases) {
    ui.clear();
    for (ui::MsgButton b : c.answers) ui.answer(b);
    EXPECT_EQ(FindMedia(folder, c.interactive, c.manual).result, c.result);
    // Must be an ASSERT: the checks below read the first message, which would not exist if the
    // count were wrong.
    ASSERT_EQ(ui.messages().size(), size_t(c.questions));
    if (!c.questions) continue;
    EXPECT_EQ(ui.messages()[0].caption, "Disk Not Mounted");
    EXPECT_TRUE(ui.messages()[0].text.startsWith("Disk \"My disk\" (label DATA) is not mounted."))
        << ui.messages()[0].text.toStdString();
    EXPECT_EQ(bool(ui.messages()[0].buttons & ui::mbOK), c.manual);
  }
}

TEST_F(FindMediaTest, NoDriveForTheKind) {
  DBNode* folder = Catalogue("/");
  // None of the mounted drives is a network drive, so the search gives up with a notice instead of
  // offering a retry.
  DiskOf(folder).MediaKind = mkNetwork;
  EXPECT_EQ(FindMedia(folder, true, true).result, TFoundMedia::fmNone);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].caption, "No such device");
  EXPECT_EQ(ui.messages()[0].text,
            "Sorry, there is no such device installed that could accept this media type.");
  ui.clear();
  EXPECT_EQ(FindMedia(folder, false, true).result, TFoundMedia::fmNone);
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(FindMediaTest, AsksForARemovableMediumUntilItIsThere) {
  mountCd();
  DBNode* folder = Catalogue("/media/cd", "Holiday photos");
  // Empties the whole mount table, the root included, which is why the root is mounted again next.
  m.unmountAll();
  mountRoot();
  prompt.answers = {InsertMediaAnswer::OK, InsertMediaAnswer::OK};
  int asked = 0;
  prompt.onAsk = [&] {
    // The first OK finds the drive still empty and leads to a second question; the disc mounted
    // during that one is found after the second OK.
    if (++asked == 2) mountCd();  // the disc is inserted at the second question
  };
  const TFoundMedia found = FindMedia(folder, true, false);
  EXPECT_EQ(found.result, TFoundMedia::fmFound);
  EXPECT_EQ(found.drive.mountPoint, "/media/cd");
  ASSERT_EQ(prompt.requests.size(), 2u);
  EXPECT_EQ(prompt.requests[0].diskName, "Holiday photos");
  EXPECT_EQ(prompt.requests[0].typeLine, "(Media type: CD-ROM)");
  EXPECT_FALSE(prompt.requests[0].allowManual);
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(FindMediaTest, InsertMediaCancelAndManualSelect) {
  mountStick();
  DBNode* folder = Catalogue("/media/stick");
  SetItemKind(&DiskOf(folder), ifVirtualRoot, true);
  // The stick itself is mounted and matches, but this folder is not among the machine's folders,
  // so the virtual root is not found.
  DiskOf(folder).RootPath = "\\Missing\\";
  prompt.answers = {InsertMediaAnswer::Cancel, InsertMediaAnswer::ManualSelect};
  EXPECT_EQ(FindMedia(folder, true, true).result, TFoundMedia::fmNone);
  EXPECT_EQ(FindMedia(folder, true, true).result, TFoundMedia::fmManualSelect);
  ASSERT_EQ(prompt.requests.size(), 2u);
  EXPECT_EQ(prompt.requests[0].typeLine, "(Media type: Virtual Removable drive)");
  EXPECT_TRUE(prompt.requests[0].allowManual);
  // The answer queue is empty by now, so a question here would also fail inside FakePrompt.
  EXPECT_EQ(FindMedia(folder, false, true).result, TFoundMedia::fmNone);  // never asks
  EXPECT_EQ(prompt.requests.size(), 2u);
}

TEST_F(FindMediaTest, UndeterminedKindCountsAsRemovable) {
  mountStick();
  DBNode* folder = Catalogue("/media/stick");
  // The same stick is still mounted, yet without a known kind it is not accepted. The question
  // goes to the Insert Media prompt, as for removable media, and not to a message box.
  DiskOf(folder).MediaKind = mkUndetermined;
  prompt.answers = {InsertMediaAnswer::Cancel};
  EXPECT_EQ(FindMedia(folder, true, true).result, TFoundMedia::fmNone);
  EXPECT_EQ(prompt.requests.size(), 1u);
}

TEST_F(FindMediaTest, NodeOutsideADisk) {
  // Neither node lies in a disk, so there is nothing to search for. A prompt would fail the test
  // too, as no answer is queued.
  EXPECT_EQ(FindMedia(catalogNode, true, true).result, TFoundMedia::fmNone);
  EXPECT_EQ(FindMedia(nullptr, true, true).result, TFoundMedia::fmNone);
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(FindMediaTest, ReadMediaInfoFillsAFreshDiskImage) {
  mountStick();
  TDiskRec disk;
  // Leftovers from earlier use; reading the medium must clear them, including the virtual root
  // flag.
  disk.FileCount = 99;
  disk.RootPath = "\\old\\";
  disk.Kind = ikDisk | ifVirtualRoot;
  ReadMediaInfo(TDrive{"/media/stick", "/dev/sdb1", "vfat", {}, {}}, disk);
  EXPECT_EQ(disk.Kind, ikDisk | ifInSearch);
  EXPECT_EQ(disk.Kind, 35);
  EXPECT_EQ(disk.FileCount, 0);
  EXPECT_TRUE(disk.RootPath.isEmpty());
  EXPECT_EQ(disk.FileOffset, -1);
  EXPECT_EQ(disk.MediaKind, mkRemovable);
  EXPECT_EQ(disk.VolumeLabel, "Stick");
  EXPECT_EQ(disk.FileSystem, "FAT32");
  // The hexadecimal digits of the volume's UUID 1234-5678, without the dash.
  EXPECT_EQ(disk.SerialNumber, 0x12345678u);
  EXPECT_EQ(disk.MaxNameLength, 1530);
  EXPECT_EQ(disk.BytesPerSector, 512);
  EXPECT_EQ(disk.SectorsPerCluster, 8);
  EXPECT_EQ(disk.TotalClusters, 1000000);
  EXPECT_EQ(disk.FreeClusters, 500000);
  EXPECT_GT(disk.CatalogedOn, 40000.0);

  // This device has no block, tag or space facts, so the flags must come out right without them.
  // The compress option in the mount table is there to give ifCompressed.
  m.mount("/home", "/dev/sda2", "btrfs", "rw,compress=zstd");
  ReadMediaInfo(TDrive{"/home", "/dev/sda2", "btrfs", {}, {}}, disk);
  EXPECT_EQ(disk.Kind, ikDisk | ifInSearch | ifCompressed);
}
