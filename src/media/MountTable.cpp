/*
 * Parses the kernel's mount table into the list of volumes worth showing. Each line is split at
 * blanks, its fields are unescaped and the mount is filtered by file system type and location. A
 * map keyed by mount point lets later lines replace earlier ones and leaves the result sorted.
 */
#include "media/MountTable.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <map>

#include "media/SystemAccess.h"

namespace media {

namespace {

// Kernel interfaces, virtual and helper file systems nobody catalogues.
const QSet<QString>& PseudoFileSystems() {
  static const QSet<QString> types = {
      "proc",       "sysfs",        "cgroup",    "cgroup2",  "devpts",          "devtmpfs",
      "securityfs", "debugfs",      "tracefs",   "configfs", "fusectl",         "mqueue",
      "hugetlbfs",  "pstore",       "bpf",       "autofs",   "binfmt_misc",     "efivarfs",
      "rpc_pipefs", "nsfs",         "selinuxfs", "nfsd",     "fuse.gvfsd-fuse", "fuse.portal",
      "fuse.lxcfs", "fuse.snapfuse"};
  return types;
}

// The added slash keeps the match to whole path parts: "/run/x" is below "/run", "/runner" is not.
bool Below(const QString& path, const QString& folder) {
  return path == folder || path.startsWith(folder + '/');
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// The octal escapes (\040 for a blank, \011, \012, \134) of the mount table.
QString Unescape(const QByteArray& field) {
  QByteArray out;
  out.reserve(field.size());
  for (qsizetype i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) &&
        IsOctal(field[i + 2]) && IsOctal(field[i + 3])) {
      // Three octal digits make one byte: \040 is 0, 4 << 3 and 0, which is 32, a blank.
      out += char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
      i += 3;
      continue;
    }
    out += field[i];
  }
  return QString::fromUtf8(out);
}

}  // namespace

bool IsUserVolume(const QString& mountPoint, const QString& fsType) {
  if (PseudoFileSystems().contains(fsType)) return false;
  // Layers of container storage; only a container's own root is a volume.
  if (fsType == "overlay" && mountPoint != "/") return false;
  if (fsType == "squashfs" && Below(mountPoint, "/snap")) return false;
  for (const char* system : {"/proc", "/sys", "/dev"})
    if (Below(mountPoint, system)) return false;
  // /run holds the system's runtime state, except the media that desktops mount there.
  return !Below(mountPoint, "/run") || mountPoint.startsWith("/run/media/");
}

TDriveList ParseMountInfo(const QByteArray& mountInfo) {
  std::map<QString, TDrive> byMountPoint;  // a later mount hides an earlier one
  for (const QByteArray& line : mountInfo.split('\n')) {
    const QList<QByteArray> f = line.split(' ');
    const qsizetype dash = f.indexOf("-");
    // Six fixed fields precede the separator, and a varying number of optional ones may follow
    // them, so the type and device are found relative to the dash. Both must exist; a blank last
    // line is skipped here too.
    if (dash < 6 || dash + 2 >= f.size()) continue;
    TDrive d;
    d.majorMinor = QString::fromLatin1(f[2]);
    d.mountPoint = Unescape(f[4]);
    d.fsType = Unescape(f[dash + 1]);
    d.device = Unescape(f[dash + 2]);
    d.options = QString::fromUtf8(f[5]).split(',');
    // The file system's own options join the per-mount ones in a single list.
    if (dash + 3 < f.size()) d.options += QString::fromUtf8(f[dash + 3]).split(',');
    if (!IsUserVolume(d.mountPoint, d.fsType)) {
      // A filtered mount still hides what was mounted there before, so the earlier drive has to go
      // as well.
      byMountPoint.erase(d.mountPoint);
      continue;
    }
    byMountPoint[d.mountPoint] = d;
  }
  TDriveList drives;
  for (auto& [mountPoint, drive] : byMountPoint) drives.push_back(std::move(drive));
  return drives;
}

TDriveList ListDrives() { return ParseMountInfo(System().MountInfo()); }

QString RootFolder(const QString& mountPoint, const QByteArray& rootPath) {
  const QString inside = QFile::decodeName(QByteArray(rootPath).replace('\\', '/'));
  // Collapses the doubled slash: "/mnt" with "\docs" gives "/mnt//docs", then "/mnt/docs".
  return QDir::cleanPath(mountPoint + '/' + inside);
}

const TDrive* FindDrive(const TDriveList& drives, const QString& mountPoint) {
  auto it = std::find_if(drives.begin(), drives.end(),
                         [&](const TDrive& d) { return d.mountPoint == mountPoint; });
  // Points into the caller's list, so it holds only as long as that list lives unchanged.
  return it == drives.end() ? nullptr : &*it;
}

}  // namespace media
