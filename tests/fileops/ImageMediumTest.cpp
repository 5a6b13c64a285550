// A disk catalogued from an ISO image is a medium like any other while its image is there:
// viewed, copied and extracted from it, links copied as links; when the image has moved,
// Manual Select takes it where it is now.
#include <fcntl.h>
#include <unistd.h>

#include "ExtractFixture.h"
#include "fileops/ImageMedium.h"
#include "media/ImageVolume.h"
#include "media/LastSeen.h"
#include "media/MediaKinds.h"
#include "scan/IsoMaker.h"

namespace {

class ImageMediumTest : public ExtractFixture {
 protected:
  void SetUp() override {
    if (!testsupport::HaveGenisoimage()) GTEST_SKIP() << "genisoimage not installed";
    notes = file("Docs/notes.txt", "from the disc");
    ASSERT_EQ(::symlink("notes.txt", QFile::encodeName(medium + "/Docs/same.txt").constData()), 0);
    cat.file(folderNode("Docs"), "same.txt", 9);
    iso = tmp.path() + "/disc.iso";
    ASSERT_TRUE(testsupport::MakeIso(medium, iso, "IMG"));
    // The tree is gone: only the image holds the disk now, as after a scan of the image.
    QDir(medium).removeRecursively();
    const std::optional<media::TImageVolume> volume = media::ReadImageVolume(iso);
    ASSERT_TRUE(volume);
    TDiskRec* d = AsDisk(disk->Data);
    d->Kind &= ~ifVirtualRoot;
    d->SerialNumber = volume->serial;
    d->VolumeLabel = volume->label;
    d->MediaKind = media::mkHardDisk;  // no drive holds it: never asked to insert it
    media::NoteMediumSeen(*d, {iso, true});
  }

  TFileEntryRec* notes = nullptr;
  QString iso;
};

// Large files on the disc besides: a copy streams them from the image.
class LargeImageFilesTest : public ImageMediumTest {
 protected:
  void SetUp() override {
    for (int i = 0; i < 2; ++i) {
      QByteArray bytes(3 << 20, '\0');
      for (qsizetype at = 0; at < bytes.size(); ++at) bytes[at] = char((at * (i + 3)) >> 7);
      large.push_back(bytes);
      file(QStringLiteral("Big/large%1.bin").arg(i), bytes);
    }
    ImageMediumTest::SetUp();
  }
  std::vector<QByteArray> large;
};

}  // namespace

TEST_F(LargeImageFilesTest, AreLeftInTheImageAndStreamedIntoTheCopy) {
  // The unpacking leaves room for them only: no data blocks.
  const QString unpacked = tmp.path() + "/unpacked";
  QDir().mkpath(unpacked);
  const util::TFd into = util::OpenFolder(unpacked, false);
  fileops::TImageFiles left(iso);
  QString error;
  ASSERT_TRUE(fileops::UnpackImageItems(iso, {{"Big"}, {"Docs"}}, into.get(), error, &left))
      << error.toStdString();
  struct stat st[2] {};
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(::stat(QFile::encodeName(unpacked + QStringLiteral("/Big/large%1.bin").arg(i)).constData(), &st[i]), 0);
    EXPECT_EQ(st[i].st_size, 3 << 20);
    EXPECT_EQ(st[i].st_blocks, 0);
    EXPECT_TRUE(left.Holds(st[i]));
  }
  EXPECT_EQ(text(unpacked + "/Docs/notes.txt"), "from the disc");  // a small file is there
  // Asked for in any order: the second one first makes the reader start again.
  for (const int i : {1, 0, 1}) {
    SCOPED_TRACE(i);
    const QString out = tmp.path() + QStringLiteral("/out%1").arg(i);
    QFile::remove(out);
    const util::TFd fd(::open(QFile::encodeName(out).constData(), O_RDWR | O_CREAT | O_EXCL, 0600));
    ASSERT_TRUE(fd);
    off_t told = 0;
    QString message;
    const fileops::TDataCopy data = left.Write(st[i], fd.get(), [&](off_t n) { told += n; return true; }, message);
    EXPECT_TRUE(data.ok) << message.toStdString();
    EXPECT_EQ(told, 3 << 20);
    EXPECT_EQ(testsupport::readFile(out), large[size_t(i)]);
  }

  fileops::TCopyOptions o;
  o.interactive = false;
  fileops::TCopyRun r(dest, o);
  r.Run(fileops::PrepareCopyList({folderRec("Big")}, true));
  EXPECT_TRUE(r.Failures().empty()) << r.Failures()[0].reason.toStdString();
  EXPECT_EQ(r.FilesCopied(), 2);
  EXPECT_EQ(r.BytesCopied(), 2 * (3 << 20));
  for (int i = 0; i < 2; ++i) {
    const QString copied = dest + QStringLiteral("/Big/large%1.bin").arg(i);
    EXPECT_EQ(testsupport::readFile(copied), large[size_t(i)]);
    EXPECT_EQ(QFileInfo(copied).lastModified().toSecsSinceEpoch(), 1000000000);
  }
}

