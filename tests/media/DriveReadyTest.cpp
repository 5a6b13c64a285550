/*
 * Asks whether a drive can be read and whether its medium can be ejected, against a FakeMachine
 * instead of the real system. The machine installs itself as system access when constructed, so
 * each test creates it before the first call. Answers queued in FakeUi play the user.
 */
#include <gtest/gtest.h>

#include "media/DriveReady.h"
#include "media/Eject.h"
#include "media/FakeMachine.h"
#include "support/FakeUi.h"

using namespace media;

namespace {

const TDrive kCd{"/media/cd", "/dev/sr0", "iso9660", {}, {}};

}  // namespace

TEST(DriveReady, ReadyWhenMountedAndReadable) {
  testsupport::FakeMachine m;
  testsupport::FakeUi ui;
  EXPECT_FALSE(CheckDriveReady(kCd, false));  // not mounted
  m.mount("/media/cd", "/dev/sr0", "iso9660");
  EXPECT_TRUE(CheckDriveReady(kCd, false));
  // The mount stays, but FolderReadable consults this set first, so the folder now fails.
  m.unreadable.insert("/media/cd");
  EXPECT_FALSE(CheckDriveReady(kCd, false));
  EXPECT_TRUE(ui.calls().empty());
}

TEST(DriveReady, AsksUntilReadyOrCancelled) {
  testsupport::FakeMachine m;
  testsupport::FakeUi ui;
  m.mount("/media/cd", "/dev/sr0", "iso9660");
  // The first two looks fail and use up one Retry each; the third succeeds, hence two messages.
  m.notReadyFor["/media/cd"] = 2;
  ui.answer(ui::mbRetry);
  ui.answer(ui::mbRetry);
  EXPECT_TRUE(CheckDriveReady(kCd, true));
  ASSERT_EQ(ui.messages().size(), 2u);
  const testsupport::UiCall box = ui.messages()[0];
  EXPECT_EQ(box.caption, "Drive Not Ready");
  EXPECT_EQ(box.text, "Drive /media/cd is not ready!");
  EXPECT_EQ(box.buttons, ui::mbRetry | ui::mbCancel);
  EXPECT_EQ(box.icon, ui::MsgIcon::Error);

  ui.clear();
  // Unlike notReadyFor, this never runs out, so only Cancel ends the questions.
  m.unreadable.insert("/media/cd");
  ui.answer(ui::mbRetry);
  ui.answer(ui::mbCancel);
  EXPECT_FALSE(CheckDriveReady(kCd, true));
  EXPECT_EQ(ui.messages().size(), 2u);
  EXPECT_FALSE(ui.answersLeft());
}

TEST(Eject, UDisksFirstThenTheCdromRequest) {
  testsupport::FakeMachine m;
  // Only Unavailable goes on to the cdrom request. Failed is final, even with cdromEjects set to
  // true.
  struct Case {
    EjectOutcome udisks;
    bool cdrom, result;
    QStringList calls;
  } cases[] = {
      {EjectOutcome::Done, false, true, {"udisks /dev/sr0"}},
      {EjectOutcome::Failed, true, false, {"udisks /dev/sr0"}},
      {EjectOutcome::Unavailable, true, true, {"udisks /dev/sr0", "cdrom /dev/sr0"}},
      {EjectOutcome::Unavailable, false, false, {"udisks /dev/sr0", "cdrom /dev/sr0"}},
  };
  for (const Case& c : cases) {
    m.calls.clear();
    m.udisks = c.udisks;
    m.cdromEjects = c.cdrom;
    EXPECT_EQ(EjectMedia(kCd), c.result);
    EXPECT_EQ(m.calls, c.calls);
  }
  m.calls.clear();
  // An NFS source is not a local device, so neither way of ejecting is tried.
  EXPECT_FALSE(EjectMedia(TDrive{"/mnt/nfs", "srv:/x", "nfs", {}, {}}));
  EXPECT_TRUE(m.calls.isEmpty());
}
