// ondrak-cli with disk images: an ISO 9660 image catalogued as a disk, recognised and
// updated as its disc would be, compared as the medium of its disk, and refused whole when
// it is truncated or its records claim more than it holds.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "scan/IsoMaker.h"
#include "support/TestSupport.h"
#include "support/ZipMaker.h"

using testsupport::runCli;

namespace {

// Makes a small folder tree, turns it into ISO images and runs the cli's commands on them as if
// they were discs. Each test has its own temporary directory with the tree, the catalog and the
// images, which sit side by side under different names. An image is a snapshot: changing the tree
// afterwards affects only images made later. Damaged images are derived from the bytes of a good
// one, and the catalog's bytes are compared before and after to show that a refused scan left no
// trace.
class ImageCliTest : public ::testing::Test {
 protected:
  ImageCliTest() {
    // Creates the tree folder along with Docs, so it has to come before the writes.
    QDir().mkpath(tree() + "/Docs");
    testsupport::writeFile(tree() + "/a.txt", "hello");
    testsupport::writeFile(tree() + "/Docs/b.txt", "world!");
    // This is a file of the tree like the others, which is why a scan counts 3 files and 1 folder.
    testsupport::writeFile(tree() + "/Docs/DESCRIPT.ION", "b.txt The second file\r\n");
  }
  QString tree() const { return dir.filePath("tree"); }
  QString catalog() const { return dir.filePath("shelf.ctf"); }
  QString image(const QString& name = "disc.iso") const { return dir.filePath(name); }
  testsupport::CliResult cli(const QStringList& args) const {
    return runCli(args, dir.filePath("home"));
  }
  // ondrak-cli with at most `bytes` of address space: what it reserves beyond fails.
  testsupport::CliResult cliWithin(qint64 bytes, const QStringList& args) const {
    QProcess p;
    // The modifier runs in the child process before the cli is started in it, so the limit binds
    // the cli and not the test program. Soft and hard limit are set alike, so an unprivileged
    // child cannot raise it again.
    p.setChildProcessModifier([bytes] {
      const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
      ::setrlimit(RLIMIT_AS, &limit);
    });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The same home as in cli(), so both ways of running share their settings. XDG_CONFIG_HOME is
    // set as well because an inherited value would take precedence over HOME.
    env.insert("HOME", dir.filePath("home"));
    env.insert("XDG_CONFIG_HOME", dir.filePath("home/.config"));
    p.setProcessEnvironment(env);
    p.start(testsupport::cliPath(), args);
    // Closes the cli's standard input, so that a prompt would meet its end instead of waiting for
    // an answer.
    p.closeWriteChannel();
    return testsupport::finishCli(p);
  }