TEST_F(ImageMediumTest, ViewedCopiedAndExtractedFromTheImage) {
  QString title;
  const QString viewed = fileops::ViewItem(notes, &title);
  ASSERT_FALSE(viewed.isEmpty()) << (fakeUi.messages().empty() ? "" : fakeUi.messages()[0].text.toStdString());
  EXPECT_EQ(text(viewed), "from the disc");
  EXPECT_TRUE(viewed.startsWith(extractDir));  // a private folder, removed at exit

  fileops::TCopyOptions o;
  o.interactive = false;
  fileops::TCopyRun r(dest, o);  // the medium found as the desktop finds it
  r.Run(fileops::PrepareCopyList({folderRec("Docs")}, true));
  EXPECT_TRUE(r.Failures().empty()) << r.Failures()[0].path.toStdString() << ": "
                                    << r.Failures()[0].reason.toStdString();
  EXPECT_EQ(text(dest + "/Docs/notes.txt"), "from the disc");
  EXPECT_EQ(QFileInfo(dest + "/Docs/same.txt").symLinkTarget(), dest + "/Docs/notes.txt");
  EXPECT_EQ(r.LinksCopied(), 1);

  const fileops::TExtractItemsResult x =
      fileops::ExtractItems({member(zip, "Doc\\a.txt")}, dest + "/x", true, false, overwrite);
  EXPECT_TRUE(x.ok) << x.message.toStdString();
  EXPECT_EQ(text(dest + "/x/Doc/a.txt"), "alpha");
}

TEST_F(ImageMediumTest, ALinkOfTheImageIsNeverHandedToAViewer) {
  TFileEntryRec* same = nullptr;
  for (TFileEntryRec* e = folderRec("Docs")->Next; e; e = e->Next)
    if (e->name() == "same.txt") same = e;
  ASSERT_TRUE(same);
  EXPECT_TRUE(fileops::ViewItem(same).isEmpty());
  ASSERT_EQ(fakeUi.messages().size(), 1u);
  EXPECT_EQ(fakeUi.messages()[0].text,
            "\"" + iso + "/Docs/same.txt\" is a symbolic link on the medium: it is not followed.");
}

TEST_F(ImageMediumTest, AMovedImageIsTakenByManualSelect) {
  const QString moved = tmp.path() + "/moved.iso";
  ASSERT_TRUE(QFile::rename(iso, moved));
  fakeUi.answer(ui::mbOK);   // "Disk "Disk" ... is not mounted.": select it yourself
  fakeUi.answer(ui::mbYes);  // an image file
  fakeUi.answerFiles({moved});
  const QString viewed = fileops::ViewItem(notes);
  ASSERT_FALSE(viewed.isEmpty());
  EXPECT_EQ(text(viewed), "from the disc");
  ASSERT_GE(fakeUi.messages().size(), 2u);
  EXPECT_TRUE(fakeUi.messages()[0].text.contains("last seen at " + iso)) << fakeUi.messages()[0].text.toStdString();
  EXPECT_EQ(fakeUi.messages()[1].caption, "Manual Select");
}

// Replace Item? tells what would come from the image as the image holds it (a file or a
// link of the disc and an archive member have no path of their own to be looked at), and
// names it in the image, not in the private copy taken out of it.
TEST_F(ImageMediumTest, TheReplaceQuestionTellsTheSizeAndDateOfWhatComes) {
  const QLocale locale;
  const QString discDate = locale.toString(QDateTime::fromSecsSinceEpoch(1000000000).date(), QLocale::ShortFormat);
  const QString zipDate = locale.toString(QDate(2024, 1, 1), QLocale::ShortFormat);
  QDir().mkpath(dest + "/Doc");
  for (const char* name : {"/notes.txt", "/same.txt", "/Doc/a.txt"}) testsupport::writeFile(dest + name, "mine");
  QStringList asked;
  auto note = [&](const QString& existing, const QString& incoming, const QString& details) {
    asked << existing.mid(dest.size()) + " <- " + QString(incoming).replace(iso, "ISO") + " " + details;
    return fileops::TOverwriteReply{fileops::TOverwriteAnswer::No, false};
  };
  fileops::TCopyOptions o;
  o.interactive = false;
  fileops::TCopyRun r(dest, o);
  r.askOverwrite = note;
  TFileEntryRec* same = nullptr;
  for (TFileEntryRec* e = folderRec("Docs")->Next; e; e = e->Next)
    if (e->name() == "same.txt") same = e;
  r.Run(fileops::PrepareCopyList({notes, same}, true));
  overwrite.ask = note;
  fileops::ExtractItems({member(zip, "Doc\\a.txt")}, dest, true, false, overwrite);
  const QStringList expected = {
      "/notes.txt <- ISO/Docs/notes.txt (size: 13 B, date: " + discDate + ", ",
      "/same.txt <- ISO/Docs/same.txt (symbolic link to notes.txt, date: ",
      "/Doc/a.txt <- ISO/Pack/pack.zip: a.txt (size: 5 B, date: " + zipDate + ", "};
  ASSERT_EQ(asked.size(), expected.size()) << asked.join('\n').toStdString();
  for (qsizetype i = 0; i < asked.size(); ++i)
    EXPECT_TRUE(asked[i].startsWith(expected[i])) << asked[i].toStdString();
}
