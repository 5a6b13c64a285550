/*
 * Walks a folder tree depth first and hands its files to a visitor, starting from a directory of a
 * mounted medium or from a folder inside a disk image. Both entry points build a TWalk and differ
 * in the reader they start it with; below that, readers come from OpenFolder of the folder above.
 * A folder's listing is finished, and its files reported, before a sub-folder is entered. One
 * outcome is shared by all levels of the recursion, so setting lost or stopped ends the whole
 * walk.
 */
#include "scan/MediumWalk.h"

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "scan/ImageFolderReader.h"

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
    auto reader = std::make_unique<TDirReader>(clock_, rules_.attributes, volume_);
    outcome_.rootRead = reader->Open(AT_FDCWD, root_.constData(), true);
    if (!outcome_.rootRead) return outcome_;
    volume_ = TDirReader::VolumeOf(reader->Fd());
    Folder(reader.get(), top);
    // A folder removed while it is read just ends its listing early.
    if (!outcome_.lost && !outcome_.stopped && !RootStillThere()) outcome_.lost = true;
    return outcome_;
  }

  // Walks the folder of a disk image's tree (none: not in the image).
  TMediumWalkOutcome RunImage(TFolderReader* folder) {
    inImage_ = true;
    outcome_.rootRead = folder;
    if (folder) Folder(folder, TWalkFolder{root_, {}});
    return outcome_;
  }

 private:
  // Whether the root still names the volume the walk started on.
  bool RootStillThere() const {
    // An image has no mount to check, so an unreadable folder in it is counted but does not make
    // the medium lost.
    if (inImage_) return true;
    const int fd = ::open(root_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const TVolumeId now = TDirReader::VolumeOf(fd);
    ::close(fd);
    // Mount ids decide only when both sides have one; otherwise equal device numbers are enough.
    return now.devMajor == volume_.devMajor && now.devMinor == volume_.devMinor &&
           (!volume_.hasMountId || !now.hasMountId || now.mountId == volume_.mountId);
  }

  bool Ended() {
    // Tested first, so that a visitor that has said stop is not asked again.
    if (outcome_.stopped || outcome_.lost) return true;
    if (visitor_.Stop()) outcome_.stopped = true;
    return outcome_.stopped;
  }

  // Walks one folder, listed by `reader` (none when it cannot be read).
  void Folder(TFolderReader* reader, const TWalkFolder& folder) {
    const bool opened = reader;
    std::vector<TSubfolder> subfolders;
    TDirEntry e;
    // The order of the tests matters: reader may be null, and the visitor is asked before the next
    // entry is fetched.
    while (opened && !Ended() && reader->Next(e)) {
      if (rules_.Ignored(e)) continue;
      const QByteArray fsName = e.name.toByteArray();
      if (e.isDirectory) {
        // Where another volume is mounted the scanner catalogues the folder only.
        if (subfolders_ && !e.otherVolume) subfolders.push_back({fsName, rules_.ItemName(fsName)});
        continue;
      }
      visitor_.File(folder, rules_.ItemName(fsName), e);
    }
    // A failed listing may be one bad folder or a vanished medium; looking at the root again tells
    // them apart. In the first case the sub-folders found so far are still walked.
    if (!opened || reader->Incomplete()) {
      ++outcome_.unreadableFolders;
      if (!RootStillThere()) {
        outcome_.lost = true;
        return;
      }
    }
    if (!opened) return;
    reader->EndListing();
    for (const TSubfolder& s : subfolders) {
      if (Ended()) return;
      // Only a root of "/" already ends with a slash: "/" and "Docs" give "/Docs", "/mnt" and
      // "Docs" give "/mnt/Docs".
      const QByteArray fsPath = (folder.fsPath.endsWith('/') ? folder.fsPath : folder.fsPath + '/') + s.fsName;
      // The temporary reader lives until this call returns, which covers the recursion below it. A
      // null one is counted there as an unreadable folder.
      Folder(reader->OpenFolder(s.fsName.constData()).get(),
             {fsPath, folder.catalogPath + '\\' + s.name});
    }
  }

  const QByteArray root_;
  const TMediumRules& rules_;
  const bool subfolders_;
  TMediumVisitor& visitor_;
  TDosClock clock_;
  TVolumeId volume_;
  bool inImage_ = false;
  TMediumWalkOutcome outcome_;
};

}  // namespace

TMediumWalkOutcome WalkMedium(const QByteArray& root, const TMediumRules& rules, bool subfolders,
                              TMediumVisitor& visitor) {
  return TWalk(root, rules, subfolders, visitor).Run();
}

TMediumWalkOutcome WalkImage(const QString& image, const QByteArray& folder,
                             const TMediumRules& rules, bool subfolders, TMediumVisitor& visitor,
                             QString* error) {
  TImageTree tree;
  // Keeps the visitor's last answer, so that after a failed Read the outcome tells a requested
  // stop from an error.
  bool stopped = false;
  // Only the names and stamps of the files are compared: nothing is copied out.
  if (!tree.Read(image, [](const QByteArray&) { return false; },
                 [&](int) { return stopped = visitor.Stop(); })) {
    if (error) *error = tree.Error();
    TMediumWalkOutcome outcome;
    outcome.stopped = stopped;
    return outcome;
  }
  // "Docs/Old" steps from the root to Docs, then to Old. Empty parts are skipped, so "" stays at
  // the root, and a negative index ends the search. A missing folder or a plain file leaves the
  // reader null and rootRead false.
  int at = TImageTree::kRoot;
  for (const QByteArray& name : folder.split('/'))
    if (!name.isEmpty() && at >= 0) at = tree.Child(at, name);
  std::unique_ptr<TImageFolderReader> reader;
  if (at >= 0 && tree.Node(at).isDirectory) reader = std::make_unique<TImageFolderReader>(tree, at);
  return TWalk(folder, rules, subfolders, visitor).RunImage(reader.get());
}

}  // namespace scan
