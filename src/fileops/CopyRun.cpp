/*
 * Copies catalogued items from their media into one destination folder, disk by disk. Run adds up
 * the catalogued sizes and hands each stretch of entries of one disk to RunDisk, which finds the
 * medium, resolves the paths, unpacks an image if need be, checks for missing items and calls
 * CopyEntry. CopyItem branches by kind, and CopyFolder comes back to it for its contents. Items
 * are reached through open folders and names, while their joined paths serve messages and
 * questions. Setting aborted_ ends the loops early.
 */
#include "fileops/CopyRun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "browse/SizeText.h"
#include "catalogfile/CatalogReader.h"
#include "fileops/CopyList.h"
#include "fileops/FileData.h"
#include "fileops/ImageMedium.h"
#include "fileops/TempFiles.h"
#include "jobs/Job.h"
#include "fileops/MediumPath.h"
#include "media/LastSeen.h"
#include "media/MediumPath.h"
#include "settings/TSettings.h"
#include "uiservices/UiServices.h"
#include "util/Text.h"

namespace fileops {

namespace {

// The question itself has Retry (or OK once the medium is in): Cancel ends the copy.
std::optional<QString> AskForMedium(DBNode* diskNode) {
  return media::FindDiskRootFolder(diskNode, true);
}

bool ConfirmMissingBox(const QStringList& missing) {
  const QString text =
      QStringLiteral("Some of selected files or folders were not found on the current media, as "
                     "stated in the catalog. You should update catalog data for this media.\r"
                     "If you proceed with copying, these items will be skipped.\r"
                     "Selected items missing on real media are:\r") +
      missing.join('\r');
  return ui::Ui().MessageBox(QStringLiteral("Missing Files or Folders"), text,
                             ui::mbOK | ui::mbAbort, ui::MsgIcon::Warning) == ui::mbOK;
}

// Adds a slash unless there is one: "/" and "a" give "/a", "/mnt" and "a" give "/mnt/a". The name
// is decoded for display, so the raw bytes remain what files are opened by.
QString Below(const QString& folder, const QByteArray& name) {
  return (folder.endsWith('/') ? folder : folder + '/') + QFile::decodeName(name);
}

// Nanoseconds decide only within the same second. Equal times are not newer.
bool Newer(const struct stat& a, const struct stat& b) {
  return a.st_mtim.tv_sec != b.st_mtim.tv_sec ? a.st_mtim.tv_sec > b.st_mtim.tv_sec
                                              : a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

// The times a copy keeps: access and modification.
void TimesOf(const struct stat& st, struct timespec times[2]) {
  times[0] = st.st_atim;
  times[1] = st.st_mtim;
}

// Files from this size on are checked against the destination's free space beforehand.
constexpr qint64 kFreeSpaceCheck = 1 << 20;

// Permission bits only: a set-user-ID bit from someone else's medium is not carried over.
mode_t CopiedMode(const struct stat& st) { return st.st_mode & 0777; }

}  // namespace

TCopyRun::TCopyRun(QString destination, TCopyOptions options, TCopyView* view)
    : destination_(std::move(destination)), options_(options), view_(view) {
  static TCopyView silent;
  if (!view_) view_ = &silent;
  // Defaults that ask the user; a caller may put its own functions in their place before Run.
  locateMedium = AskForMedium;
  askOverwrite = AskOverwrite;
  confirmMissing = ConfirmMissingBox;
}

QString TCopyRun::ResultText() const {
  if (skipped_ == 0 && filesCopied_ + linksCopied_ == 0 && !aborted_)
    return QStringLiteral("Nothing was copied.");
  if (skipped_ == 0) return QStringLiteral("All files were successfully copied.");
  if (skipped_ == 1) return QStringLiteral("Warning: 1 file or folder was skipped.");
  return QStringLiteral("Warning: %1 files or folders were skipped.").arg(skipped_);
}

QString TCopyRun::TotalsText() const {
  QString links;
  // Links are mentioned only when there are some: 3 files and 1 link begin "3 files, 1 link", 1
  // file alone begins "1 file". The size counts file data, not links.
  if (linksCopied_) links = QStringLiteral(", %1 link%2").arg(linksCopied_).arg(linksCopied_ == 1 ? "" : "s");
  return QStringLiteral("%1 file%2%3 (%4)")
      .arg(filesCopied_)
      .arg(filesCopied_ == 1 ? "" : "s")
      .arg(links, browse::FormatSize(double(bytesCopied_)));
}

QString TCopyRun::CatalogPath(TItemHeader* rec) {
  QString path;
  // The path is built from the catalog tree, hence on the owner's thread; the reference capture
  // relies on OnOwner returning after the work is done.
  jobs::OnOwner([&] { path = util::DisplayText(ItemPath(rec, true, true)); });
  return path;
}

double TCopyRun::CataloguedSize(TItemHeader* rec) const {
  if (TFileEntryRec* e = AsFile(rec)) return double(e->Size);
  TFolderRec* f = AsFolder(rec);
  if (!f) return 0;
  // TotalSize includes the sub-folders and is scaled by 10000. When they are not copied, their
  // totals come off: 50,000,000 less a sub-folder of 20,000,000 leaves 30,000,000, that is 3000
  // bytes. An archive is copied as one file and keeps its full size.
  ScaledBytes size = f->TotalSize;
  if (!ItemIs(rec, ifArchive) && !options_.withSubfolders && rec->Node) {
    // Has to come before the loop, which sees only the children already in memory.
    EnsureSubfolders(rec->Node, false, false);
    for (DBNode* c : rec->Node->children())
      if (TFolderRec* sub = AsFolder(c->Data)) size -= sub->TotalSize;
  }
  return double(size) / 10000.0;
}

// Counts an item as skipped and notes the reason. A file the user declines in MayWrite raises
// skipped_ without a reason, so skipped_ can exceed the number of failures_.
void TCopyRun::Fail(const QString& path, const QString& reason) {
  ++skipped_;
  failures_.push_back({path, reason});
}

// The amount is in catalogued bytes, the unit of total_; the view gets kilobytes. Items that fail
// before copying advance by their full size, so the bar does not lag behind.
void TCopyRun::Advance(double amount) {
  progress_ += amount;
  view_->ShowProgress(progress_ / 1024.0, total_ / 1024.0);
}

void TCopyRun::Run(const std::vector<TItemHeader*>& list) {
  aborted_ = false;
  overwrite_.mode = options_.overwrite;
  // Goes through the member at the time of the question, so an askOverwrite replaced after
  // construction is the one used.
  overwrite_.ask = [this](const QString& e, const QString& i, const QString& d) {
    return askOverwrite(e, i, d);
  };
  overwrite_.Reset();
  filesCopied_ = linksCopied_ = 0;
  bytesCopied_ = 0;
  skipped_ = 0;
  failures_.clear();
  std::vector<TEntry> entries;
  total_ = progress_ = 0;
  // Sizes may read folders in: on the owner's thread, which alone changes the tree.
  jobs::OnOwner([&] {
    for (TItemHeader* rec : list) {
      entries.push_back({rec, {}, {}, CataloguedSize(rec)});
      total_ += entries.back().catalogued;
    }
  });
  view_->ShowProgress(0, total_ / 1024.0);
  // The destination is opened anew for each run, and OpenDestination appends to the chain, so both
  // start empty.
  dest_.reset();
  destChain_.clear();
  // Takes neighbouring entries of one disk together. The list should be sorted by disk, as
  // PrepareCopyList does: in the order A, B, A the medium of A would be asked for twice.
  for (size_t first = 0; first < entries.size() && !aborted_;) {
    DBNode* disk = ItemDiskNode(entries[first].rec);
    size_t end = first;
    while (end < entries.size() && ItemDiskNode(entries[end].rec) == disk) ++end;
    RunDisk(entries, first, end);
    first = end;
  }
  dest_.reset();
  // The bar ends full when the run ended, whatever the catalogued sizes said.
  if (!aborted_) view_->ShowProgress(qMax(total_, 1.0) / 1024.0, qMax(total_, 1.0) / 1024.0);
  view_->ShowAnimation(false);
  view_->ShowStatus(QStringLiteral("Finished."));
}

// Handles entries from first up to, but not including, end, all of one disk. An entry whose source
// is empty has already been counted as failed, and the later steps pass over it; whoever fails an
// entry before copying must clear its source, or it would be counted again.
void TCopyRun::RunDisk(std::vector<TEntry>& entries, size_t first, size_t end) {
  DBNode* disk = ItemDiskNode(entries[first].rec);
  const QString diskName = disk ? util::DisplayText(disk->Text) : QString();
  view_->ShowAnimation(false);
  view_->ShowMedia(diskName);
  view_->ShowStatus(QStringLiteral("Waiting for disk..."));
  // The medium is asked for, and its place noted, on the owner's thread.
  std::optional<QString> root;
  jobs::OnOwner([&] { root = disk ? locateMedium(disk) : std::nullopt; });
  if (!root) {
    // With a user present, a medium not supplied ends the whole copy. Without one, the items of
    // this disk are counted as skipped and the run goes on to the next disk.
    if (options_.interactive) {
      aborted_ = true;
      return;
    }
    for (size_t i = first; i < end; ++i) {
      Fail(diskName, media::NotMountedText(disk));
      Advance(entries[i].catalogued);
    }
    return;
  }
  rootPath_ = *root;
  if (!OpenDestination()) {
    // Read at once, before another call can change errno.
    const QString why = util::OutputErrorText(errno, destination_);
    for (size_t i = first; i < end; ++i) {
      Fail(CatalogPath(entries[i].rec), why);
      Advance(entries[i].catalogued);
    }
    return;
  }
  std::vector<QByteArrayList> wanted;
  for (size_t i = first; i < end; ++i) {
    TEntry& e = entries[i];
    QString error;
    bool usable = false;
    jobs::OnOwner([&] { usable = MediumParts(e.rec, e.parts, error); });
    if (usable) {
      e.source = *root;
      for (const QByteArray& part : e.parts) e.source = Below(e.source, part);
      // No parts means the root of the medium, which has no name to be created under; CheckMissing
      // and CopyEntry take the last part and need at least one.
      if (e.parts.isEmpty()) error = QStringLiteral("A whole disk is not copied as an item.");
    }
    if (!error.isEmpty()) {
      e.source.clear();
      Fail(CatalogPath(e.rec), error);
      Advance(e.catalogued);
    } else {
      wanted.push_back(e.parts);
    }
  }
  // A disk read from its image: the items are taken out into a private folder first, then
  // copied from there as from a mounted medium (their paths in messages are the image's);
  // the large files stay in the image until the copy streams them into their place.
  QString realRoot = *root;
  // Both live until this method returns, covering the whole copy of the disk; QTemporaryDir then
  // removes the unpacked files.
  std::optional<QTemporaryDir> unpacked;
  std::optional<TImageFiles> imageFiles;
  QString rootError;
  if (IsImageMedium(*root)) {
    view_->ShowStatus(QStringLiteral("Reading the image %1...").arg(*root));
    unpacked.emplace(PrivateFolderTemplate(settings::Live().ExtractDir));
    const util::TFd into = unpacked->isValid() ? util::OpenFolder(unpacked->path(), false) : util::TFd();
    if (!into)
      rootError = util::OutputErrorText(errno, unpacked->path());
    else if (!wanted.empty())
      UnpackImageItems(*root, wanted, into.get(), rootError, &imageFiles.emplace(*root));
    // From here the items are read from the private folder, while rootPath_ and the entries'
    // sources keep naming the image.
    realRoot = unpacked->path();
  }
  const util::TFd rootFd = rootError.isEmpty() ? util::OpenFolder(realRoot, false) : util::TFd();
  // An earlier unpacking error is kept, being closer to the cause than a failed open.
  if (!rootFd && rootError.isEmpty()) rootError = util::InputErrorText(errno, *root);
  // Without a root none of the remaining items can be read, so each is counted with the same
  // reason.
  if (!rootFd) {
    for (size_t i = first; i < end; ++i)
      if (!entries[i].source.isEmpty()) {
        Fail(entries[i].source, rootError);
        Advance(entries[i].catalogued);
        entries[i].source.clear();
      }
  }
  if (!rootFd) return;
  if (!CheckMissing(rootFd.get(), entries, first, end)) {
    aborted_ = true;
    return;
  }
  view_->ShowAnimation(true);
  // Points to a local object, so it is set for the copy loop alone and cleared before the object
  // goes.
  imageFiles_ = imageFiles ? &*imageFiles : nullptr;
  for (size_t i = first; i < end && !aborted_; ++i)
    if (!entries[i].source.isEmpty()) CopyEntry(rootFd.get(), entries[i]);
  imageFiles_ = nullptr;
}

// Opens the destination once per run and records the device and inode of it and of each folder
// above it. CopyFolder uses this chain to notice a folder that contains the destination. For
// /data/backup the chain is backup, data and the root.
bool TCopyRun::OpenDestination() {
  if (dest_) return true;
  dest_ = util::OpenFolder(destination_, true);
  // Walks on a duplicate, so dest_ itself stays open on the destination.
  if (!dest_) return false;
  // Up from the destination to "/", by ".." of the open folders: no path is resolved.
  for (util::TFd at(::fcntl(dest_.get(), F_DUPFD_CLOEXEC, 0)); at;) {
    struct stat st {};
    if (::fstat(at.get(), &st) != 0) break;
    // The parent of "/" is "/" itself, so meeting the same pair twice means the top is reached.
    if (!destChain_.empty() && destChain_.back() == std::pair{st.st_dev, st.st_ino}) break;
    destChain_.push_back({st.st_dev, st.st_ino});
    // openat runs before reset closes the old descriptor, which it still needs.
    at.reset(::openat(at.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  }
  return true;
}

// Looks up each item on the medium before anything is copied, drops those that cannot be reached,
// and works out the progress scale from the rest. Returns false when the user declines to go on
// without the missing items.
bool TCopyRun::CheckMissing(int root, std::vector<TEntry>& entries, size_t first, size_t end) {
  view_->ShowStatus(QStringLiteral("Searching for files on the current media..."));
  QStringList missing;
  double catalogued = 0, real = 0;
  for (size_t i = first; i < end; ++i) {
    TEntry& e = entries[i];
    if (e.source.isEmpty()) continue;
    util::TWalkError walk;
    const util::TFd parent = util::OpenFolderBelow(root, e.parts.mid(0, e.parts.size() - 1), false, &walk);
    struct stat st {};
    if (!parent || !util::StatAt(parent.get(), e.parts.last(), st)) {
      // If the parent opened, the failure is that of the item itself and errno tells it; otherwise
      // the walk has recorded which folder failed and why.
      const int why = parent ? errno : walk.error;
      // Items that do not exist are gathered for the question. Other errors, such as denied
      // access, are counted as failures but not asked about.
      if (why == ENOENT) {
        missing << e.source;
        Fail(e.source, QStringLiteral("not found on the medium"));
      } else {
        Fail(e.source, util::InputErrorText(why, parent ? e.source : Below(rootPath_, walk.at)));
      }
      Advance(e.catalogued);
      e.source.clear();
      continue;
    }
    catalogued += e.catalogued;
    if (S_ISDIR(st.st_mode)) {
      const util::TFd folder = util::OpenFolderBelow(parent.get(), {e.parts.last()}, false);
      if (folder) real += double(RealSize(folder.get(), options_.withSubfolders));
    } else if (S_ISREG(st.st_mode)) {
      real += double(st.st_size);
    }
  }
  // Converts bytes really copied into catalogued bytes, as the two can differ: 3000 catalogued and
  // 6000 real give 0.5, so copying 1000 bytes moves the bar by 500. With nothing real to copy the
  // scale is 0, which avoids dividing by zero.
  scale_ = real > 0 ? catalogued / real : 0;
  if (missing.isEmpty() || !options_.reportMissing) return true;
  bool proceed = false;
  jobs::OnOwner([&] { proceed = confirmMissing(missing); });
  return proceed;
}

// Counts regular files; links and special files add nothing. A sub-folder that cannot be opened is
// left out here, its error being told when the copy reaches it.
qint64 TCopyRun::RealSize(int dir, bool deep) const {
  std::vector<util::TFolderEntry> list;
  util::ListFolderAt(dir, list);
  qint64 sum = 0;
  for (const util::TFolderEntry& e : list) {
    if (S_ISREG(e.st.st_mode)) sum += e.st.st_size;
    if (deep && S_ISDIR(e.st.st_mode))
      if (const util::TFd sub = util::OpenFolderBelow(dir, {e.name}, false))
        sum += RealSize(sub.get(), deep);
  }
  return sum;
}

// Looks the item up again, since the medium may have changed while the question about missing
// items was open.
void TCopyRun::CopyEntry(int root, const TEntry& entry) {
  util::TWalkError walk;
  const util::TFd parent =
      util::OpenFolderBelow(root, entry.parts.mid(0, entry.parts.size() - 1), false, &walk);
  struct stat st {};
  if (!parent || !util::StatAt(parent.get(), entry.parts.last(), st)) {
    Fail(entry.source, util::InputErrorText(parent ? errno : walk.error,
                                            parent ? entry.source : Below(rootPath_, walk.at)));
    return;
  }
  const QByteArray& name = entry.parts.last();
  // A folder catalogued without its sub-folders is copied as catalogued, a folder's files.
  if (S_ISDIR(st.st_mode) && !IsPlainFolder(entry.rec)) {
    Fail(entry.source, QStringLiteral("a folder on the medium where a file is catalogued"));
    return;
  }
  // The item lands directly in the destination under its last name: parts DOC and a.txt give a.txt
  // there, without a DOC folder.
  CopyItem({parent.get(), name, entry.source}, st, {dest_.get(), name, Below(destination_, name)});
}

// The kind comes from what is on the medium, not from the catalog. A link is recognised as a link
// and copied as one, without being followed.
void TCopyRun::CopyItem(const TSide& from, const struct stat& st, const TSide& to) {
  if (S_ISREG(st.st_mode))
    CopyFile(from, st, to);
  else if (S_ISLNK(st.st_mode))
    CopyLink(from, st, to);
  else if (S_ISDIR(st.st_mode))
    CopyFolder(from, st, to);
  else
    Fail(from.path, QStringLiteral("not a regular file, folder or link (a device, FIFO or socket)"));
}

// Decides whether the item may be put at its target, and counts it when the answer is no. A free
// name needs no question; otherwise the checks run from the impossible cases to the user's choice.
bool TCopyRun::MayWrite(const TSide& from, const struct stat& st, const TSide& to) {
  struct stat there {};
  if (!util::StatAt(to.dir, to.name, there)) return true;
  const bool folder = S_ISDIR(st.st_mode);
  // Device and inode together identify an object, so this also catches the same file reached by
  // another path.
  if (there.st_dev == st.st_dev && there.st_ino == st.st_ino) {
    Fail(from.path, QStringLiteral("\"%1\" is this very %2: it is not copied onto itself.")
                        .arg(to.path, folder ? QStringLiteral("folder") : QStringLiteral("file")));
    return false;
  }
  // A folder cannot replace a file, nor a file a folder. A link at the target counts as a
  // non-folder, so a folder is not written through it.
  if (folder != S_ISDIR(there.st_mode)) {
    Fail(from.path, S_ISLNK(there.st_mode) ? util::OutputErrorText(ELOOP, to.path)
                    : folder ? QStringLiteral("a file of that name exists at %1").arg(to.path)
                             : QStringLiteral("a folder of that name exists at %1").arg(to.path));
    return false;
  }
  // Without interaction an existing folder is merged into.
  if (folder && !options_.interactive) return true;
  // What comes is told from the item read (a file of a disc image has no path of its own).
  switch (overwrite_.Decide(to.path, from.path, ItemDetailsAt(from.dir, from.name, st),
                            folder || Newer(st, there))) {
    case TDecision::Yes:
      return true;
    case TDecision::No:
      // A choice, not an error: it is counted but leaves no entry in failures_.
      ++skipped_;
      return false;
    case TDecision::Cancel:
      aborted_ = true;
      return false;
  }
  return false;
}

// True means try again, and the callers loop on it. No and Cancel both count the item as skipped,
// and Cancel also ends the run. Without interaction there is no question, so an unattended copy
// cannot loop here.
bool TCopyRun::Retry(const QString& caption, const QString& text, const QString& path,
                     const QString& reason) {
  if (options_.interactive) {
    const ui::MsgButton answer = ui::Ui().MessageBox(
        caption, text + QStringLiteral("\r\r") + reason, ui::mbYes | ui::mbNo | ui::mbCancel,
        ui::MsgIcon::Error);
    if (answer == ui::mbYes) return true;
    if (answer == ui::mbCancel) aborted_ = true;
  }
  Fail(path, reason);
  return false;
}

void TCopyRun::CopyFile(const TSide& from, const struct stat& st, const TSide& to) {
  view_->ShowStatus(QStringLiteral("Copying: ") + from.path);
  if (!MayWrite(from, st, to)) return;
  util::TFd in;
  // Filled from the opening of the file; size, permissions and times below are taken from it
  // rather than from the earlier listing, which may be out of date.
  struct stat src {};
  for (;;) {
    in = util::OpenFileAt(from.dir, from.name, src);
    if (in) break;
    if (!Retry(QStringLiteral("Can't open source file"),
               QStringLiteral("Can't open source file \"") + from.path +
                   QStringLiteral("\".\rWould you like for program to retry opening it? "
                                  "Selecting \"No\" will skip this file."),
               from.path, util::InputErrorText(errno, from.path)))
      return;
  }
  // Only what the file occupies: a sparse file's holes take no space (a file left in the
  // image is counted whole). A small file is not worth the question: a full disk fails its
  // write, and that is told as such.
  const bool inImage = imageFiles_ && imageFiles_->Holds(src);
  // st_blocks counts units of 512 bytes: a file of 10 GB with 2048 blocks in use needs 1,048,576
  // bytes. The minimum also keeps a small file from being charged for its whole last block.
  const qint64 needed = inImage ? qint64(src.st_size) : qMin<qint64>(src.st_size, qint64(src.st_blocks) * 512);
  for (;;) {
    if (needed < kFreeSpaceCheck) break;
    struct statvfs fs {};
    // If the free space cannot be read, the copy is tried anyway. f_bavail is what an ordinary
    // user may use, without the reserved blocks.
    if (::fstatvfs(to.dir, &fs) != 0 || qint64(fs.f_bavail) * qint64(fs.f_frsize) >= needed) break;
    const QString full = util::OutputErrorText(ENOSPC, to.path);
    if (!options_.interactive) {
      Fail(from.path, full);
      return;
    }
    // Retry measures the free space again, so room made in the meantime counts.
    if (ui::Ui().MessageBox(
            QStringLiteral("Out of Disk Space"),
            QStringLiteral("Destination drive does not have enough free space to\rhold the next "
                           "file to be copied. Please free some space\rand try again, or cancel "
                           "copying and skip the rest of files."),
            ui::mbRetry | ui::mbCancel, ui::MsgIcon::Error) != ui::mbRetry) {
      aborted_ = true;
      Fail(from.path, full);
      return;
    }
  }
  std::optional<util::TNewFile> out;
  for (;;) {
    out.emplace(to.dir, to.name, 0600);  // the source's mode once written
    if (out->valid()) break;
    if (!Retry(QStringLiteral("Can't create destination file"),
               QStringLiteral("Can't create destination file \"") + to.path +
                   QStringLiteral("\".\rWould you like for program to retry creating it? "
                                  "Selecting \"No\" will skip this file."),
               from.path, util::OutputErrorText(errno, to.path)))
      return;
  }
  // Called with the number of bytes just copied; returning false asks the copying to stop. The
  // bytes stay in the totals even if the file fails later.
  const auto progress = [&](off_t n) {
    bytesCopied_ += n;
    Advance(double(n) * scale_);
    view_->ShowTotals(TotalsText());
    return !aborted_;
  };
  QString imageError;
  const TDataCopy data =
      inImage ? imageFiles_->Write(src, out->fd(), progress, imageError)
              : CopyFileData(in.get(), out->fd(), src.st_size, src.st_blocks * 512, progress);
  // An end without an error code is not counted as a failure. In either case the method returns
  // before Commit and the file is not counted as copied.
  if (!data.ok) {
    if (data.error)
      Fail(from.path, !data.readFailed      ? util::OutputErrorText(data.error, to.path)
                      : imageError.isEmpty() ? util::InputErrorText(data.error, from.path)
                                             : imageError);
    return;
  }
  // Writing changes the modification time, so the times are set after the data and, like the
  // permissions, before Commit.
  struct timespec times[2];
  TimesOf(src, times);
  ::fchmod(out->fd(), CopiedMode(src));
  ::futimens(out->fd(), times);
  if (!out->Commit()) {
    Fail(from.path, util::OutputErrorText(errno, to.path));
    return;
  }
  // Counted after Commit, so the total holds finished files.
  ++filesCopied_;
  view_->ShowTotals(TotalsText());
}

void TCopyRun::CopyLink(const TSide& from, const struct stat& st, const TSide& to) {
  view_->ShowStatus(QStringLiteral("Copying: ") + from.path);
  QByteArray target;
  // Read before MayWrite, so the user is not asked about replacing something with a link that
  // cannot be read. The target text is copied as it stands; a relative link may thus lead
  // elsewhere from its new place.
  if (!util::ReadLinkAt(from.dir, from.name, target)) {
    Fail(from.path, util::InputErrorText(errno, from.path));
    return;
  }
  if (!MayWrite(from, st, to)) return;
  if (!util::PlaceLinkAt(to.dir, to.name, target)) {
    Fail(from.path, util::OutputErrorText(errno, to.path));
    return;
  }
  struct timespec times[2];
  TimesOf(st, times);
  util::SetTimesAt(to.dir, to.name, times);
  ++linksCopied_;
  view_->ShowTotals(TotalsText());
}

// Copies a folder and, through CopyItem, its contents. A failure inside is counted for that item
// and the rest goes on; a failure to open, create or list the folder skips it as a whole.
void TCopyRun::CopyFolder(const TSide& from, const struct stat& st, const TSide& to) {
  util::TWalkError walk;
  const util::TFd source = util::OpenFolderBelow(from.dir, {from.name}, false, &walk);
  if (!source) {
    Fail(from.path, util::InputErrorText(walk.error, from.path));
    return;
  }
  // True when this folder is the destination or lies above it, as in copying /data into
  // /data/backup. The new copy would then appear inside its own source and be copied again at each
  // level.
  if (std::find(destChain_.begin(), destChain_.end(), std::pair{st.st_dev, st.st_ino}) !=
      destChain_.end()) {
    Fail(from.path, QStringLiteral("the destination %1 is inside the folder being copied: a "
                                   "folder is not copied into itself")
                        .arg(destination_));
    return;
  }
  if (!MayWrite(from, st, to)) return;
  util::TFd target;
  for (;;) {
    // Opens the folder or creates it, so an existing one is merged into. The walk keeps the error
    // for the message.
    target = util::OpenFolderBelow(to.dir, {to.name}, true, &walk);
    if (target) break;
    if (!Retry(QStringLiteral("Can't create folder"),
               QStringLiteral("Can't create target folder \"") + to.path +
                   QStringLiteral("\".\rWould you like for program to retry creating it? "
                                  "Selecting \"No\" will skip this folder."),
               from.path, util::OutputErrorText(walk.error, to.path)))
      return;
  }
  std::vector<util::TFolderEntry> list;
  if (!util::ListFolderAt(source.get(), list)) {
    Fail(from.path, util::InputErrorText(errno, from.path));
    return;
  }
  // The folder's files and links first, then its sub-folders.
  for (const bool folders : {false, true}) {
    if (folders && !options_.withSubfolders) break;
    for (const util::TFolderEntry& e : list) {
      // Cancelled inside the folder: what is already copied stays, and the folder's times and
      // permissions are left unset.
      if (aborted_) return;
      if (S_ISDIR(e.st.st_mode) != folders) continue;
      CopyItem({source.get(), e.name, Below(from.path, e.name)}, e.st,
               {target.get(), e.name, Below(to.path, e.name)});
    }
  }
  // Last, when nothing more is written into it: the folder's own times and permissions,
  // the owner's write kept (a disc's read-only folders would refuse the next copy into them).
  struct timespec times[2];
  // The permissions follow the same rule as a file's, with the owner's write and search bits
  // added: 0555 becomes 0755.
  TimesOf(st, times);
  ::futimens(target.get(), times);
  ::fchmod(target.get(), CopiedMode(st) | S_IWUSR | S_IXUSR);
}

}  // namespace fileops
