// What Extract To may touch: nothing outside its destination whatever links lie in it or
// are swapped in, an existing file only after the answer allows it, and messages that say
// what went wrong on the output side.
#include <sys/mount.h>
#include <utime.h>

#include "ExtractFixture.h"

using fileops::TOverwriteAnswer;
using fileops::TOverwriteMode;
using fileops::TOverwriteReply;

namespace {

// Each case compares the state of `outside`, a sibling of `dest` in the same temporary folder,
// before and after an extraction.
class ExtractBoundsTest : public ExtractFixture {
 protected:
  ExtractBoundsTest() {
    outside = tmp.path() + "/outside";
    QDir().mkpath(outside);
    testsupport::writeFile(outside + "/victim", "victim");
    docs = archive("Pack/docs.zip", {{"Doc/a.txt", "alpha"}, {"Doc/b.txt", "bravo"}, {"notes.txt", "notes"}});
  }
  // Links are listed but not followed and files come with their content, so an overwritten victim
  // shows as well as a new or missing name.
  QStringList outsideState() const { return treeState(outside); }
  fileops::TExtractItemsResult extract(fileops::TOverwritePolicy& policy) {
    // Passing the archive's own record asks for all its members; the first flag keeps stored
    // folders, so Doc/a.txt lands in a Doc folder below `dest`.
    return fileops::ExtractItems({docs->Data}, dest, true, false, policy);
  }
  QString outside;
  DBNode* docs;
};

}  // namespace

TEST_F(ExtractBoundsTest, HostileDestinationsChangeNothingOutsideIt) {
  struct Case {
    const char* name;
    // Plants the hostile entry in a fresh, empty `dest` before the extraction starts.
    std::function<void(const QString& dest, const QString& outside)> prepare;
    bool swap;        // Doc becomes a link to `outside` while the question about b.txt is open
    const char* failure;  // in the message of the failed extraction; nullptr: it succeeds
  } cases[] = {
      {"file link at a member's name",
       [](const QString& dest, const QString& outside) { QFile::link(outside + "/victim", dest + "/notes.txt"); },
       false, nullptr},
      {"folder link where a stored folder goes",
       [](const QString& dest, const QString& outside) { QFile::link(outside, dest + "/Doc"); },
       false, "/Doc\" is a symbolic link: nothing is written through it."},
      {"link to the parent where a stored folder goes",
       [](const QString& dest, const QString&) { QFile::link("..", dest + "/Doc"); },
       false, "/Doc\" is a symbolic link: nothing is written through it."},
      {"folder link swapped in between the question and the write",
       [](const QString& dest, const QString&) {
         // Only b.txt exists beforehand, so the question is about it, and the swap happens after
         // the path was first looked at. A check made only before the question would miss the
         // link.
         QDir().mkpath(dest + "/Doc");
         testsupport::writeFile(dest + "/Doc/b.txt", "old b");
       },
       true, "/Doc\" is a symbolic link: nothing is written through it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(dest).removeRecursively();
    QDir().mkpath(dest);
    c.prepare(dest, outside);
    // Taken after `prepare`, so a difference can only come from the extraction or the swap.
    const QStringList before = outsideState();
    // This covers the ".." case: dest/Doc then leads to the temporary folder itself, and Doc/a.txt
    // written through it would appear there as a.txt, not in `outside`.
    const QStringList aboveBefore = QDir(tmp.path()).entryList(QDir::Files);
    fileops::TOverwritePolicy policy;
    policy.ask = [&](const QString&, const QString&, const QString&) {
      if (c.swap) {
        // The folder has to be moved away first, because a link cannot be made at a name that is
        // taken.
        QDir().rename(dest + "/Doc", dest + "/moved");
        QFile::link(outside, dest + "/Doc");
      }
      return TOverwriteReply{TOverwriteAnswer::Yes, false};
    };
    const fileops::TExtractItemsResult r = extract(policy);
    EXPECT_EQ(outsideState(), before);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), aboveBefore);
    if (c.failure) {
      EXPECT_FALSE(r.ok);
      // Only the end is compared, since the message names the full path of the refused folder.
      EXPECT_TRUE(r.message.endsWith(c.failure)) << r.message.toStdString();
    } else {
      EXPECT_TRUE(r.ok) << r.message.toStdString();
      // A Yes replaces the link itself by a regular file; its target keeps the text "victim",
      // which the comparison of `outside` has checked.
      EXPECT_FALSE(QFileInfo(dest + "/notes.txt").isSymLink());
      EXPECT_EQ(text(dest + "/notes.txt"), "notes");
    }
  }
}

