#include "media/DriveReady.h"

#include "media/ImageVolume.h"
#include "media/MountTable.h"
#include "media/SystemAccess.h"
#include "uiservices/UiServices.h"

namespace media {

std::optional<TDrive> ReadyDrive(const TDrive& drive) {
  if (drive.image) return ReadImageVolume(drive.device) ? std::optional(drive) : std::nullopt;
  // The list needs a named local: FindDrive returns a pointer to an entry, which is copied out
  // before the list is destroyed.
  const TDriveList drives = ListDrives();
  const TDrive* now = FindDrive(drives, drive.mountPoint);
  if (!now || !System().FolderReadable(now->mountPoint)) return std::nullopt;
  return *now;
}

bool CheckDriveReady(const TDrive& drive, bool ask) {
  if (drive.image) {
    // Asking again would not mend an image.
    QString why;
    if (ReadImageVolume(drive.device, &why)) return true;
    if (ask)
      ui::Ui().MessageBox(QStringLiteral("Disk Image"), UnreadableImageText(drive.device, why),
                          ui::mbOK, ui::MsgIcon::Error);
    return false;
  }
  for (;;) {
    if (ReadyDrive(drive)) return true;
    if (!ask) return false;
    const ui::MsgButton answer = ui::Ui().MessageBox(
        QStringLiteral("Drive Not Ready"),
        QStringLiteral("Drive ") + drive.mountPoint + QStringLiteral(" is not ready!"),
        ui::mbRetry | ui::mbCancel, ui::MsgIcon::Error);
    if (answer != ui::mbRetry) return false;
  }
}

}  // namespace media
