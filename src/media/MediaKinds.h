#pragma once
// The one-byte media kind stored with every catalogued disk, its display names and the
// families of kinds that may stand in for each other when a disk is looked for.
#include <QString>
#include <QtGlobal>

namespace media {

using MediaKindCode = quint8;

enum : MediaKindCode {
  mkFloppy525DD = 0,
  mkFloppy525HD = 1,
  mkFloppy35DD = 2,
  mkFloppy8SD = 3,
  mkFloppy8DD = 4,
  mkHardDisk = 5,
  mkTape = 6,
  mkFloppy35HD = 7,
  mkOptical = 8,
  mkFloppy35EHD = 9,
  mkCdRom = 10,
  mkNetwork = 11,
  mkRamDisk = 12,
  mkRemovable = 13,
  mkZip100 = 14,
  mkJaz1GB = 15,
  mkUndetermined = 255,
};

// "Hard disk", "CD-ROM", ...; "Unknown" outside 0-15. `itemKind` is the disk record's
// kind byte: with ifVirtualRoot the name gets the prefix "Virtual ".
QString MediaKindName(MediaKindCode code, quint8 itemKind = 0);

bool IsFloppyKind(MediaKindCode code);
// A disk kind not listed as removable: hard disk, network, RAM disk and the codes above 15
// except 255.
bool IsNonRemovableKind(MediaKindCode code);

bool SameMediaFamily(MediaKindCode a, MediaKindCode b);
bool DriveAcceptsMedia(MediaKindCode driveKind, MediaKindCode diskKind);

// The picture that stands for a kind.
enum class DriveIcon {
  Floppy525,
  Floppy35,
  HardDrive,
  Tape,
  CdRom,
  Network,
  RamDrive,
  Removable,
  Zip,
  Jaz,
  VirtualRoot
};
DriveIcon DriveIconOf(MediaKindCode code, quint8 itemKind = 0);

}  // namespace media
