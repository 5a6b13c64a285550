/*
 * Gathers what identifies a mounted volume into one TVolumeInfo. ReadVolumeInfo first asks
 * ReadyDrive for the drive's present state and from then on works with that result, not with the
 * drive it was given. Tags, space facts and, for ISO 9660, a serial from the disc's descriptor are
 * read from it, and small helpers turn them into the remaining fields. The space query comes last
 * because it is handed the file system name worked out before.
 */
#include "media/VolumeInfo.h"

#include <limits>

#include "media/DriveReady.h"
#include "media/SystemAccess.h"
#include "media/VolumeSerial.h"
#include "util/Text.h"

namespace media {

namespace {

constexpr qsizetype kMaxLabelBytes = 33;
constexpr qsizetype kMaxFileSystemBytes = 8;
// FAT's own rule: a volume of this many clusters or more has a 32-bit table.
constexpr quint64 kFat32MinClusters = 65525;

// Label and UUID from udev's links, else from blkid; fuseblk hides the type, which only
// blkid tells.
TVolumeTags TagsOf(const TDrive& drive) {
  if (!OnDeviceNode(drive)) return {};
  TVolumeTags tags = System().LinkTags(drive.device);
  if (tags.known && drive.fsType != "fuseblk") return tags;
  TVolumeTags probed = System().ProbeTags(drive.device);
  if (!tags.known) return probed;
  // Only the type is taken over, so the label and UUID found through the links stay even when the
  // probe finds nothing; ReadVolumeInfo then keeps "fuseblk" as the type.
  tags.type = probed.type;
  return tags;
}

}  // namespace

QByteArray TidyVolumeLabel(const QByteArray& label) {
  QString text = util::DisplayText(label);
  // One small letter is enough to keep the label's own case: "MY DISK" becomes "My disk", but "My
  // DISK" stays as it is.
  if (text == text.toUpper()) text = text.toLower();
  if (!text.isEmpty()) {
    // A character beyond 16 bits takes two QChars; splitting the pair would leave two broken
    // halves.
    const qsizetype first = text.at(0).isHighSurrogate() ? 2 : 1;
    text = text.left(first).toUpper() + text.mid(first);
  }
  // The cut comes after the case changes because these can alter the number of UTF-8 bytes.
  return util::CutUtf8(text.toUtf8(), kMaxLabelBytes);
}

QByteArray FileSystemName(const QString& type, std::optional<quint64> clusters) {
  QString name;
  // 65524 clusters give "FAT" and 65525 give "FAT32"; an unknown count gives "FAT".
  if (type == "vfat" || type == "msdos")
    name = clusters && *clusters >= kFat32MinClusters ? "FAT32" : "FAT";
  else if (type == "ntfs" || type == "ntfs3")
    name = "NTFS";
  else if (type == "iso9660")
    name = "CDFS";
  else if (type.startsWith("fuse."))
    name = type.mid(5);
  else
    name = type;
  // "fuse.sshfs" ends as "SSHFS", while "fuse.gvfsd-fuse" is cut to "GVFSD-FU".
  return util::CutUtf8(name.toUpper().toUtf8(), kMaxFileSystemBytes);
}

bool IsCompressedVolume(const TDrive& drive) {
  if (drive.fsType == "squashfs" || drive.fsType == "cramfs" || drive.fsType == "erofs")
    return true;
  for (const QString& option : drive.options)
    if (option == "compress" || option == "compress-force" || option.startsWith("compress=") ||
        option.startsWith("compress-force="))
      return true;
  return false;
}

TVolumeInfo ReadVolumeInfo(const TDrive& drive) {
  TVolumeInfo info;
  info.space.drive = drive;
  const std::optional<TDrive> now = ReadyDrive(drive);
  if (!now) {
    info.label = "(unknown)";
    info.fileSystem = info.space.fileSystem = "Unknown";
    QueryDriveSpace(info.space, true);
    return info;
  }
  info.readable = true;
  const TVolumeTags tags = TagsOf(*now);
  // fuseblk hides the file system (ntfs-3g, exfat-fuse); blkid tells it.
  const QString type = now->fsType == "fuseblk" && !tags.type.isEmpty() ? tags.type : now->fsType;
  const std::optional<TSpaceFacts> space = System().Space(now->mountPoint);
  info.label = TidyVolumeLabel(tags.label);
  info.fileSystem =
      FileSystemName(type, space ? std::optional<quint64>(space->blocks) : std::nullopt);
  std::optional<quint32> isoSerial;
  if (type == "iso9660") isoSerial = IsoVolumeSerial(System(), now->device);
  // An ISO volume without a readable primary descriptor falls back to the digits of its UUID.
  info.serial = isoSerial ? *isoSerial : SerialFromUuid(type, tags.uuid);
  // The 64-bit limit is clamped so that it cannot turn negative in the 32-bit field; without space
  // facts the length stays 0.
  if (space)
    info.maxNameLength =
        qint32(std::min<quint64>(space->nameMax, std::numeric_limits<qint32>::max()));
  info.compressed = IsCompressedVolume(*now);
  info.space.drive = *now;
  info.space.fileSystem = info.fileSystem;
  QueryDriveSpace(info.space, false);
  return info;
}

}  // namespace media
