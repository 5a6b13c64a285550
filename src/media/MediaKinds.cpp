/*
 * Turns the one-byte media code into a display name, an icon and yes/no answers about which kinds
 * belong together. Names and icons come from one table indexed by the code, while the family tests
 * compare against short lists of codes. Codes above 15 have no table entry and take a fallback in
 * each lookup.
 */
#include "media/MediaKinds.h"

#include "model/Types.h"

namespace media {

namespace {

struct KindInfo {
  const char* name;
  DriveIcon icon;
};

// Indexed directly by the code, so the order must stay that of the mk constants: code 7 has to
// land on "Floppy 3.5" HD". The lookups check for code < 16 before they index.
constexpr KindInfo kKinds[16] = {
    {"Floppy 5.25\" DD", DriveIcon::Floppy525},
    {"Floppy 5.25\" HD", DriveIcon::Floppy525},
    {"Floppy 3.5\" DD", DriveIcon::Floppy35},
    {"Floppy 8\" SD", DriveIcon::Floppy525},
    {"Floppy 8\" DD", DriveIcon::Floppy525},
    {"Hard disk", DriveIcon::HardDrive},
    {"Tape drive", DriveIcon::Tape},
    {"Floppy 3.5\" HD", DriveIcon::Floppy35},
    {"Optical drive", DriveIcon::CdRom},
    {"Floppy 3.5\" EHD", DriveIcon::Floppy35},
    {"CD-ROM", DriveIcon::CdRom},
    {"Network drive", DriveIcon::Network},
    {"RAM disk", DriveIcon::RamDrive},
    {"Removable drive", DriveIcon::Removable},
    {"iomega ZIP 100", DriveIcon::Zip},
    {"iomega JAZ 1GB", DriveIcon::Jaz},
};

bool InSet(MediaKindCode code, std::initializer_list<MediaKindCode> set) {
  for (MediaKindCode c : set)
    if (c == code) return true;
  return false;
}

}  // namespace

QString MediaKindName(MediaKindCode code, quint8 itemKind) {
  QString name = code < 16 ? QString::fromUtf8(kKinds[code].name) : QStringLiteral("Unknown");
  if (itemKind & ifVirtualRoot) name.prepend(QStringLiteral("Virtual "));
  return name;
}

bool IsFloppyKind(MediaKindCode code) {
  return InSet(code, {mkFloppy525DD, mkFloppy525HD, mkFloppy35DD, mkFloppy8SD, mkFloppy8DD,
                      mkFloppy35HD, mkFloppy35EHD});
}

bool IsNonRemovableKind(MediaKindCode code) {
  return InSet(code, {mkHardDisk, mkNetwork, mkRamDisk}) || (code > 15 && code != mkUndetermined);
}

// Not transitive: mkRemovable (13) matches both mkZip100 (14) and mkJaz1GB (15), but 14 and 15 do
// not match each other.
bool SameMediaFamily(MediaKindCode a, MediaKindCode b) {
  if (a == b) return true;
  auto zipOrJaz = [](MediaKindCode c) { return c == mkZip100 || c == mkJaz1GB; };
  return (a == mkRemovable && zipOrJaz(b)) || (b == mkRemovable && zipOrJaz(a));
}

// Beyond the family test only the size group counts, not density: drive 1 accepts disk 3 because
// 5.25" and 8" share a group, while drive 1 and disk 7 fail.
bool DriveAcceptsMedia(MediaKindCode driveKind, MediaKindCode diskKind) {
  if (SameMediaFamily(driveKind, diskKind)) return true;
  auto wide = [](MediaKindCode c) {
    return InSet(c, {mkFloppy525DD, mkFloppy525HD, mkFloppy8SD, mkFloppy8DD});
  };
  auto small = [](MediaKindCode c) {
    return InSet(c, {mkFloppy35DD, mkFloppy35HD, mkFloppy35EHD});
  };
  return (wide(driveKind) && wide(diskKind)) || (small(driveKind) && small(diskKind));
}

DriveIcon DriveIconOf(MediaKindCode code, quint8 itemKind) {
  if (itemKind & ifVirtualRoot) return DriveIcon::VirtualRoot;
  return code < 16 ? kKinds[code].icon : DriveIcon::HardDrive;
}

}  // namespace media
