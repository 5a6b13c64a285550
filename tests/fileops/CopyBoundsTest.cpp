// What a copy may touch: nothing outside the destination whatever links lie in it or are
// swapped in, nothing outside the medium whatever links it holds (links are copied as
// links), and names, depths, holes and times carried over exactly.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "FileOpsFixture.h"

using fileops::TCopyOptions;
using fileops::TOverwriteMode;

namespace {

// readlink adds no terminating zero, so the array is built from the returned length. A failed
// call, on a regular file for instance, gives an empty array, which equals none of the targets the
// tests expect.
QByteArray linkText(const QString& path) {
  char buf[4096];
  const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buf, sizeof buf);
  return n < 0 ? QByteArray() : QByteArray(buf, int(n));
}

// Looks at the entry itself, so a link whose target is missing still counts.
bool isLink(const QString& path) { return QFileInfo(path).isSymLink(); }

// Calls `act` once, at the status line of the copy of `file`.
class TStatusHook : public fileops::TCopyView {
 public:
  TStatusHook(QString file, std::function<void()> act) : file_(std::move(file)), act_(std::move(act)) {}
  void ShowStatus(const QString& text) override {
    // exchange empties act_ before the action runs, so a second status line for the same file does
    // nothing. The added slash makes the match start at a path component: "dir03/q.txt" matches
    // ".../dest/dir03/q.txt" but not ".../xdir03/q.txt".
    if (act_ && text.endsWith('/' + file_)) std::exchange(act_, nullptr)();
  }

 private:
  QString file_;
  std::function<void()> act_;
};

}  // namespace

class CopyBoundsTest : public FileOpsFixture {
 protected:
  CopyBoundsTest() {
    // The fixture's part is constructed first, so its temporary folder already exists here.
    outside = tmp.path() + "/outside";
    QDir().mkpath(outside);
    testsupport::writeFile(outside + "/victim", "victim");
  }
  // Everything below `outside`, each file with its content: what must never change.
  QStringList outsideState() const { return treeState(outside); }
  QString outside;
};

