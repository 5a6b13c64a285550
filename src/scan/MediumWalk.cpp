#include "scan/MediumWalk.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace scan {

namespace {

struct TSubfolder {
  QByteArray fsName, name;
};

class TWalk {
 public:
  TWalk(const QByteArray& root, const TMediumRules& rules, bool subfolders, TMediumVisitor& v)
      : root_(root), rules_(rules), subfolders_(subfolders), visitor_(v) {}

  TMediumWalkOutcome Run() {
    TWalkFolder top{root_, {}};
    Folder(AT_FDCWD, root_, top, true);
    // A folder removed while it is read just ends its listing early.
    if (outcome_.rootRead && !outcome_.lost && !outcome_.stopped && !RootStillThere())
      outcome_.lost = true;
    return outcome_;
  }

 private:
  // Whether the root still names the volume the walk started on.
  bool RootStillThere() const {
    const int fd = ::open(root_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const TVolumeId now = TDirReader::VolumeOf(fd);
    ::close(fd);
    return now.devMajor == volume_.devMajor && now.devMinor == volume_.devMinor &&
           (!volume_.hasMountId || !now.hasMountId || now.mountId == volume_.mountId);
  }

  bool Ended() {
    if (outcome_.stopped || outcome_.lost) return true;
    if (visitor_.Stop()) outcome_.stopped = true;
    return outcome_.stopped;
  }

  void Folder(int parentFd, const QByteArray& name, const TWalkFolder& folder, bool isRoot) {
    TDirReader reader(clock_, rules_.attributes, volume_);
    const bool opened = reader.Open(parentFd, name.constData(), isRoot);
    if (isRoot) {
      outcome_.rootRead = opened;
      if (!opened) return;
      volume_ = TDirReader::VolumeOf(reader.Fd());
    }
    std::vector<TSubfolder> subfolders;
    TDirEntry e;
    while (opened && !Ended() && reader.Next(e)) {
      if (rules_.Ignored(e)) continue;
      const QByteArray fsName = e.name.toByteArray();
      if (e.isDirectory) {
        // Where another volume is mounted the scanner catalogues the folder only.
        if (subfolders_ && !e.otherVolume) subfolders.push_back({fsName, rules_.ItemName(fsName)});
        continue;
      }
      visitor_.File(folder, rules_.ItemName(fsName), e);
    }
    if (!opened || reader.Incomplete()) {
      ++outcome_.unreadableFolders;
      if (!RootStillThere()) {
        outcome_.lost = true;
        return;
      }
    }
    reader.EndListing();
    for (const TSubfolder& s : subfolders) {
      if (Ended()) return;
      const QByteArray fsPath = (folder.fsPath.endsWith('/') ? folder.fsPath : folder.fsPath + '/') + s.fsName;
      Folder(reader.Fd(), s.fsName, {fsPath, folder.catalogPath + '\\' + s.name}, false);
    }
  }

  const QByteArray root_;
  const TMediumRules& rules_;
  const bool subfolders_;
  TMediumVisitor& visitor_;
  TDosClock clock_;
  TVolumeId volume_;
  TMediumWalkOutcome outcome_;
};

}  // namespace

TMediumWalkOutcome WalkMedium(const QByteArray& root, const TMediumRules& rules, bool subfolders,
                              TMediumVisitor& visitor) {
  return TWalk(root, rules, subfolders, visitor).Run();
}

}  // namespace scan
