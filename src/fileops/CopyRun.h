#pragma once
// Copying catalogued files and folders back from their media: the media asked for disk
// by disk, the items checked on each medium, the overwrite decisions, progress and the
// final count. Runs on the main thread; the view and the user interface stay alive
// through ProcessEvents. Each file is written under a temporary name and renamed into
// place, so a failed or cancelled file never leaves a partial copy or harms the file it
// would have replaced.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "model/Model.h"

namespace fileops {

enum class TOverwriteMode { Ask, Yes, No, Newer };

struct TCopyOptions {
  TOverwriteMode overwrite = TOverwriteMode::Ask;
  bool reportMissing = true;  // items missing on a medium are shown before copying
  bool withSubfolders = true;
  // The desktop asks on every failure (retry, skip, cancel) and before merging into an
  // existing folder; without it failures are recorded and skipped, folders merged.
  bool interactive = true;
};

enum class TOverwriteAnswer { Yes, No, Cancel };
struct TOverwriteReply {
  TOverwriteAnswer answer = TOverwriteAnswer::No;
  bool sameNextTime = false;  // "Do not ask this again, assume the same answer next time"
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
  std::function<TOverwriteReply(const QString& existing, const QString& incoming)> askOverwrite;
  // The items missing on the current medium; false aborts. Default: a message box.
  std::function<bool(const QStringList& missing)> confirmMissing;

  // Copies a list made by PrepareCopyList.
  void Run(const std::vector<TItemHeader*>& list);
  // Stops at the next block (the dialog's Cancel after its question).
  void Abort() { aborted_ = true; }
  bool Aborted() const { return aborted_; }

  int FilesCopied() const { return filesCopied_; }
  qint64 BytesCopied() const { return bytesCopied_; }
  // Items left out: missing, answered No, failed.
  int Skipped() const { return skipped_; }
  // Items that could not be copied, with the reason; files left alone by an overwrite
  // answer are not among them.
  const std::vector<TCopyFailure>& Failures() const { return failures_; }
  // "All files were successfully copied." or the warning with the skip count.
  QString ResultText() const;
  // "3 files (1.20 MB)"
  QString TotalsText() const;

 private:
  struct TEntry {
    TItemHeader* rec;
    QString source;  // empty: emptied (missing or unusable)
    double catalogued = 0;
  };
  enum class TDecision { Yes, No, Cancel };

  void RunDisk(std::vector<TEntry>& entries, size_t first, size_t end);
  bool CheckMissing(std::vector<TEntry>& entries, size_t first, size_t end);
  void CopyEntry(const TEntry& entry);
  void CopyFile(const QString& source, const QString& target);
  void CopyFolder(const QString& source, const QString& destRoot, const QString& name);
  TDecision Decide(const QString& existing, const QString& incoming, bool folder);
  // The decision applied: No counts the item as skipped, Cancel aborts.
  bool MayReplace(const QString& existing, const QString& incoming, bool folder);
  // A failure question (Yes retries, No skips, Cancel skips and aborts); without
  // interaction the failure is recorded. True to retry.
  bool Retry(const QString& caption, const QString& text, const QString& path,
             const QString& reason);
  void Fail(const QString& path, const QString& reason);
  void Advance(double amount);
  double CataloguedSize(TItemHeader* rec) const;

  QString destination_;
  TCopyOptions options_;
  TCopyView* view_;
  bool aborted_ = false;
  bool yesToAll_ = false, noToAll_ = false;
  int filesCopied_ = 0;
  qint64 bytesCopied_ = 0;
  int skipped_ = 0;
  std::vector<TCopyFailure> failures_;
  double total_ = 0, progress_ = 0, scale_ = 1;
};

// The texts of the overwrite question about `path`: "unknown", or its kind or size and
// its date in parentheses.
QString ItemDetails(const QString& path);

}  // namespace fileops