  QTemporaryDir dir;
};

TEST_F(ImageCliTest, AnImageIsCataloguedRecognisedUpdatedAndCompared) {
  ONDRAK_REQUIRE_GENISOIMAGE();
  ASSERT_TRUE(testsupport::MakeIso(tree(), image(), "Photos"));
  auto r = cli({"scan", catalog(), image(), "--description-sources", "DESCRIPT.ION"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "Photos\t3 files\t1 folders\n");  // named by its label
  r = cli({"ls", catalog(), "Photos", "\\Docs"});
  EXPECT_TRUE(r.out.contains("The second file")) << r.out.toStdString();
  r = cli({"dump", "--json", catalog()});
  // Either spacing of the JSON is accepted.
  EXPECT_TRUE(r.out.contains("\"media_kind\":10") || r.out.contains("\"media_kind\": 10"))
      << r.out.left(400).toStdString();
  EXPECT_TRUE(r.out.contains("CDFS"));

  // The same image again is its catalogued disc: updated in place when asked to.
  r = cli({"scan", catalog(), image(), "--if-catalogued", "update"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  r = cli({"info", catalog()});
  // A second entry for the same image would make this 2.
  EXPECT_TRUE(r.out.contains("Disks: 1\n")) << r.out.toStdString();

  // Compared with its own image nothing changed; with a newer image of the tree the new
  // file shows.
  r = cli({"compare", catalog(), "Photos", "--medium", image()});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
  // Written after the first image was made, so only newer.iso contains it.
  testsupport::writeFile(tree() + "/Docs/c.txt", "new");
  ASSERT_TRUE(testsupport::MakeIso(tree(), image("newer.iso"), "Photos"));
  r = cli({"compare", catalog(), "Photos", "\\Docs", "--medium", image("newer.iso")});
  // For compare, 1 means that differences were found and 0 that there were none; it is not a
  // failure here.
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  EXPECT_TRUE(r.out.startsWith("new\t\\Docs\\c.txt\t")) << r.out.toStdString();

  // The newer image takes the disk's place.
  r = cli({"scan", catalog(), image("newer.iso"), "--update", "Photos", "--yes"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // The 3 files of the first image and c.txt.
  EXPECT_EQ(r.out, "Photos\t4 files\t1 folders\n");
  r = cli({"info", catalog()});
  EXPECT_TRUE(r.out.contains("Disks: 1\n")) << r.out.toStdString();
}

TEST_F(ImageCliTest, ATruncatedImageIsRefusedAndTheCatalogStaysAsItWas) {
  ONDRAK_REQUIRE_GENISOIMAGE();
  ASSERT_TRUE(testsupport::MakeIso(tree(), image(), "Photos"));
  // Puts an ordinary disk into the catalog first, so that there is content to preserve and a disk
  // to compare the cut image with.
  ASSERT_EQ(cli({"scan", catalog(), tree(), "--name", "Tree"}).exitCode, 0);
  const QByteArray before = testsupport::readFile(catalog());
  const QByteArray whole = testsupport::readFile(image());
  testsupport::writeFile(image("cut.iso"), whole.left(whole.size() / 2));
  auto r = cli({"scan", catalog(), image("cut.iso")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("cannot be read. It is truncated")) << r.err.toStdString();
  EXPECT_EQ(testsupport::readFile(catalog()), before);
  r = cli({"compare", catalog(), "Tree", "--medium", image("cut.iso")});
  // The same image gives 1 in a scan but 3 here, where it stands in for the medium of a catalogued
  // disk.
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_TRUE(r.err.contains("truncated")) << r.err.toStdString();
}

TEST_F(ImageCliTest, ADiskCataloguedFromAnImageIsCopiedAndExtractedFromItWhileItIsThere) {
  ONDRAK_REQUIRE_GENISOIMAGE();
  // The link holds the bare name "b.txt", so it resolves within whatever folder it sits in. That
  // is why the copied link is expected to lead to the copied b.txt and not back to the tree.
  ASSERT_TRUE(QFile::link("b.txt", tree() + "/Docs/same.txt"));
  testsupport::writeFile(tree() + "/Docs/pack.zip", testsupport::MakeZip({{"m.txt", "member"}}));
  ASSERT_TRUE(testsupport::MakeIso(tree(), image(), "Photos"));
  auto r = cli({"scan", catalog(), image(), "--archives"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QString out = dir.filePath("out");
  r = cli({"copy", catalog(), "Photos", "\\Docs", out});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(testsupport::readFile(out + "/Docs/b.txt"), "world!");
  EXPECT_EQ(QFileInfo(out + "/Docs/same.txt").symLinkTarget(), out + "/Docs/b.txt");
  r = cli({"extract", catalog(), "Photos", "\\Docs\\pack.zip", out + "/x"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(testsupport::readFile(out + "/x/m.txt"), "member");
  EXPECT_EQ(r.err.trimmed(), "1 file extracted into " + out + "/x.");
  // The same again: kept, as there is no one to ask.
  r = cli({"extract", catalog(), "Photos", "\\Docs\\pack.zip", out + "/x"});
  EXPECT_EQ(r.err.trimmed(), "0 files extracted into " + out + "/x, 1 existing file kept.");
  // Changes the content first; with "member" still in the file, an overwrite could not be told
  // from a file kept.
  testsupport::writeFile(out + "/x/m.txt", "mine");
  r = cli({"extract", catalog(), "Photos", "\\Docs\\pack.zip", out + "/x", "--overwrite", "yes"});
  EXPECT_EQ(r.err.trimmed(), "1 file extracted into " + out + "/x.");
  EXPECT_EQ(testsupport::readFile(out + "/x/m.txt"), "member");
  // An unknown answer is a usage error, although the disk and the archive are both there.
  EXPECT_EQ(cli({"extract", catalog(), "Photos", "\\Docs\\pack.zip", out, "--overwrite", "maybe"}).exitCode, 2);

  // Moved away, the disk is missing and said to be so; named by hand, the image serves.
  const QString moved = dir.filePath("moved.iso");
  // The catalog keeps the old path, which the message then reports as the place where the disk was
  // last seen.
  ASSERT_TRUE(QFile::rename(image(), moved));
  r = cli({"copy", catalog(), "Photos", "\\a.txt", out});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.err.trimmed(), "Disk \"Photos\" (label Photos, last seen at " + image() + ") is not mounted.");
  r = cli({"extract", catalog(), "Photos", "\\Docs\\pack.zip", out + "/y"});
  EXPECT_EQ(r.exitCode, 3);
  r = cli({"copy", catalog(), "Photos", "\\a.txt", out, "--medium", moved});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(testsupport::readFile(out + "/a.txt"), "hello");
  r = cli({"extract", catalog(), "Photos", "\\Docs\\pack.zip", out + "/y", "--medium", moved});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(testsupport::readFile(out + "/y/m.txt"), "member");
}

TEST_F(ImageCliTest, AnImageWhoseFolderClaimsGigabytesFailsCleanlyWithinAFewHundredMegabytes) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#endif
  ONDRAK_REQUIRE_GENISOIMAGE();
  ASSERT_TRUE(testsupport::MakeIso(tree(), image(), "Photos"));
  // 1 GiB, or 1073741824 bytes. The forged folder claims about four times that, so reserving the
  // claimed size up front would fail.
  constexpr qint64 kLimit = qint64(1) << 30;
  // Shows that the limit is enough for the intact image, so a later failure comes from the forged
  // record. It also catalogues Photos, which the comparisons below need.
  auto r = cliWithin(kLimit, {"scan", catalog(), image()});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QByteArray before = testsupport::readFile(catalog());
  // The root folder's record in the primary volume descriptor claims 4 GiB less 4 KiB.
  QByteArray forged = testsupport::readFile(image());
  // 0xFFFFF000 is 4294967296 - 4096 = 4294963200, the figure expected in the message. ISO 9660
  // stores this size in both byte orders, so the two copies have to agree.
  testsupport::PutBoth(forged, testsupport::kPrimaryRootSizeAt, 0xFFFFF000);
  testsupport::writeFile(image("forged.iso"), forged);
  const QByteArray told =
      "cannot be read. The image is damaged: the folder \"/\" claims 4294963200 bytes";

  r = cliWithin(kLimit, {"scan", catalog(), image("forged.iso")});
  EXPECT_EQ(r.exitCode, 1);
  // Requiring the explanation tells a detected bad record from a crash or a failed allocation,
  // which the exit code alone might not.
  EXPECT_TRUE(r.err.contains(told)) << r.err.toStdString();
  EXPECT_EQ(testsupport::readFile(catalog()), before);
  r = cliWithin(kLimit, {"compare", catalog(), "Photos", "--medium", image("forged.iso")});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_TRUE(r.err.contains(told)) << r.err.toStdString();
  // The image as made compares and scans within the same limit.
  r = cliWithin(kLimit, {"compare", catalog(), "Photos", "--medium", image()});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

}  // namespace