TEST_F(CopyBoundsTest, HostileDestinationsChangeNothingOutsideIt) {
  struct Case {
    const char* name;
    std::function<void(const QString& dest, const QString& outside)> prepare;
    const char* failure;  // in the one failure expected; nullptr: none
  } cases[] = {
      {"file link at the target name",
       [](const QString& dest, const QString& outside) {
         // Here dir03 is a real folder and only p.txt in it is a link, so with overwrite set to
         // Yes the copy succeeds and victim must keep its content.
         QDir().mkpath(dest + "/dir03");
         QFile::link(outside + "/victim", dest + "/dir03/p.txt");
       },
       nullptr},
      {"folder link where a folder goes",
       [](const QString& dest, const QString& outside) { QFile::link(outside, dest + "/dir03"); },
       "is a symbolic link: nothing is written through it"},
      {"link to a parent where a folder goes",
       [](const QString& dest, const QString& outside) {
         // ".." is resolved from dir03, so sub leads back to dest itself. A write through it would
         // put r.txt in dest and leave `outside` alone, so only the expected failure catches it.
         QDir().mkpath(dest + "/dir03");
         QFile::link("..", dest + "/dir03/sub");
       },
       "is a symbolic link: nothing is written through it"},
      {"folder link swapped in while the folder is written",
       [](const QString&, const QString&) {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // removeRecursively deletes a link instead of entering it, so a dir03 that the previous case
    // left pointing to `outside` goes without taking the files there with it.
    QDir(dest).removeRecursively();
    QDir().mkpath(dest);
    c.prepare(dest, outside);
    // Taken after prepare and anew for each case, so a difference can only come from the copy or
    // the swap.
    const QStringList before = outsideState();
    file("dir03/p.txt", "new p");
    file("dir03/q.txt", "new q");
    file("dir03/sub/r.txt", "new r");
    TCopyOptions o;
    o.interactive = false;
    o.overwrite = TOverwriteMode::Yes;
    // The swap: once p.txt is written, dest/dir03 becomes a link to `outside`.
    TStatusHook hook("dir03/q.txt", [&] {
      // The hook is installed for all cases, and the word "swapped" in the case name switches it
      // on. Renaming that case would silently turn the swap off.
      if (std::string(c.name).find("swapped") == std::string::npos) return;
      // The folder has to move away first, because a link cannot be created under a name that is
      // taken.
      QDir().rename(dest + "/dir03", dest + "/moved");
      QFile::link(outside, dest + "/dir03");
    });
    fileops::TCopyRun r(dest, o, &hook);
    r.locateMedium = [this](DBNode*) { return std::optional<QString>(medium); };
    r.Run(fileops::PrepareCopyList({folderRec("dir03")}, true));
    EXPECT_EQ(outsideState(), before);
    if (c.failure) {
      // A refused folder counts once, not once per file: dir03 holds three files, yet its refusal
      // is one failure.
      ASSERT_EQ(r.Failures().size(), 1u);
      EXPECT_THAT(r.Failures()[0].reason.toStdString(), ::testing::HasSubstr(c.failure));
    } else {
      EXPECT_TRUE(r.Failures().empty()) << r.Failures()[0].reason.toStdString();
    }
    // A link at a target name is replaced as a link, never written through.
    if (QFileInfo(dest + "/dir03").isDir() && !isLink(dest + "/dir03"))
      EXPECT_EQ(text(dest + "/dir03/p.txt"), "new p");
  }
}

TEST_F(CopyBoundsTest, LinksOnTheMediumAreCopiedAsLinksAndNeverRead) {
  testsupport::writeFile(outside + "/id_rsa", "secret key");
  QDir().mkpath(outside + "/folder");
  file("stick/inside.txt", "inside");
  QDir().mkpath(medium + "/stick/real");
  const struct {
    const char* name;
    QByteArray target;
  } links[] = {
      {"notes.txt", ("../../outside/id_rsa")},
      {"abs.txt", (outside + "/id_rsa").toUtf8()},
      {"same.txt", "inside.txt"},
      {"docs", "real"},
      {"away", (outside + "/folder").toUtf8()},
  };
  for (const auto& l : links) {
    ASSERT_EQ(::symlink(l.target.constData(), QFile::encodeName(medium + "/stick/" + l.name).constData()), 0);
    // Links to folders are catalogued as files too, with the length of the target text as size, 10
    // for "inside.txt".
    cat.file(folderNode("stick"), l.name, l.target.size());
  }
  TCopyOptions o;
  o.interactive = false;
  auto& r = run(o);
  copy(r, {folderRec("stick")});
  EXPECT_TRUE(r.Failures().empty());
  // Links have their own counter; the one file is inside.txt.
  EXPECT_EQ(r.LinksCopied(), 5);
  EXPECT_EQ(r.FilesCopied(), 1);
  for (const auto& l : links) {
    SCOPED_TRACE(l.name);
    EXPECT_TRUE(isLink(dest + "/stick/" + l.name));
    EXPECT_EQ(linkText(dest + "/stick/" + l.name), l.target);
  }
  EXPECT_THAT(r.TotalsText().toStdString(), ::testing::HasSubstr("1 file, 5 links"));
  // The link alone, selected as a catalogued file: a link again, its target never read.
  QDir(dest).removeRecursively();
  QDir().mkpath(dest);
  TFileEntryRec* notes = nullptr;
  for (TFileEntryRec* e = folderRec("stick")->Next; e; e = e->Next)
    if (e->name() == "notes.txt") notes = e;
  // Stops here if the chain holds no such entry, before a null record gets into the list.
  ASSERT_TRUE(notes);
  auto& one = run(o);
  copy(one, {notes});
  // Selected alone, the link lands directly in dest, where the relative target leads somewhere
  // else. The text must still be the same.
  EXPECT_EQ(linkText(dest + "/notes.txt"), "../../outside/id_rsa");
  // The 20 bytes catalogued for the link do not count as copied data.
  EXPECT_EQ(one.BytesCopied(), 0);
}

TEST_F(CopyBoundsTest, MediumFolderThatBecameALinkIsRefusedByName) {
  TFileEntryRec* a = file("sub/a.txt", "a");
  // A file of the same name waits behind the link, so following it would look like a successful
  // copy.
  testsupport::writeFile(outside + "/a.txt", "outside a");
  QDir(medium + "/sub").removeRecursively();
  ASSERT_TRUE(QFile::link(outside, medium + "/sub"));
  TCopyOptions o;
  o.interactive = false;
  auto& r = run(o);
  copy(r, {a});
  ASSERT_EQ(r.Failures().size(), 1u);
  EXPECT_EQ(r.Failures()[0].reason, "\"" + medium + "/sub\" is a symbolic link on the medium: it is not followed.");
  EXPECT_TRUE(filesBelow(dest).isEmpty());
}

TEST_F(CopyBoundsTest, ByteNamesAndPathsLongerThanPathMaxAreCopiedExactly) {
  // A name that is no UTF-8 (Latin-1 "café"), and 250 levels of 20-byte names: 5,000 bytes.
  const QByteArray latin1 = "caf\xe9.txt";
  const QString mediumDir = medium + "/deep";
  QDir().mkpath(mediumDir);
  // A path beyond PATH_MAX cannot be passed to one call, so the tree is built one level at a time,
  // relative to the folder opened last.
  int fd = ::open(QFile::encodeName(mediumDir).constData(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  DBNode* node = folderNode("deep");
  const QByteArray level = "level-of-twenty-0000";
  for (int i = 0; i < 250; ++i) {
    ASSERT_EQ(::mkdirat(fd, level.constData(), 0755), 0);
    const int next = ::openat(fd, level.constData(), O_RDONLY | O_DIRECTORY);
    ::close(fd);
    fd = next;
    // The catalogue grows in step with the disk, so node ends as the folder that gets the file.
    node = cat.folder(node, level);
  }
  const int out = ::openat(fd, latin1.constData(), O_WRONLY | O_CREAT, 0644);
  ASSERT_EQ(::write(out, "bytes", 5), 5);
  ::close(out);
  ::close(fd);
  cat.file(node, latin1, 5);
  TCopyOptions o;
  o.interactive = false;
  auto& r = run(o);
  copy(r, {folderRec("deep")});
  EXPECT_TRUE(r.Failures().empty()) << r.Failures()[0].reason.toStdString();
  EXPECT_EQ(r.FilesCopied(), 1);
  fd = ::open(QFile::encodeName(dest + "/deep").constData(), O_RDONLY | O_DIRECTORY);
  // Ends early when a level is missing or is a link, which O_NOFOLLOW refuses; fd is then -1 and
  // the assertion after the loop reports it.
  for (int i = 0; i < 250 && fd >= 0; ++i) {
    const int next = ::openat(fd, level.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    ::close(fd);
    fd = next;
  }
  ASSERT_GE(fd, 0);
  // The zeros behind the five bytes read end the string for the comparison below.
  char got[8] = {};
  const int in = ::openat(fd, latin1.constData(), O_RDONLY);
  ASSERT_GE(in, 0) << "the byte name did not arrive";
  EXPECT_EQ(::read(in, got, sizeof got), 5);
  EXPECT_STREQ(got, "bytes");
  ::close(in);
  ::close(fd);
}

TEST_F(CopyBoundsTest, SparseFileKeepsItsHolesAndFoldersTheirTimes) {
  const qint64 size = 5LL << 30;
  TFileEntryRec* sparse = file("Doc/sparse.img", "");
  // The file was catalogued empty, so the record is set by hand to the size that ftruncate gives
  // it.
  sparse->Size = size;
  const QByteArray path = QFile::encodeName(medium + "/Doc/sparse.img");
  int fd = ::open(path.constData(), O_WRONLY);
  // Extending allocates no data where holes are supported, so only the blocks around the two small
  // writes take space.
  ASSERT_EQ(::ftruncate(fd, size), 0);
  ASSERT_EQ(::pwrite(fd, "middle", 6, 1LL << 30), 6);
  ASSERT_EQ(::pwrite(fd, "end", 3, size - 3), 3);
  ::close(fd);
  struct stat src {};
  ::stat(path.constData(), &src);
  // st_blocks counts units of 512 bytes. The limit is 64 MiB for a file of 5 GiB, so a file system
  // that filled the holes is told apart clearly.
  if (src.st_blocks * 512 > (64 << 20)) GTEST_SKIP() << "the test folder's file system has no holes";
  // Access time first, then modification time. They are set after the file is created, since a new
  // entry changes the folder's modification time.
  const struct timespec folderTimes[2] = {{1000000000, 0}, {1100000000, 0}};
  ::utimensat(AT_FDCWD, QFile::encodeName(medium + "/Doc").constData(), folderTimes, 0);
  TCopyOptions o;
  o.interactive = false;
  auto& r = run(o);
  copy(r, {folderRec("Doc")});
  EXPECT_TRUE(r.Failures().empty());
  struct stat copied {};
  ASSERT_EQ(::stat(QFile::encodeName(dest + "/Doc/sparse.img").constData(), &copied), 0);
  EXPECT_EQ(copied.st_size, size);
  EXPECT_LT(copied.st_blocks * 512, 64 << 20);
  char buf[8] = {};
  fd = ::open(QFile::encodeName(dest + "/Doc/sparse.img").constData(), O_RDONLY);
  EXPECT_EQ(::pread(fd, buf, 6, 1LL << 30), 6);
  EXPECT_STREQ(buf, "middle");
  EXPECT_EQ(::pread(fd, buf, 3, size - 3), 3);
  EXPECT_EQ(QByteArray(buf, 3), "end");
  // Offset 4096 lies in the first hole. buf still holds letters from the reads before, so the
  // zeros must come from this one.
  EXPECT_EQ(::pread(fd, buf, 4, 4096), 4);
  EXPECT_EQ(QByteArray(buf, 4), QByteArray(4, '\0'));
  ::close(fd);
  // Creating sparse.img in the copied folder changes its time, so this holds only if the time is
  // set after the contents are written.
  EXPECT_EQ(mtimeOf(dest + "/Doc"), 1100000000);
}
