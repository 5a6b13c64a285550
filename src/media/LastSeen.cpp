#include "media/LastSeen.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include "media/ImageVolume.h"
#include "media/MediumPath.h"
#include "model/Model.h"
#include "settings/SettingsStore.h"
#include "util/Text.h"

namespace media {

namespace {

const QString kKey = QStringLiteral("MediaSeen");

// A record of the user's own data, apart from the settings (which a first start or a
// reset may replace whole).
settings::SettingsStore Store() {
  return settings::SettingsStore(
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/ondrak/media.store");
}

// The medium's identity as a value name: serial and label, the label in hex (any bytes).
QString ValueName(const TDiskRec& disk) {
  return QStringLiteral("%1-%2")
      .arg(disk.SerialNumber, 8, 16, QChar('0'))
      .arg(QString::fromLatin1(disk.VolumeLabel.toHex()));
}

}  // namespace

void NoteMediumSeen(const TDiskRec& disk, const TLastSeen& seen) {
  if (seen.place.isEmpty()) return;
  const QString value = seen.image ? QStringLiteral("image:") + QFileInfo(seen.place).absoluteFilePath()
                                   : QStringLiteral("mount:") + seen.place;
  settings::SettingsStore store = Store();
  if (store.ReadString(kKey, ValueName(disk)) != value) store.WriteString(kKey, ValueName(disk), value);
}

std::optional<TLastSeen> LastSeen(const TDiskRec& disk) {
  const std::optional<QString> value = Store().ReadString(kKey, ValueName(disk));
  if (!value) return std::nullopt;
  if (value->startsWith(u"image:")) return TLastSeen{value->mid(6), true};
  if (value->startsWith(u"mount:")) return TLastSeen{value->mid(6), false};
  return std::nullopt;
}

std::optional<QString> LastSeenImage(const TDiskRec& disk) {
  const std::optional<TLastSeen> seen = LastSeen(disk);
  if (!seen || !seen->image || !QFileInfo(seen->place).isFile()) return std::nullopt;
  const std::optional<TImageVolume> volume = ReadImageVolume(seen->place);
  if (!volume || volume->serial != disk.SerialNumber || volume->label != disk.VolumeLabel)
    return std::nullopt;
  return seen->place;
}

QString NotMountedText(DBNode* node) {
  DBNode* diskNode = node ? ItemDiskNode(node->Data) : nullptr;
  const TDiskRec* disk = diskNode ? AsDisk(diskNode->Data) : nullptr;
  if (!disk) return QStringLiteral("The disk is not mounted.");
  QStringList known;
  if (!disk->VolumeLabel.isEmpty()) known << QStringLiteral("label ") + util::DisplayText(disk->VolumeLabel);
  if (const std::optional<TLastSeen> seen = LastSeen(*disk)) {
    // A folder taken as a disk was seen at its folder, not at its volume's mount point.
    const std::optional<QString> folder =
        !seen->image && ItemIs(disk->Kind, ifVirtualRoot) ? MediumPath(seen->place, disk->RootPath)
                                                          : std::optional<QString>(seen->place);
    known << QStringLiteral("last seen at ") + folder.value_or(seen->place);
  }
  const QString details = known.isEmpty() ? QString() : QStringLiteral(" (") + known.join(QStringLiteral(", ")) + ')';
  return QStringLiteral("Disk \"%1\"%2 is not mounted.").arg(util::DisplayText(diskNode->Text), details);
}

}  // namespace media