TEST_F(ExtractBoundsTest, AnExistingFileIsReplacedOnlyAsTheAnswerSays) {
  struct Case {
    const char* name;
    TOverwriteMode mode;
    std::vector<TOverwriteReply> replies;
    // Zero leaves the time of writing. The others lie on either side of the member's date in 2024:
    // 100000000 is in 1973, so Newer replaces the file, and 2000000000 is in 2033, so Newer keeps
    // it.
    time_t existingTime;
    const char* expected;
    // Counts files kept by a No or by their date; after Cancel the file also stays, but the count
    // is 0 and the extraction is not ok.
    int kept;
    bool ok;
  } cases[] = {
      {"yes", TOverwriteMode::Yes, {}, 0, "notes", 0, true},
      {"no", TOverwriteMode::No, {}, 0, "mine", 1, true},
      {"newer, the existing file older", TOverwriteMode::Newer, {}, 100000000, "notes", 0, true},
      {"newer, the existing file newer", TOverwriteMode::Newer, {}, 2000000000, "mine", 1, true},
      {"ask yes", TOverwriteMode::Ask, {{TOverwriteAnswer::Yes, false}}, 0, "notes", 0, true},
      {"ask no", TOverwriteMode::Ask, {{TOverwriteAnswer::No, false}}, 0, "mine", 1, true},
      {"ask cancel", TOverwriteMode::Ask, {{TOverwriteAnswer::Cancel, false}}, 0, "mine", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(dest).removeRecursively();
    QDir().mkpath(dest);
    testsupport::writeFile(dest + "/notes.txt", "mine");
    if (c.existingTime) {
      const utimbuf t{c.existingTime, c.existingTime};
      ::utime(QFile::encodeName(dest + "/notes.txt").constData(), &t);
    }
    fileops::TOverwritePolicy policy;
    policy.mode = c.mode;
    // A copy, because the callback takes replies off the front while the case itself is const.
    std::deque<TOverwriteReply> replies(c.replies.begin(), c.replies.end());
    policy.ask = [&](const QString& existing, const QString& incoming, const QString&) {
      EXPECT_EQ(existing, dest + "/notes.txt");
      EXPECT_TRUE(incoming.endsWith("docs.zip: notes.txt")) << incoming.toStdString();
      EXPECT_FALSE(replies.empty());
      // The failed expectation above does not end the callback, so an unexpected question needs a
      // default reply instead of a read from an empty queue.
      const TOverwriteReply reply = replies.empty() ? TOverwriteReply{} : replies.front();
      if (!replies.empty()) replies.pop_front();
      return reply;
    };
    const fileops::TExtractItemsResult r = extract(policy);
    // A reply left over means an expected question was never asked; in the modes without replies,
    // a question already fails inside the callback.
    EXPECT_TRUE(replies.empty());
    EXPECT_EQ(text(dest + "/notes.txt"), c.expected);
    EXPECT_EQ(r.kept, c.kept);
    EXPECT_EQ(r.ok, c.ok);
    // Keeping notes.txt must not stop the other members; after Cancel nothing is claimed about
    // them.
    if (c.ok) EXPECT_EQ(text(dest + "/Doc/a.txt"), "alpha");
  }
  // "No to all" asks once for any number of existing files.
  testsupport::writeFile(dest + "/Doc/a.txt", "mine a");
  testsupport::writeFile(dest + "/Doc/b.txt", "mine b");
  fileops::TOverwritePolicy policy;
  int asked = 0;
  policy.ask = [&](const QString&, const QString&, const QString&) {
    ++asked;
    // The second field makes the answer hold for the files that follow, so the callback is not
    // called for them.
    return TOverwriteReply{TOverwriteAnswer::No, true};
  };
  const fileops::TExtractItemsResult r = extract(policy);
  EXPECT_EQ(asked, 1);
  // The two files written just above and notes.txt, which the cancelled last case left in place.
  EXPECT_EQ(r.kept, 3);
  // Kept files are not in `files`, hence the count of 0.
  EXPECT_EQ(fileops::ExtractSummary(int(r.files.size()), r.kept, dest),
            "0 files extracted into " + dest + ", 3 existing files kept.");
}

TEST_F(ExtractBoundsTest, ReadOnlyAndFullDestinationsAreToldAsSuch) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  struct Case {
    const char* name;
    unsigned long flags;
    const char* options;
    const char* message;
  } cases[] = {
      {"read-only", MS_RDONLY, "size=1m", "The destination is read-only: \""},
      {"full", 0, "size=16k", "The destination disk is full: \""},
  };
  // 200000 bytes exceed the 16k volume but fit in the 1m one, so the read-only case cannot fail
  // for want of space.
  DBNode* large = archive("Pack/large.zip", {{"big.bin", QByteArray(200000, 'x')}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString mount = tmp.path() + "/mnt-" + c.name;
    QDir().mkpath(mount);
    // Even root may be refused a mount, for instance in a container; the skip leaves the whole
    // test, not just this case.
    if (::mount("tmpfs", QFile::encodeName(mount).constData(), "tmpfs", c.flags, c.options) != 0)
      GTEST_SKIP() << "tmpfs cannot be mounted here";
    fileops::TOverwritePolicy policy;
    const fileops::TExtractItemsResult r = fileops::ExtractItems({large->Data}, mount, true, false, policy);
    // Listed before unmounting: afterwards the empty folder under the mount would be seen and the
    // check would pass whatever was left. Hidden names are included so that a partly written file
    // cannot escape notice.
    const QStringList left = QDir(mount).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    ::umount(QFile::encodeName(mount).constData());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith(c.message)) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(mount)) << r.message.toStdString();
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
  }
}
