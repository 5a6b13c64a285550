#pragma once
// The real machine: the mount table, sysfs, udev's /dev/disk links, blkid, statvfs, the
// devices themselves and, where installed, UDisks2 on the system bus.
#include "media/SystemAccess.h"

namespace media {

class TLinuxSystem final : public TSystemAccess {
 public:
  // `root` prefixes the kernel's and udev's file trees (/proc, /sys, /dev/disk), so that
  // their reading can be tried on a copy of such a tree.
  explicit TLinuxSystem(const QString& root = QStringLiteral("/"));

  QByteArray MountInfo() override;
  TBlockFacts BlockDevice(const QString& device) override;
  TVolumeTags LinkTags(const QString& device) override;
  TVolumeTags ProbeTags(const QString& device) override;
  std::optional<TSpaceFacts> Space(const QString& mountPoint) override;
  bool FolderReadable(const QString& path) override;
  std::optional<QByteArray> ReadDevice(const QString& device, qint64 offset,
                                       qint64 length) override;
  WriteOutcome WriteDevice(const QString& device, qint64 offset, const QByteArray& bytes) override;
  EjectOutcome UDisksEject(const QString& device) override;
  bool CdromEject(const QString& device) override;

 private:
  QString under(const QString& path) const;
  // The kernel's name of a /dev node ("sdb1"), empty when it is none.
  QString kernelName(const QString& device) const;

  QString root_;
};

// The eject through UDisks2 (UDisksEjectOnBus), installed by the program that links the
// system bus. Without it ejecting falls back to the CD-ROM request.
void SetUDisksEject(EjectOutcome (*eject)(const QString& kernelName));

}  // namespace media
