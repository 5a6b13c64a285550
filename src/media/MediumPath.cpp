/*
 * Joins catalog paths to folders of the file system and finds where a disk's root can be read now.
 * FindDiskRootFolder takes a drive from FindMedia and lets DiskRootFolder turn it into a folder,
 * or settles for an image file or a place the user picks. Folder and image file both come back as
 * a plain path, so the result alone does not say which it is.
 */
#include "media/MediumPath.h"

#include <QFile>

#include <QDir>
#include <QFileInfo>

#include "media/FindMedia.h"
#include "media/ImageVolume.h"
#include "media/LastSeen.h"
#include "model/Model.h"
#include "uiservices/UiServices.h"
#include "util/Text.h"

namespace media {

bool UsableName(QByteArrayView part) {
  return part != "." && part != ".." && !part.contains('/') && !part.contains('\0');
}

// A base of "/mnt/cd/" with the path "DOCS\OLD" gives "/mnt/cd/DOCS/OLD", while a base of "/"
// keeps its slash. Empty parts are skipped, so an empty path gives the base itself.
std::optional<QString> MediumPath(const QString& base, QByteArrayView catalogPath) {
  QString path = base;
  while (path.size() > 1 && path.endsWith('/')) path.chop(1);
  for (const QByteArray& part : catalogPath.toByteArray().split('\\')) {
    if (part.isEmpty()) continue;
    if (!UsableName(part)) return std::nullopt;
    if (!path.endsWith('/')) path += '/';
    path += QFile::decodeName(part);
  }
  return path;
}

std::optional<QString> DiskRootFolder(const TDrive& drive, const TDiskRec& disk) {
  if (!ItemIs(disk.Kind, ifVirtualRoot)) return drive.mountPoint;
  return MediumPath(drive.mountPoint, disk.RootPath);
}

namespace {

// Manual Select: the image file or the folder that stands for the disk's medium.
std::optional<QString> AskMediumPlace(DBNode* node) {
  ui::UiServices& u = ui::Ui();
  DBNode* disk = ItemDiskNode(node->Data);
  const ui::MsgButton answer = u.MessageBox(
      QStringLiteral("Manual Select"),
      QStringLiteral("Is disk \"%1\" at hand as an image file?\rYes: choose the image file. No: "
                     "choose the folder that holds the disk's root.")
          .arg(disk ? util::DisplayText(disk->Text) : QString()),
      ui::mbYes | ui::mbNo | ui::mbCancel, ui::MsgIcon::Question);
  if (answer == ui::mbNo) {
    const QString folder = u.ChooseFolder(QStringLiteral("Folder holding the disk's root"), QDir::homePath());
    return folder.isEmpty() ? std::nullopt : std::optional<QString>(folder);
  }
  if (answer != ui::mbYes) return std::nullopt;
  const QStringList files = u.OpenFiles(ImageFileDialog());
  if (files.isEmpty()) return std::nullopt;
  const QString path = QFileInfo(files.front()).absoluteFilePath();
  QString why;
  // An image with no readable volume ends like a cancelled dialog, once the reason has been shown.
  if (!ReadImageVolume(path, &why)) {
    u.MessageBox(QStringLiteral("Manual Select"), UnreadableImageText(path, why), ui::mbOK,
                 ui::MsgIcon::Error);
    return std::nullopt;
  }
  return path;
}

}  // namespace

std::optional<QString> FindDiskRootFolder(DBNode* node, bool interactive) {
  const TDiskRec* disk = ItemDisk(node->Data);
  if (!disk) return std::nullopt;
  // A mounted medium first, without a question; then the image it was catalogued from.
  TFoundMedia found = FindMedia(node, false, false);
  if (found.result != TFoundMedia::fmFound) {
    // The remembered image comes before the second search, so the user is asked only when neither
    // is at hand.
    if (std::optional<QString> image = LastSeenImage(*disk)) return image;
    if (interactive) found = FindMedia(node, true, true);
  }
  if (found.result == TFoundMedia::fmManualSelect) return AskMediumPlace(node);
  // Without `interactive`, `found` still holds the failed first search and ends here.
  if (found.result != TFoundMedia::fmFound) return std::nullopt;
  return DiskRootFolder(found.drive, *disk);
}

}  // namespace media
