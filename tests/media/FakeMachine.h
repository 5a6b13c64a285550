#pragma once
// A machine made of values for the media tests: its mount table, sysfs facts, volume
// tags, statvfs answers and device bytes are whatever the test puts in. Installs itself as
// the system access while it lives.
#include <QStringList>
#include <map>
#include <set>

#include "media/SystemAccess.h"

namespace testsupport {

// What sysfs tells of a disk or partition with 512-byte sectors.
inline media::TBlockFacts BlockFacts(const QString& kernelName, bool removable,
                                     qint64 sizeBytes = 16000000000, const QString& model = {}) {
  media::TBlockFacts f;
  f.known = true;
  f.kernelName = kernelName;
  f.removable = removable;
  f.sizeBytes = sizeBytes;
  f.model = model;
  f.logicalSectorSize = 512;
  return f;
}

class FakeMachine final : public media::TSystemAccess {
 public:
  FakeMachine() { media::SetSystem(this); }
  ~FakeMachine() override { media::SetSystem(nullptr); }

  // Adds a line to the mount table.
  void mount(const QString& mountPoint, const QString& device, const QString& fsType,
             const QString& options = "rw") {
    mountInfo += QStringLiteral("%1 1 0:%1 / %2 %3 - %4 %5 rw\n")
                     .arg(++mounts_)
                     .arg(mountPoint, options, fsType, device)
                     .toUtf8();
    mountPoints_.insert(mountPoint);
  }
  void unmountAll() {
    mountInfo.clear();
    mountPoints_.clear();
  }

  QByteArray mountInfo;
  std::map<QString, media::TBlockFacts> blocks;  // by device
  std::map<QString, media::TVolumeTags> links;   // by device
  std::map<QString, media::TVolumeTags> probes;  // by device
  std::map<QString, media::TSpaceFacts> spaces;  // by mount point
  std::set<QString> unreadable;                  // folders that cannot be listed
  std::map<QString, int> notReadyFor;            // folders unreadable for this many looks
  std::set<QString> folders;                     // folders inside volumes that exist
  std::map<QString, QByteArray> devices;         // device contents
  int deviceReads = 0;                           // ReadDevice calls so far
  std::set<QString> readOnlyDevices;
  int writesBeforeFailure = -1;  // >= 0: later writes fail
  media::EjectOutcome udisks = media::EjectOutcome::Unavailable;
  bool cdromEjects = false;
  QStringList calls;  // "block DEVICE", "probe DEVICE", "udisks DEVICE", "cdrom DEVICE"

  QByteArray MountInfo() override { return mountInfo; }
  media::TBlockFacts BlockDevice(const QString& device) override {
    calls << "block " + device;
    auto it = blocks.find(device);
    return it == blocks.end() ? media::TBlockFacts{} : it->second;
  }
  media::TVolumeTags LinkTags(const QString& device) override {
    auto it = links.find(device);
    return it == links.end() ? media::TVolumeTags{} : it->second;
  }
  media::TVolumeTags ProbeTags(const QString& device) override {
    calls << "probe " + device;
    auto it = probes.find(device);
    return it == probes.end() ? media::TVolumeTags{} : it->second;
  }
  std::optional<media::TSpaceFacts> Space(const QString& mountPoint) override {
    auto it = spaces.find(mountPoint);
    if (it == spaces.end()) return std::nullopt;
    return it->second;
  }
  bool FolderReadable(const QString& path) override {
    if (unreadable.count(path)) return false;
    if (auto it = notReadyFor.find(path); it != notReadyFor.end() && it->second > 0) {
      --it->second;
      return false;
    }
    return folders.count(path) || mountPoints_.count(path);
  }
  std::optional<QByteArray> ReadDevice(const QString& device, qint64 offset,
                                       qint64 length) override {
    ++deviceReads;
    auto it = devices.find(device);
    if (it == devices.end() || offset + length > it->second.size()) return std::nullopt;
    return it->second.mid(offset, length);
  }
  media::WriteOutcome WriteDevice(const QString& device, qint64 offset,
                                  const QByteArray& bytes) override {
    auto it = devices.find(device);
    if (it == devices.end() || readOnlyDevices.count(device)) return media::WriteOutcome::NotOpened;
    if (writesBeforeFailure == 0 || offset + bytes.size() > it->second.size())
      return media::WriteOutcome::Failed;
    if (writesBeforeFailure > 0) --writesBeforeFailure;
    it->second.replace(offset, bytes.size(), bytes);
    return media::WriteOutcome::Written;
  }
  media::EjectOutcome UDisksEject(const QString& device) override {
    calls << "udisks " + device;
    return udisks;
  }
  bool CdromEject(const QString& device) override {
    calls << "cdrom " + device;
    return cdromEjects;
  }

 private:
  int mounts_ = 0;
  std::set<QString> mountPoints_;
};

}  // namespace testsupport
