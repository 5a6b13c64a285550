/*
 * Checks the caption taken from a drive's mount point and the accelerator letter each caption
 * gets.
 */
#include <gtest/gtest.h>

#include "media/DriveCaptions.h"

using namespace media;

TEST(DriveCaptions, CaptionIsTheLastPartOfTheMountPoint) {
  EXPECT_EQ(DriveCaption(TDrive{"/", "/dev/sda1", "ext4", {}, {}}), "/");
  EXPECT_EQ(DriveCaption(TDrive{"/home", "/dev/sda2", "ext4", {}, {}}), "home");
  EXPECT_EQ(DriveCaption(TDrive{"/media/ann/MY DISK", "/dev/sdb1", "vfat", {}, {}}), "MY DISK");
}

TEST(DriveCaptions, FirstFreeLetterOfEachCaption) {
  const QStringList captions = {"/", "home", "Hobby", "HOME2", "cd & dvd", "1234", "Éte", "été"};
  // Letters are unique regardless of case, and 'c' is taken beforehand: "Hobby" loses h to "home"
  // and gets o, "HOME2" gets M, "cd & dvd" gets d.
  const QList<QChar> keys = DriveAccelerators(captions, {'c'});
  const QList<QChar> expected = {QChar(), 'h', 'o', 'M', 'd', QChar(), QChar(0xC9), 't'};
  EXPECT_EQ(keys, expected);
  QStringList labels;
  for (int i = 0; i < captions.size(); ++i) labels << WithAccelerator(captions[i], keys[i]);
  EXPECT_EQ(labels, QStringList({"/", "&home", "H&obby", "HO&ME2", "c&d && dvd", "1234",
                                 QString::fromUtf8("&Éte"), QString::fromUtf8("é&té")}));
}
