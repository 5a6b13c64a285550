#pragma once
// Copying catalogued files and folders back from their media: the media asked for disk
// by disk, the items checked on each medium, the overwrite decisions, progress and the
// final count. Runs directly or as a background job (CopyJob.h): what it reads of the
// catalog and every question (the medium, overwriting, missing items) are done on the
// owner's thread. Each file is written under a temporary name and renamed into
// place, so a failed or cancelled file never leaves a partial copy or harms the file it
// would have replaced. Both sides are walked one name at a time from open folders
// (util/BelowFolder): nothing is read from outside the medium's folder nor written
// outside the destination, a link is copied as a link (as cp -a does), names are the
// catalog's bytes, holes of sparse files stay holes and folders keep their times.
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

#include "fileops/ImageMedium.h"
#include "fileops/Overwrite.h"
#include "model/Model.h"
#include "util/BelowFolder.h"

namespace fileops {

struct TCopyOptions {
  TOverwriteMode overwrite = TOverwriteMode::Ask;
  bool reportMissing = true;  // items missing on a medium are shown before copying
  bool withSubfolders = true;
  // The desktop asks on every failure (retry, skip, cancel) and before merging into an
  // existing folder; without it failures are recorded and skipped, folders merged.
  bool interactive = true;
};

// What the progress dialog shows; every call is optional.
class TCopyView {
 public:
  virtual ~TCopyView() = default;
  virtual void ShowMedia(const QString& diskName) { (void)diskName; }
  virtual void ShowStatus(const QString& text) { (void)text; }
  virtual void ShowAnimation(bool running) { (void)running; }
  virtual void ShowProgress(double doneKB, double totalKB) { (void)doneKB, (void)totalKB; }
  virtual void ShowTotals(const QString& text) { (void)text; }
};

struct TCopyFailure {
  QString path;
  QString reason;
};

class TCopyRun {
 public:
  TCopyRun(QString destination, TCopyOptions options, TCopyView* view = nullptr);

  // The folder holding the root of a disk's medium; nothing when it cannot be had (the
  // user gave up, or it is not mounted). Default: FindMedia, asking for the medium.
  std::function<std::optional<QString>(DBNode* diskNode)> locateMedium;
  // The overwrite question for `existing` (about to be replaced by `incoming`). Default:
  // a message box with Yes, Yes to All, No, No to All and Cancel.
  TOverwriteAsk askOverwrite;
  // The items missing on the current medium; false aborts. Default: a message box.
  std::function<bool(const QStringList& missing)> confirmMissing;

  // Copies a list made by PrepareCopyList.
  void Run(const std::vector<TItemHeader*>& list);
  // Stops at the next block (the dialog's Cancel after its question); from any thread.
  void Abort() { aborted_ = true; }
  bool Aborted() const { return aborted_; }

  int FilesCopied() const { return filesCopied_; }
  // Symbolic links made as links (to files and to folders alike).
  int LinksCopied() const { return linksCopied_; }
  qint64 BytesCopied() const { return bytesCopied_; }
  // Items left out: missing, answered No, failed.
  int Skipped() const { return skipped_; }
  // Items that could not be copied, with the reason; files left alone by an overwrite
  // answer are not among them.
  const std::vector<TCopyFailure>& Failures() const { return failures_; }
  // "All files were successfully copied." or the warning with the skip count.
  QString ResultText() const;
  // "3 files (1.20 MB)", with ", 2 links" when links were made.
  QString TotalsText() const;

 private:
  struct TEntry {
    TItemHeader* rec;
    QString source;  // for messages; empty: emptied (missing or unusable)
    QByteArrayList parts;  // below the medium's root
    double catalogued = 0;
  };
  // One side of a copy step: the item `name` of the open folder `dir`, `path` in messages.
  struct TSide {
    int dir;
    QByteArray name;
    QString path;
  };
  using TDecision = TOverwritePolicy::TDecision;

  void RunDisk(std::vector<TEntry>& entries, size_t first, size_t end);
  // The destination, opened (made when missing) once a medium is there to copy from;
  // false with errno.
  bool OpenDestination();
  bool CheckMissing(int root, std::vector<TEntry>& entries, size_t first, size_t end);
  void CopyEntry(int root, const TEntry& entry);
  // The item by its kind on the medium: file, link or folder.
  void CopyItem(const TSide& from, const struct stat& st, const TSide& to);
  void CopyFile(const TSide& from, const struct stat& st, const TSide& to);
  void CopyLink(const TSide& from, const struct stat& st, const TSide& to);
  void CopyFolder(const TSide& from, const struct stat& st, const TSide& to);
  // Whether `to` may be written: nothing there, or the answer allows it; an existing item
  // of the other kind (a folder for a file, a file or link for a folder) fails.
  bool MayWrite(const TSide& from, const struct stat& st, const TSide& to);
  // A real folder's summed file sizes (below it too with `deep`), for the progress.
  qint64 RealSize(int dir, bool deep) const;
  // A failure question (Yes retries, No skips, Cancel skips and aborts); without
  // interaction the failure is recorded. True to retry.
  bool Retry(const QString& caption, const QString& text, const QString& path,
             const QString& reason);
  void Fail(const QString& path, const QString& reason);
  void Advance(double amount);
  double CataloguedSize(TItemHeader* rec) const;
  // The item's catalog path for messages (a folder caches its path in its record: made on
  // the owner's thread).
  static QString CatalogPath(TItemHeader* rec);

  QString destination_;
  QString rootPath_;  // of the current medium
  TCopyOptions options_;
  TCopyView* view_;
  TOverwritePolicy overwrite_;
  util::TFd dest_;
  // The large files of the disk's image being copied, left in it by the unpacking.
  TImageFiles* imageFiles_ = nullptr;
  // The destination and its ancestors (device, inode): a folder among them is not copied
  // into itself.
  std::vector<std::pair<dev_t, ino_t>> destChain_;
  std::atomic<bool> aborted_{false};
  int filesCopied_ = 0;
  int linksCopied_ = 0;
  qint64 bytesCopied_ = 0;
  int skipped_ = 0;
  std::vector<TCopyFailure> failures_;
  double total_ = 0, progress_ = 0, scale_ = 1;
};

}  // namespace fileops
