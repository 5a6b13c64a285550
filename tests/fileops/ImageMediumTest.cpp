// A disk catalogued from an ISO image is a medium like any other while its image is there:
// viewed, copied and extracted from it, links copied as links; when the image has moved,
// Manual Select takes it where it is now.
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

}  // namespace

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
