/*
 * Chooses a picture for a drive kind in a switch that serves as a table, then fetches it from
 * TIconCache, either by resource name or by theme name with a style icon to fall back on.
 */
#include "media/forms/MediaIcons.h"

#include <QApplication>
#include <QStyle>

#include "mainwindow/TIconCache.h"

namespace media {

QIcon DriveIconImage(DriveIcon icon) {
  // A kind with a picture of our own shows it; the others take the desktop theme's, else
  // the style's standard drive.
  struct Look {
    // Each entry sets either this or `theme` and leaves the other null; the choice below tests
    // only this one.
    const char* resource;
    const char* theme;
    // Passed on only with a theme name; an entry with a resource fills it in without it being
    // used.
    QStyle::StandardPixmap fallback;
  };
  auto look = [&]() -> Look {
    switch (icon) {
      case DriveIcon::Floppy525:
      case DriveIcon::Floppy35:
        return {nullptr, "media-floppy", QStyle::SP_DriveFDIcon};
      case DriveIcon::Tape:
        return {"TAPEICON", nullptr, QStyle::SP_DriveHDIcon};
      case DriveIcon::CdRom:
        return {nullptr, "drive-optical", QStyle::SP_DriveCDIcon};
      case DriveIcon::Network:
        return {nullptr, "folder-remote", QStyle::SP_DriveNetIcon};
      case DriveIcon::RamDrive:
        return {"RAMDRIVEICON", nullptr, QStyle::SP_DriveHDIcon};
      case DriveIcon::Removable:
        return {nullptr, "drive-removable-media", QStyle::SP_DriveHDIcon};
      case DriveIcon::Jaz:
        return {"JAZDRIVEICON", nullptr, QStyle::SP_DriveHDIcon};
      case DriveIcon::Zip:
        return {"ZIPDRIVEICON", nullptr, QStyle::SP_DriveFDIcon};
      case DriveIcon::VirtualRoot:
        return {"VIRTUALICON", nullptr, QStyle::SP_DirIcon};
      case DriveIcon::HardDrive:
        // HardDrive and any value not listed leave the switch for the hard disk look below, so the
        // lambda returns a usable entry for every input.
        break;
    }
    return {nullptr, "drive-harddisk", QStyle::SP_DriveHDIcon};
  }();
  if (look.resource) return browse::TIconCache::Resource(look.resource);
  return browse::TIconCache::Themed(look.theme, look.fallback);
}

}  // namespace media
