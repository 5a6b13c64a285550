#pragma once
// The common base of the extractors: where members go, which members are selected, the
// events raised around each member, and the result code of an extraction. Each kind
// (ZIP, ARJ, ARC, LHA, ZOO, TAR, GZIP, RAR) extracts the members of its formats.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "archives/ArcErrors.h"
#include "archives/TArchiveBase.h"
#include "util/BelowFolder.h"

namespace archives {

class TMemberFile;

// Every member is written below the destination folder only: the folder is held open and
// the member's path walked from it one name at a time (util/BelowFolder), so a link in the
// destination, or one a member tries to leave there, is never followed.
class TUnBase : public TArchiveBase {
 public:
  // OrigDate keeps the members' stored dates; CurDate gives the files the current time.
  enum TDateTo { dtOrigDate, dtCurDate };

  // Before a selected member; the handler may deselect it.
  using TBeginEvent = std::function<void(TUnBase&, const QString& path, int index, bool& selected)>;
  using TProgressEvent = std::function<void(TUnBase&, const QString& path, int percent)>;
  // After a member, with its checksum verdict.
  using TEndEvent = std::function<void(TUnBase&, const QString& path, bool crcPassed)>;

  TBeginEvent OnBegin;
  TProgressEvent OnProgress;
  TEndEvent OnEnd;

  // A selected member whose target already exists (a link there counts as existing):
  // replace it, keep it (the member is passed over) or end the extraction. Without a
  // handler it is replaced. The member's stored date and size (negative: not stored) come
  // with it.
  enum class TExisting { Replace, Keep, Cancel };
  std::function<TExisting(const QString& target, const QDateTime& memberDate, qint64 memberSize)>
      OnExisting;

  void SetExtractDir(const QString& dir);
  const QString& ExtractDir() const { return extractDir_; }
  // Members to extract by their full names (matched without regard to case, never as
  // masks); empty: the file spec selects.
  void SetRequestedNames(const QStringList& names);
  // Keep the folders stored with the members, or write every member into the folder itself.
  void SetRestoreFolders(bool keep) { restoreFolders_ = keep; }
  void SetDateTo(TDateTo dateTo) { dateTo_ = dateTo; }

  // Asks a running extraction to stop; it ends with a silent abort.
  void Cancel() { cancelled_ = true; }
  bool Cancelled() const { return cancelled_; }

  // Extracts the selected members. False on failure: the error went to the error event and
  // ResultCode() holds it (0 when the user cancelled).
  bool Extract();
  int ResultCode() const { return resultCode_; }
  // Members written so far.
  int ExtractedCount() const { return index_ - 1; }
  // Members passed over because their target existed and was kept.
  int KeptCount() const { return kept_; }
  // What went wrong on the output side (a full disk, a read-only folder, a link refused),
  // said with the path; empty when the failure was not there.
  const QString& OutputError() const { return outputError_; }

 protected:
  // Whether this kind extracts archives of the type.
  virtual bool Handles(TArcType type) const = 0;
  // The extraction proper; throws EArchiveError or EArchiveAbort.
  virtual void Run() = 0;

  bool IsSelected(const QByteArray& memberName) const;
  // The extraction has what it came for (all requested names, or the one file named by a
  // spec without wildcards).
  bool Done() const;
  // Where a member goes; empty when its name leaves nothing to write.
  QString TargetPath(const QByteArray& memberName) const;
  // The existing-target question and the begin event; false when the member is passed
  // over (a member kept counts as found). `date` is its stored date (for a "newer" answer),
  // `size` its unpacked size (negative when the archive does not store it).
  bool BeginMember(const QByteArray& memberName, const QString& target, const QDateTime& date,
                   qint64 size);
  // The file a member is written to, its folders made below the destination.
  std::unique_ptr<TMemberFile> NewMemberFile(const QString& target);
  // A member already written, opened for reading below the destination (never through a
  // link); invalid when it cannot be.
  util::TFd OpenWritten(const QString& target);
  // The progress event for `done` of `total` bytes (100 % for an empty member).
  void Progress(const QString& target, qint64 done, qint64 total);
  // Sets the file's date, raises the end event and counts the member as extracted.
  void EndMember(const QByteArray& memberName, const QString& target, bool crcPassed,
                 const QDateTime& date);
  // The wait window's note for members passed over, once per extraction.
  void NoteSkipping();
  // Members asked for by name that the archive does not hold.
  void CheckRequestedFound() const;
  // Marks a member asked for by name as found.
  void NoteFound(const QByteArray& memberName);
  // Makes a stored folder below the destination when folders are kept.
  void MakeFolder(const QByteArray& memberName);
  // Aborts when the extraction was cancelled.
  void ThrowIfCancelled() const;

 private:
  // The folder that will hold `target` (made with `create`), and the target's own name;
  // invalid when the walk was refused, with OutputError() set.
  util::TFd TargetFolder(const QString& target, bool create, QByteArray& name);

  QString extractDir_;
  util::TFd destination_;
  QString outputError_;
  int kept_ = 0;
  QStringList requestedNames_;  // as given, for messages
  QStringList requested_;       // comparable forms
  std::vector<bool> requestedDone_;
  bool restoreFolders_ = true;
  TDateTo dateTo_ = dtOrigDate;
  bool cancelled_ = false;
  bool skippingNoted_ = false;
  int resultCode_ = 0;
  int index_ = 1;
  int lastPercent_ = -1;
};

}  // namespace archives
