#pragma once
// Everything this area asks of the operating system goes through TSystemAccess, so that
// the decisions built on it can be tested with a fake machine. The real implementation is
// TLinuxSystem.
#include <QByteArray>
#include <QString>
#include <optional>

namespace media {

// What sysfs tells about the block device a volume is mounted from.
struct TBlockFacts {
  bool known = false;         // a block device that sysfs describes
  QString kernelName;         // "sdb1", "sr0", "zram0"
  bool removable = false;     // removable flag of the whole disk
  QString model;              // device model of the whole disk, blanks trimmed
  qint64 sizeBytes = -1;      // capacity of the device itself (the partition, if one)
  int logicalSectorSize = 0;  // 0 when not known
};

// Label, UUID and file system type of a volume as udev or blkid see them.
struct TVolumeTags {
  bool known = false;  // the source knows the device (a volume may still have no label)
  QByteArray label;
  QString uuid;
  QString type;  // blkid's TYPE ("vfat", "ntfs", ...), empty when not told
};

// statvfs of a mount point.
struct TSpaceFacts {
  quint64 fragmentSize = 0;  // f_frsize
  quint64 blocks = 0;        // f_blocks
  quint64 freeBlocks = 0;    // f_bfree
  quint32 nameMax = 0;       // f_namemax
};

enum class EjectOutcome { Done, Failed, Unavailable };
enum class WriteOutcome { Written, NotOpened, Failed };

class TSystemAccess {
 public:
  virtual ~TSystemAccess() = default;

  // The mount table in /proc/self/mountinfo format.
  virtual QByteArray MountInfo() = 0;
  virtual TBlockFacts BlockDevice(const QString& device) = 0;
  // From the /dev/disk/by-label and by-uuid links that point at the device.
  virtual TVolumeTags LinkTags(const QString& device) = 0;
  // From blkid, for devices udev does not describe (and for the file system type).
  virtual TVolumeTags ProbeTags(const QString& device) = 0;
  virtual std::optional<TSpaceFacts> Space(const QString& mountPoint) = 0;
  // The folder can be listed.
  virtual bool FolderReadable(const QString& path) = 0;
  // Bytes of a device or image file; nullopt when it cannot be opened or read in full.
  virtual std::optional<QByteArray> ReadDevice(const QString& device, qint64 offset,
                                               qint64 length) = 0;
  // Writes and flushes to the medium. NotOpened: nothing was touched.
  virtual WriteOutcome WriteDevice(const QString& device, qint64 offset,
                                   const QByteArray& bytes) = 0;
  // Unmounts and ejects through the UDisks2 service; Unavailable when the service is not
  // there or does not know the device.
  virtual EjectOutcome UDisksEject(const QString& device) = 0;
  // The CD-ROM eject request on the device itself.
  virtual bool CdromEject(const QString& device) = 0;
};

// The system access of this process: TLinuxSystem until another one is installed.
// Installing one (tests install fakes) also forgets what was learnt about drives.
TSystemAccess& System();
void SetSystem(TSystemAccess* system);

}  // namespace media
