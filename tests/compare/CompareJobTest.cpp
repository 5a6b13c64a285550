// Compare to Media and Compare Files to Catalog as background jobs: the walk runs off the
// owner's thread, the chains are read in and the questions asked on the owner's, and the
// lists are those of the command run directly. Meant to run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <QDir>
#include <thread>

#include "compare/CompareFixture.h"
#include "compare/CompareJob.h"
#include "media/FakeMachine.h"
#include "media/FindMedia.h"
#include "support/TestSupport.h"

namespace {

// Notes the thread of every change shown, and cancels on request.
class TThreadProgress : public compare::TCompareProgress {
 public:
  void SetText(const QString& text) override {
    texts << text;
    offOwner |= std::this_thread::get_id() != owner_;
  }
  void SetCounts(int, int, int, int) override {
    offOwner |= std::this_thread::get_id() != owner_;
  }
  bool CancelRequested() const override { return cancel; }
  QStringList texts;
  bool offOwner = false, cancel = false;

 private:
  const std::thread::id owner_ = std::this_thread::get_id();
};

class CompareJobTest : public CompareFixture {
 protected:
  CompareJobTest() {
    testsupport::EnsureCoreApp();
    // A volume made of values: no tool is run to probe a real one (ThreadSanitizer loses
    // track of this thread's locks after a child process is started with vfork).
    m.mount(tmp.path(), "/dev/sdd1", "ext4");
    m.blocks["/dev/sdd1"] = testsupport::BlockFacts("sdd1", false, 1000000000);
    m.links["/dev/sdd1"] = media::TVolumeTags{true, "VOL", "0bad-cafe", ""};
    m.spaces[tmp.path()] = media::TSpaceFacts{4096, 200000, 100000, 255};
    m.folders.insert(root);
  }
  testsupport::FakeMachine m;
};

TEST_F(CompareJobTest, TheCompareRunsApartAndAsksOnTheOwnersThread) {
  file("a.txt", "a");
  file("Docs/b.txt", "b");
  DBNode* disk = scanDisk();
  ASSERT_EQ(media::FindMedia(disk, false, false).result, media::TFoundMedia::fmFound);
  file("Docs/c.txt", "c");
  TThreadProgress shown;
  fakeUi.answer(ui::mbOK);  // the confirmation
  compare::TCompareJob job(disk, scan::TScanOptions(), shown);
  job.Start();
  job.Wait();
  EXPECT_FALSE(job.Failure());
  ASSERT_TRUE(job.Run());
  EXPECT_EQ(job.Run()->result.newFiles.count(), 1);
  EXPECT_EQ(job.Run()->result.same.size(), 2u);
  EXPECT_FALSE(shown.offOwner);
  EXPECT_TRUE(shown.texts.contains("Comparing to media, please wait..."));
  ASSERT_EQ(fakeUi.messages().size(), 1u);
  EXPECT_EQ(fakeUi.messages()[0].caption, "Compare to media");
  EXPECT_FALSE(cat.rec()->Modified);

  // Cancel in the progress window ends the job with nothing to show.
  fakeUi.answer(ui::mbOK);
  shown.cancel = true;
  compare::TCompareJob cancelled(disk, scan::TScanOptions(), shown);
  cancelled.Start();
  cancelled.Wait();
  EXPECT_FALSE(cancelled.Run());
}

TEST_F(CompareJobTest, TheCheckRunsApartWithTheWaitWindowOnTheOwnersThread) {
  file("same.txt", "12345");
  file("Docs/other.txt", "x");
  DBNode* disk = scanDisk();
  const QString checked = tmp.path() + "/checked";
  QDir().mkpath(checked);
  testsupport::writeFile(checked + "/same.txt", "abcde");
  testsupport::writeFile(checked + "/unknown.txt", "?");
  const compare::TCheckResult direct = compare::CheckFiles(
      checked, {disk}, compare::TCheckOptions(), compare::CheckRulesOf(checked));
  fakeUi.clear();
  compare::TCheckJob job(checked, {disk}, compare::TCheckOptions(), compare::CheckRulesOf(checked));
  job.Start();
  job.Wait();
  EXPECT_FALSE(job.Failure());
  const compare::TCheckResult& r = job.Result();
  EXPECT_FALSE(r.cancelled);
  EXPECT_EQ(r.notFound.count(), direct.notFound.count());
  EXPECT_EQ(r.found, direct.found);
  EXPECT_EQ(r.changed, direct.changed);
  EXPECT_FALSE(fakeUi.callsOf("wait").empty());
  EXPECT_FALSE(fakeUi.waitShowing);

  fakeUi.cancelWaitAfter(0);
  compare::TCheckJob cancelled(checked, {disk}, compare::TCheckOptions(),
                               compare::CheckRulesOf(checked));
  cancelled.Start();
  cancelled.Wait();
  EXPECT_TRUE(cancelled.Result().cancelled);
}

}  // namespace
