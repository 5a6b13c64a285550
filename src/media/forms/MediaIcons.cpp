#include "media/forms/MediaIcons.h"

#include <QApplication>
#include <QStyle>

namespace media {

QIcon DriveIconImage(DriveIcon icon) {
  struct Look {
    const char* theme;
    QStyle::StandardPixmap fallback;
  };
  auto look = [&]() -> Look {
    switch (icon) {
      case DriveIcon::Floppy525:
      case DriveIcon::Floppy35:
        return {"media-floppy", QStyle::SP_DriveFDIcon};
      case DriveIcon::Tape:
        return {"media-tape", QStyle::SP_DriveHDIcon};
      case DriveIcon::CdRom:
        return {"drive-optical", QStyle::SP_DriveCDIcon};
      case DriveIcon::Network:
        return {"folder-remote", QStyle::SP_DriveNetIcon};
      case DriveIcon::RamDrive:
        return {"media-flash", QStyle::SP_DriveHDIcon};
      case DriveIcon::Removable:
      case DriveIcon::Jaz:
        return {"drive-removable-media", QStyle::SP_DriveHDIcon};
      case DriveIcon::Zip:
        return {"media-zip", QStyle::SP_DriveFDIcon};
      case DriveIcon::VirtualRoot:
        return {"folder", QStyle::SP_DirIcon};
      case DriveIcon::HardDrive:
        break;
    }
    return {"drive-harddisk", QStyle::SP_DriveHDIcon};
  }();
  return QIcon::fromTheme(QString::fromLatin1(look.theme),
                          QApplication::style()->standardIcon(look.fallback));
}

}  // namespace media
