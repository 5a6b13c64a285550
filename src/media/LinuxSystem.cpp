/*
 * Answers the media code's questions about mounts, block devices, volume tags and space, and
 * carries out raw reads, writes and ejects. Lookups in /proc, /sys and /dev go through under(),
 * which puts the root in front, and kernelName() ties a device path to its sysfs entry. Space,
 * FolderReadable, ReadDevice, WriteDevice and CdromEject use the path as given, whatever the root.
 * Failures come back as empty or negative results.
 */
#include "media/LinuxSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "media/VolumeTags.h"

namespace media {

namespace {

// A file that cannot be opened reads as empty, so a missing sysfs attribute ends up as "not
// removable", an empty model or a sector size of 0.
QByteArray ReadSmallFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// An open file descriptor that closes itself.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor twice.
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

}  // namespace

// The root is kept with a trailing slash, so under() drops the leading one of a path: "/copy" and
// "/proc/x" give "/copy/proc/x".
TLinuxSystem::TLinuxSystem(const QString& root) : root_(root.endsWith('/') ? root : root + '/') {}

QString TLinuxSystem::under(const QString& path) const {
  return root_ + (path.startsWith('/') ? path.mid(1) : path);
}

QString TLinuxSystem::kernelName(const QString& device) const {
  if (!device.startsWith("/dev/")) return {};
  // Links are resolved first, so a /dev/mapper name ends as its "dm-0" style node, the name sysfs
  // knows.
  const QString canonical = QFileInfo(under(device)).canonicalFilePath();
  if (canonical.isEmpty()) return {};
  const QString name = QFileInfo(canonical).fileName();
  return QFileInfo::exists(under("/sys/class/block/" + name)) ? name : QString();
}

QByteArray TLinuxSystem::MountInfo() { return ReadSmallFile(under("/proc/self/mountinfo")); }

TBlockFacts TLinuxSystem::BlockDevice(const QString& device) {
  TBlockFacts facts;
  facts.kernelName = kernelName(device);
  if (facts.kernelName.isEmpty()) return facts;
  // The class entry is a link into the device tree, where a partition's directory lies inside its
  // disk's (".../sdb/sdb1"), so the parent directory is the whole disk.
  const QString self = QFileInfo(under("/sys/class/block/" + facts.kernelName)).canonicalFilePath();
  // Removable flag, model and sector size belong to the whole disk of a partition.
  const QString disk =
      QFileInfo::exists(self + "/partition") ? QFileInfo(self).absolutePath() : self;
  facts.known = true;
  facts.removable = ReadSmallFile(disk + "/removable").trimmed() == "1";
  facts.model = QString::fromUtf8(ReadSmallFile(disk + "/device/model")).trimmed();
  bool ok = false;
  const qint64 sectors = ReadSmallFile(self + "/size").trimmed().toLongLong(&ok);
  // sysfs counts in 512-byte units whatever the logical sector size: 2097152 is 1 GiB.
  if (ok) facts.sizeBytes = sectors * 512;
  // A missing value gives 0, which QueryDriveSpace replaces with 512.
  facts.logicalSectorSize = ReadSmallFile(disk + "/queue/logical_block_size").trimmed().toInt();
  return facts;
}

TVolumeTags TLinuxSystem::LinkTags(const QString& device) {
  TVolumeTags tags;
  const QString target = QFileInfo(under(device)).canonicalFilePath();
  if (target.isEmpty()) return tags;
  for (const char* kind : {"by-label", "by-uuid"}) {
    const QDir dir(under(QStringLiteral("/dev/disk/") + kind));
    // QDir::System is needed because links to device nodes do not count as regular files.
    for (const QString& entry : dir.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
      if (QFileInfo(dir.filePath(entry)).canonicalFilePath() != target) continue;
      tags.known = true;
      const QByteArray value = DecodeUdevLinkName(entry);
      // The fourth character tells "by-label" from "by-uuid".
      if (kind[3] == 'l')
        tags.label = value;
      else
        tags.uuid = QString::fromUtf8(value);
    }
  }
  return tags;
}

TVolumeTags TLinuxSystem::ProbeTags(const QString& device) {
  const QString blkid = [] {
    // An ordinary user's PATH may lack the sbin directories, hence the second search.
    QString found = QStandardPaths::findExecutable("blkid");
    return found.isEmpty() ? QStandardPaths::findExecutable("blkid", {"/usr/sbin", "/sbin"})
                           : found;
  }();
  if (blkid.isEmpty()) return {};
  QProcess p;
  p.start(blkid, {"-o", "export", "--", under(device)});
  // A failed start, ten seconds without an end, a crash and a non-zero exit all give no tags. The
  // child is killed and waited for before `p` goes away.
  if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    p.kill();
    p.waitForFinished();
    return {};
  }
  return ParseBlkidExport(p.readAllStandardOutput());
}

