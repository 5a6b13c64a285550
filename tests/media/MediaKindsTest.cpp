/*
 * Checks the tables and relations behind media kind codes: display names, icons, which kinds match
 * each other, and which are floppies or non-removable. They are plain functions of their
 * arguments, so the tests need no fixture.
 */
#include <gtest/gtest.h>

#include "media/MediaKinds.h"
#include "model/Types.h"

using namespace media;

TEST(MediaKinds, NamesOfEveryCode) {
  // The position in the array is the code, so the order must not change.
  const char* names[16] = {
      "Floppy 5.25\" DD", "Floppy 5.25\" HD", "Floppy 3.5\" DD", "Floppy 8\" SD",
      "Floppy 8\" DD",    "Hard disk",        "Tape drive",      "Floppy 3.5\" HD",
      "Optical drive",    "Floppy 3.5\" EHD", "CD-ROM",          "Network drive",
      "RAM disk",         "Removable drive",  "iomega ZIP 100",  "iomega JAZ 1GB"};
  for (int code = 0; code < 16; ++code) EXPECT_EQ(MediaKindName(code), names[code]) << code;
  for (int code : {16, 100, 254, 255}) EXPECT_EQ(MediaKindName(code), "Unknown") << code;
}

TEST(MediaKinds, VirtualRootPrefixAndIcon) {
  // The prefix is put before whatever name the code gives, even "Unknown"; other flags of the item
  // leave the name alone.
  EXPECT_EQ(MediaKindName(mkCdRom, ikDisk | ifVirtualRoot), "Virtual CD-ROM");
  EXPECT_EQ(MediaKindName(mkUndetermined, ikDisk | ifVirtualRoot), "Virtual Unknown");
  EXPECT_EQ(MediaKindName(mkCdRom, ikDisk | ifCompressed | ifInSearch), "CD-ROM");
  // The virtual root flag takes precedence over the icon of the medium, which the next line shows
  // for the same kind.
  EXPECT_EQ(DriveIconOf(mkZip100, ikDisk | ifVirtualRoot), DriveIcon::VirtualRoot);
  EXPECT_EQ(DriveIconOf(mkZip100), DriveIcon::Zip);
  EXPECT_EQ(DriveIconOf(mkFloppy8SD), DriveIcon::Floppy525);
  EXPECT_EQ(DriveIconOf(mkOptical), DriveIcon::CdRom);
  // Codes without a name fall back to the hard drive icon.
  EXPECT_EQ(DriveIconOf(200), DriveIcon::HardDrive);
  EXPECT_EQ(DriveIconOf(mkUndetermined), DriveIcon::HardDrive);
}

TEST(MediaKinds, FamiliesAndAcceptingDrives) {
  // Accepting is wider than being one family: the two 3.5" densities differ as families but share
  // a drive. Family is not transitive either, since the removable kind goes with ZIP and with JAZ,
  // but those two do not go together.
  struct Case {
    MediaKindCode a, b;
    bool family, accepts;
  } cases[] = {
      {mkHardDisk, mkHardDisk, true, true},
      {mkRemovable, mkZip100, true, true},
      {mkJaz1GB, mkRemovable, true, true},
      {mkZip100, mkJaz1GB, false, false},  // not one family with each other
      {mkFloppy35HD, mkFloppy35DD, false, true},
      {mkFloppy35EHD, mkFloppy35HD, false, true},
      {mkFloppy525HD, mkFloppy8SD, false, true},
      {mkFloppy8DD, mkFloppy525DD, false, true},
      {mkFloppy35HD, mkFloppy525HD, false, false},
      {mkCdRom, mkOptical, false, false},
      {mkCdRom, mkHardDisk, false, false},
      {mkUndetermined, mkUndetermined, true, true},
      {mkRemovable, mkFloppy35HD, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameMediaFamily(c.a, c.b), c.family) << int(c.a) << " " << int(c.b);
    // Both relations must be symmetric, so each pair is asked in both orders.
    EXPECT_EQ(SameMediaFamily(c.b, c.a), c.family) << int(c.b) << " " << int(c.a);
    EXPECT_EQ(DriveAcceptsMedia(c.a, c.b), c.accepts) << int(c.a) << " " << int(c.b);
    EXPECT_EQ(DriveAcceptsMedia(c.b, c.a), c.accepts) << int(c.b) << " " << int(c.a);
  }
}

TEST(MediaKinds, RemovableAndFloppyClasses) {
  // Goes through the whole byte range. Codes 6, 8, 10, 13 to 15 and 255 are in neither class,
  // while the nameless 16 to 254 count as non-removable.
  for (int code = 0; code < 256; ++code) {
    const bool floppy = code <= 4 || code == 7 || code == 9;
    const bool fixed = code == 5 || code == 11 || code == 12 || (code >= 16 && code <= 254);
    EXPECT_EQ(IsFloppyKind(code), floppy) << code;
    EXPECT_EQ(IsNonRemovableKind(code), fixed) << code;
  }
}
