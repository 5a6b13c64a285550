#pragma once
// Writing a new volume serial number into the boot sector of a FAT or NTFS volume.
#include <QByteArray>

#include "media/Drive.h"
#include "media/SystemAccess.h"

namespace media {

enum class BootSectorKind { Unknown, Fat12or16, Fat32, Ntfs };

// What a 512-byte boot sector is, from its signature and its BIOS parameter block.
BootSectorKind BootSectorKindOf(const QByteArray& sector);

// Writes `serial` into the boot sector of the volume on `device` (a block device or an
// image file) and into its backup copy (FAT32: the sector its header names; NTFS: the
// volume's last sector): FAT12/16 at byte 39, FAT32 at byte 67, NTFS at byte 72 (the low
// half of its 64-bit serial). False when nothing was written: the device cannot be read
// or opened for writing, or holds no FAT or NTFS volume, or not the one `fsType` names
// ("vfat", "msdos", "ntfs", "ntfs3"; empty for any). A write that fails once the medium
// was opened for writing ends the operation with the silent abort (EAbort).
bool WriteVolumeSerial(TSystemAccess& system, const QString& device, quint32 serial,
                       const QString& fsType = QString());

// The drive's volume gets `serial`; only FAT and NTFS volumes, else false.
bool SetMediaSerial(const TDrive& drive, quint32 serial);

}  // namespace media
