#pragma once
// Which kind of medium a drive holds. Fixed, network, CD-ROM and RAM drives are told by
// their file system and device; removable drives are probed once per run and the answer
// is kept, except when it could not be told (255), which is probed again next time.
#include <QList>

#include "media/Drive.h"
#include "media/MediaKinds.h"
#include "media/SystemAccess.h"

namespace media {

enum class DriveClass { Fixed, Network, CdRom, RamDisk, Removable, Unknown };

DriveClass DriveClassOf(const TDrive& drive, const TBlockFacts& facts);
// File systems whose class is plain from their name alone (network, CD-ROM, RAM).
std::optional<DriveClass> DriveClassOfFileSystem(const QString& fsType);

// The floppy media types (1 = 5.25" 1.2 MB, 2 = 3.5" 1.44 MB, 3 = 3.5" 2.88 MB,
// 5 = 3.5" 720 KB, 6-10 = the 5.25" 360/320/180/160 KB formats) a medium of this
// capacity is; empty for any other size.
QList<int> FloppyMediaTypes(qint64 capacity);
// The kind of the best floppy media type a drive reports; 255 when it reports none.
MediaKindCode FloppyKindOfMediaTypes(const QList<int>& mediaTypes);
// A removable drive that is no floppy: ZIP 100 and JAZ 1GB by their device model.
MediaKindCode RemovableKindOfModel(const QString& model);

MediaKindCode MediaKindOf(const TDrive& drive);
// Forgets every kind learnt (a new system access was installed).
void ForgetMediaKinds();

}  // namespace media