std::optional<TSpaceFacts> TLinuxSystem::Space(const QString& mountPoint) {
  struct statvfs st;
  if (::statvfs(QFile::encodeName(mountPoint).constData(), &st) != 0) return std::nullopt;
  // The block counts are in units of f_frsize; f_bsize stands in when that is 0. f_bfree includes
  // blocks reserved for root.
  return TSpaceFacts{st.f_frsize ? st.f_frsize : st.f_bsize, st.f_blocks, st.f_bfree,
                     quint32(st.f_namemax)};
}

bool TLinuxSystem::FolderReadable(const QString& path) {
  DIR* dir = ::opendir(QFile::encodeName(path).constData());
  if (!dir) return false;
  // readdir returns null both at the end and on an error; only errno tells them apart, so it must
  // be cleared first.
  errno = 0;
  const bool ok = ::readdir(dir) != nullptr || errno == 0;
  ::closedir(dir);
  return ok;
}

std::optional<QByteArray> TLinuxSystem::ReadDevice(const QString& device, qint64 offset,
                                                   qint64 length) {
  // O_NONBLOCK lets an optical drive be opened without a disc in it.
  Fd fd(::open(QFile::encodeName(device).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.ok()) return std::nullopt;
  QByteArray bytes(length, '\0');
  qint64 done = 0;
  while (done < length) {
    const ssize_t n = ::pread(fd.get(), bytes.data() + done, length - done, offset + done);
    if (n < 0 && errno == EINTR) continue;
    // All or nothing: reaching the end before `length` bytes gives no result, which is how
    // ReadImageVolume stops at the end of a file.
    if (n <= 0) return std::nullopt;
    done += n;
  }
  return bytes;
}

WriteOutcome TLinuxSystem::WriteDevice(const QString& device, qint64 offset,
                                       const QByteArray& bytes) {
  Fd fd(::open(QFile::encodeName(device).constData(), O_WRONLY | O_CLOEXEC));
  if (!fd.ok()) return WriteOutcome::NotOpened;
  qint64 done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::pwrite(fd.get(), bytes.constData() + done, bytes.size() - done, offset + done);
    if (n < 0 && errno == EINTR) continue;
    // Unlike NotOpened, Failed may leave part of the bytes written.
    if (n <= 0) return WriteOutcome::Failed;
    done += n;
  }
  // pwrite may only have reached the page cache; fsync waits for the device and reports late
  // errors.
  return ::fsync(fd.get()) == 0 ? WriteOutcome::Written : WriteOutcome::Failed;
}

namespace {
EjectOutcome (*busEject)(const QString& kernelName) = nullptr;
}  // namespace

void SetUDisksEject(EjectOutcome (*eject)(const QString& kernelName)) { busEject = eject; }

EjectOutcome TLinuxSystem::UDisksEject(const QString& device) {
  const QString name = kernelName(device);
  // Unavailable makes EjectMedia go on to CdromEject.
  return name.isEmpty() || !busEject ? EjectOutcome::Unavailable : busEject(name);
}

bool TLinuxSystem::CdromEject(const QString& device) {
  Fd fd(::open(QFile::encodeName(device).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  return fd.ok() && ::ioctl(fd.get(), CDROMEJECT, 0) == 0;
}

}  // namespace media
