/*
 * Works out which kind of medium a drive holds. MediaKindOf sorts the drive into a class, by file
 * system type first and block device facts second, and maps most classes straight to a kind.
 * Removable and unknown drives are told apart further by capacity and model, and their kind is
 * remembered per mount point until ForgetMediaKinds.
 */
#include "media/MediaKindProbe.h"

#include <QHash>
#include <QSet>

namespace media {

namespace {

// Kind per mount point for the whole run; a byte with its top bit set is not yet known.
QHash<QString, MediaKindCode>& KindCache() {
  static QHash<QString, MediaKindCode> cache;
  return cache;
}

// Names must match exactly; a FUSE type not listed here is classed by its block device facts.
const QSet<QString>& NetworkFileSystems() {
  static const QSet<QString> types = {
      "nfs",          "nfs4",           "cifs",          "smb3",
      "smbfs",        "ncpfs",          "afs",           "9p",
      "virtiofs",     "ceph",           "glusterfs",     "lustre",
      "davfs",        "fuse.sshfs",     "fuse.rclone",   "fuse.s3fs",
      "fuse.davfs2",  "fuse.curlftpfs", "fuse.smbnetfs", "fuse.glusterfs",
      "fuse.gcsfuse", "fuse.ceph-fuse"};
  return types;
}

}  // namespace

std::optional<DriveClass> DriveClassOfFileSystem(const QString& fsType) {
  if (fsType == "iso9660" || fsType == "udf") return DriveClass::CdRom;
  if (fsType == "tmpfs" || fsType == "ramfs") return DriveClass::RamDisk;
  if (NetworkFileSystems().contains(fsType)) return DriveClass::Network;
  return std::nullopt;
}

// The file system type goes first because network and memory mounts have no block device to ask.
DriveClass DriveClassOf(const TDrive& drive, const TBlockFacts& facts) {
  if (auto byType = DriveClassOfFileSystem(drive.fsType)) return *byType;
  if (!facts.known) return DriveClass::Unknown;
  if (facts.kernelName.startsWith("sr")) return DriveClass::CdRom;
  if (facts.kernelName.startsWith("zram") || facts.kernelName.startsWith("ram"))
    return DriveClass::RamDisk;
  return facts.removable ? DriveClass::Removable : DriveClass::Fixed;
}

// Only exact byte sizes count: 1474560 gives {2}, one byte more gives an empty list.
QList<int> FloppyMediaTypes(qint64 capacity) {
  switch (capacity) {
    case 1228800:
      return {1};
    case 1474560:
      return {2};
    case 2949120:
      return {3};
    case 737280:
      return {5};
    case 368640:
      return {6};
    case 327680:
      return {7};
    case 184320:
      return {9};
    case 163840:
      return {10};
    default:
      return {};
  }
}

// The two tables are read by the same position and must keep the same order and length. For {5,
// 2}, type 5 is at position 3 and type 2 at position 2, so the lower position wins and gives
// mkFloppy35HD. Types not in the table are ignored.
MediaKindCode FloppyKindOfMediaTypes(const QList<int>& mediaTypes) {
  // Media types in order of preference, and the kind each one stands for.
  static constexpr int kPriority[] = {4, 3, 2, 5, 1, 6, 7, 8, 9, 10};
  static constexpr MediaKindCode kKindOf[] = {
      mkFloppy35EHD, mkFloppy35EHD, mkFloppy35HD,  mkFloppy35DD,  mkFloppy525HD,
      mkFloppy525DD, mkFloppy525DD, mkFloppy525DD, mkFloppy525DD, mkFloppy525DD};
  int best = -1;
  for (int type : mediaTypes)
    for (int pos = 0; pos < int(std::size(kPriority)); ++pos)
      if (kPriority[pos] == type && (best < 0 || pos < best)) best = pos;
  return best < 0 ? MediaKindCode(mkUndetermined) : kKindOf[best];
}

MediaKindCode RemovableKindOfModel(const QString& model) {
  // Both names are seven characters long, so whatever follows them in the model is ignored.
  const QString head = model.left(7);
  if (head.compare("ZIP 100", Qt::CaseInsensitive) == 0) return mkZip100;
  if (head.compare("JAZ 1GB", Qt::CaseInsensitive) == 0) return mkJaz1GB;
  return mkRemovable;
}

MediaKindCode MediaKindOf(const TDrive& drive) {
  QHash<QString, MediaKindCode>& cache = KindCache();
  // The device is not queried when the file system type already settles the class.
  const TBlockFacts facts =
      DriveClassOfFileSystem(drive.fsType) ? TBlockFacts{} : System().BlockDevice(drive.device);
  const DriveClass cls = DriveClassOf(drive, facts);
  MediaKindCode kind;
  switch (cls) {
    case DriveClass::Fixed:
      kind = mkHardDisk;
      break;
    case DriveClass::Network:
      kind = mkNetwork;
      break;
    case DriveClass::CdRom:
      kind = mkCdRom;
      break;
    case DriveClass::RamDisk:
      kind = mkRamDisk;
      break;
    default: {
      // A mount point not seen before yields mkUndetermined, which must have its top bit set for
      // the probe below to run.
      const MediaKindCode cached = cache.value(drive.mountPoint, mkUndetermined);
      if (!(cached & 0x80)) return cached;
      kind = FloppyKindOfMediaTypes(FloppyMediaTypes(facts.sizeBytes));
      // An unknown drive without a floppy capacity stays undetermined, so the next call probes it
      // again.
      if (cls == DriveClass::Removable && !IsFloppyKind(kind))
        kind = RemovableKindOfModel(facts.model);
    }
  }
  // Kinds settled by class are stored too, though only the default case reads the cache.
  cache.insert(drive.mountPoint, kind);
  return kind;
}

void ForgetMediaKinds() { KindCache().clear(); }

}  // namespace media
