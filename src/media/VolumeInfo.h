#pragma once
// The identity of the medium in a drive: label, file system, serial number, name length,
// compression and space.
#include <QByteArray>
#include <optional>

#include "media/Drive.h"
#include "media/DriveSpace.h"

namespace media {

struct TVolumeInfo {
  bool readable = false;
  QByteArray label;       // at most 33 bytes, whole characters
  QByteArray fileSystem;  // upper case, at most 8 bytes
  quint32 serial = 0;
  qint32 maxNameLength = 0;
  bool compressed = false;
  DriveSpaceInfo space;
};

// Never fails: an unreadable volume gives the label "(unknown)", the file system
// "Unknown" and serial 0, with whatever the space query could tell.
TVolumeInfo ReadVolumeInfo(const TDrive& drive);

// A label of capitals becomes lower case; then the first letter is a capital. The result
// is cut to 33 bytes at a whole character.
QByteArray TidyVolumeLabel(const QByteArray& label);

// The catalog's name of a file system: "FAT" or "FAT32" (by the cluster count, as FAT
// itself decides), "NTFS", "CDFS" for ISO 9660, "UDF", "EXT4", ...; `type` as the kernel
// or blkid names it.
QByteArray FileSystemName(const QString& type, std::optional<quint64> clusters);

// The volume compresses what it stores (btrfs with compression, read-only compressed
// images), so catalogued sizes can exceed its capacity.
bool IsCompressedVolume(const TDrive& drive);

}  // namespace media
