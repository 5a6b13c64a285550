// "Copy To..." as a background job: the files are copied off the owner's thread, the
// progress, the medium and the overwrite question on the owner's. Meant to run under
// ThreadSanitizer too (scripts/test.sh --tsan).
#include <thread>

#include "FileOpsFixture.h"
#include "fileops/CopyJob.h"

namespace {

class TThreadView : public fileops::TCopyView {
 public:
  void ShowStatus(const QString& text) override {
    offOwner |= std::this_thread::get_id() != owner_;
    statuses << text;
  }
  void ShowProgress(double, double) override { offOwner |= std::this_thread::get_id() != owner_; }
  QStringList statuses;
  bool offOwner = false;

 private:
  const std::thread::id owner_ = std::this_thread::get_id();
};

TEST_F(FileOpsFixture, TheCopyJobCopiesApartAndAsksOnTheOwnersThread) {
  testsupport::EnsureCoreApp();
  TFileEntryRec* a = file("a.txt", "alpha");
  TFileEntryRec* b = file("Doc/b.txt", "bravo");
  testsupport::writeFile(dest + "/a.txt", "old");
  const std::thread::id owner = std::this_thread::get_id();
  bool locatedOnOwner = false, askedOnOwner = false;
  TThreadView view;
  fileops::TCopyJob job(dest, fileops::TCopyOptions(), {a, b}, view);
  job.Run().locateMedium = [&](DBNode*) {
    locatedOnOwner = std::this_thread::get_id() == owner;
    return std::optional<QString>(medium);
  };
  job.Run().askOverwrite = [&](const QString&, const QString&, const QString&) {
    askedOnOwner = std::this_thread::get_id() == owner;
    return fileops::TOverwriteReply{fileops::TOverwriteAnswer::Yes, false};
  };
  job.Start();
  job.Wait();
  EXPECT_TRUE(locatedOnOwner);
  EXPECT_TRUE(askedOnOwner);
  EXPECT_FALSE(view.offOwner);
  EXPECT_EQ(view.statuses.last(), "Finished.");
  EXPECT_EQ(job.Run().FilesCopied(), 2);
  EXPECT_EQ(text(dest + "/a.txt"), "alpha");
  EXPECT_EQ(text(dest + "/b.txt"), "bravo");  // a file is copied without its folders
}

}  // namespace
