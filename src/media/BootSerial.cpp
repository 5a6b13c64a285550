/*
 * Replaces the 32-bit serial in a boot sector by reading the sector, patching four bytes in memory
 * and writing the whole sector back. SetMediaSerial resolves the drive to its current device and
 * type; WriteVolumeSerial then classifies the sector, checks it against that type, loads a
 * matching backup and writes, main sector first. All reads and checks precede the first write, so
 * a refusal leaves the volume unchanged.
 */
#include "media/BootSerial.h"

#include <QtEndian>

#include "media/DriveReady.h"
#include "util/Abort.h"

namespace media {

namespace {

constexpr qint64 kSectorBytes = 512;

// These readers do not check bounds: the sector's length must have been checked first, as
// BootSectorKindOf does.
quint16 U16(const QByteArray& s, int at) { return qFromLittleEndian<quint16>(s.constData() + at); }
quint32 U32(const QByteArray& s, int at) { return qFromLittleEndian<quint32>(s.constData() + at); }
quint64 U64(const QByteArray& s, int at) { return qFromLittleEndian<quint64>(s.constData() + at); }

// Clearing the lowest set bit leaves zero only for a power of two: 8 & 7 is 0, but 6 & 5 is 4.
// Zero itself is ruled out separately.
bool PowerOfTwo(quint32 v) { return v && !(v & (v - 1)); }

int SerialOffset(BootSectorKind kind) {
  switch (kind) {
    case BootSectorKind::Fat12or16:
      return 39;
    case BootSectorKind::Fat32:
      return 67;
    case BootSectorKind::Ntfs:
      return 72;
    default:
      return -1;
  }
}

bool KindFitsFileSystem(BootSectorKind kind, const QString& fsType) {
  if (fsType.isEmpty()) return kind != BootSectorKind::Unknown;
  if (fsType == "vfat" || fsType == "msdos")
    return kind == BootSectorKind::Fat12or16 || kind == BootSectorKind::Fat32;
  if (fsType == "ntfs" || fsType == "ntfs3") return kind == BootSectorKind::Ntfs;
  return false;
}

// Byte offset of the backup boot sector, or -1 when the volume names none.
qint64 BackupOffset(const QByteArray& sector, BootSectorKind kind) {
  const qint64 bytesPerSector = U16(sector, 11);
  if (kind == BootSectorKind::Fat32) {
    const quint16 backup = U16(sector, 50);
    return backup == 0 || backup == 0xFFFF ? -1 : backup * bytesPerSector;
  }
  // The sector count at byte 40 leaves out the backup itself, so the product lands on it: 1000
  // sectors of 512 bytes give offset 512000.
  if (kind == BootSectorKind::Ntfs) return qint64(U64(sector, 40)) * bytesPerSector;
  return -1;
}

void PutSerial(QByteArray& sector, BootSectorKind kind, quint32 serial) {
  // The kind must not be Unknown, whose offset of -1 would point before the buffer.
  qToLittleEndian<quint32>(serial, sector.data() + SerialOffset(kind));
}

}  // namespace

BootSectorKind BootSectorKindOf(const QByteArray& s) {
  if (s.size() < kSectorBytes || quint8(s[510]) != 0x55 || quint8(s[511]) != 0xAA)
    return BootSectorKind::Unknown;
  const quint16 bytesPerSector = U16(s, 11);
  if (bytesPerSector < 256 || bytesPerSector > 4096 || !PowerOfTwo(bytesPerSector))
    return BootSectorKind::Unknown;
  // NTFS is tested first because its reserved sector and FAT counts are zero, which the next check
  // rejects.
  if (s.mid(3, 8) == "NTFS    ") return BootSectorKind::Ntfs;
  if (!PowerOfTwo(quint8(s[13])) || U16(s, 14) == 0 || quint8(s[16]) == 0)
    return BootSectorKind::Unknown;  // sectors per cluster, reserved sectors, FAT count
  auto extended = [&](int at) { return quint8(s[at]) == 0x29 || quint8(s[at]) == 0x28; };
  // A non-zero 16-bit FAT size at byte 22 means FAT12 or FAT16; FAT32 keeps zero there and its
  // size at byte 36. The extended signature, at 38 or 66, sits directly before the serial at 39 or
  // 67.
  if (U16(s, 22) != 0) return extended(38) ? BootSectorKind::Fat12or16 : BootSectorKind::Unknown;
  return U32(s, 36) != 0 && extended(66) ? BootSectorKind::Fat32 : BootSectorKind::Unknown;
}

bool WriteVolumeSerial(TSystemAccess& system, const QString& device, quint32 serial,
                       const QString& fsType) {
  std::optional<QByteArray> boot = system.ReadDevice(device, 0, kSectorBytes);
  if (!boot) return false;
  const BootSectorKind kind = BootSectorKindOf(*boot);
  if (!KindFitsFileSystem(kind, fsType)) return false;

  // The backup is rewritten only where it really is a copy of this kind of boot sector.
  std::optional<QByteArray> backup;
  const qint64 backupOffset = BackupOffset(*boot, kind);
  // An offset of -1 means no backup, and 0 would be the main sector again. If the backup cannot be
  // read, only the main sector gets the serial.
  if (backupOffset > 0) {
    backup = system.ReadDevice(device, backupOffset, kSectorBytes);
    if (backup && BootSectorKindOf(*backup) != kind) backup.reset();
  }

  PutSerial(*boot, kind, serial);
  switch (system.WriteDevice(device, 0, *boot)) {
    case WriteOutcome::NotOpened:
      return false;
    case WriteOutcome::Failed:
      throw EAbort();
    case WriteOutcome::Written:
      break;
  }
  if (backup) {
    PutSerial(*backup, kind, serial);
    if (system.WriteDevice(device, backupOffset, *backup) != WriteOutcome::Written) throw EAbort();
  }
  return true;
}

bool SetMediaSerial(const TDrive& drive, quint32 serial) {
  // The device and type come from the current mount entry, as the caller's copy may be out of
  // date.
  const std::optional<TDrive> now = ReadyDrive(drive);
  if (!now || !OnDeviceNode(*now)) return false;
  QString type = now->fsType;
  // fuseblk (ntfs-3g) hides the type; an untold type leaves the boot sector to decide.
  if (type == "fuseblk") type = System().ProbeTags(now->device).type;
  return WriteVolumeSerial(System(), now->device, serial, type);
}

}  // namespace media
