#pragma once
// An ISO 9660 image file as a medium: its identity read from its own volume descriptors,
// so that an image and the disc it was made from (or that was burnt from it) are one and
// the same medium to the catalog. An image that also carries UDF is a UDF disc to Linux,
// and takes its identity from the UDF descriptors as a mounted disc of it does.
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "media/Drive.h"
#include "model/Records.h"
#include "uiservices/UiServices.h"

namespace media {

struct TImageVolume {
  QByteArray label;       // as blkid reads a disc's label, tidied like every volume label
  QByteArray fileSystem;  // "CDFS", or "UDF" for an image that also carries UDF
  quint32 serial = 0;     // the disc's serial: of its primary volume descriptor, or UDF's UUID
  qint64 capacity = 0;    // the volume's size as its descriptor records it
};

// The volume of the image file at `path`; none with `error` telling why when the file is
// no ISO 9660 image or is shorter than the volume it records (a truncated copy).
std::optional<TImageVolume> ReadImageVolume(const QString& path, QString* error = nullptr);

// The ISO 9660 volume descriptors of the volume on `device`, an image file or a disc's
// device, in their order (the set's terminator among them); none when it holds none.
std::vector<QByteArray> ReadIsoDescriptors(const QString& device);
// Whether the supplementary volume descriptor is Joliet's (its escape sequence names UCS-2).
bool IsJoliet(const QByteArray& descriptor);

// Which names an ISO 9660 volume records besides its own upper-case ones.
struct TIsoNames {
  bool rockRidge = false;
  bool joliet = false;
};

// The names of the ISO 9660 volume on `device`, an image file or a disc's device; none when
// it cannot be read or holds no ISO 9660 volume.
std::optional<TIsoNames> ReadIsoNames(const QString& device);

// What the user is told of an image that cannot be read, and why.
QString UnreadableImageText(const QString& path, const QString& why);

// The drive that stands for the image file at `path`.
TDrive ImageDrive(const QString& path);

// The open dialog that picks an image file as the medium.
ui::FileDialogOptions ImageFileDialog();

// Makes `disk` the image of a freshly catalogued disk of the image, as ReadMediaInfo does
// for a mounted disc: media kind CD-ROM (the kind a mounted DVD gets too), no free space.
// An unreadable image gives "(unknown)", "Unknown" and serial 0.
void ReadImageMediaInfo(const QString& path, TDiskRec& disk);

}  // namespace media
