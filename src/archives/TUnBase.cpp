/*
 * Runs an extraction around the member loop that a derived class supplies in Run. Extract resets
 * the state of the run, opens the destination and turns exceptions into a result code and events.
 * For a member, the loop takes a path from TargetPath, passes it to BeginMember, writes through
 * NewMemberFile and finishes with EndMember, which updates the count and the found marks that Done
 * reads. These steps walk from the open destination again, so they belong inside Run.
 */
#include "archives/TUnBase.h"

#include <sys/stat.h>

#include <QFile>
#include <algorithm>
#include <cerrno>

#include "archives/MemberFile.h"
#include "archives/SafePath.h"
#include "uiservices/UiServices.h"
#include "util/Text.h"

namespace archives {

namespace {

// Member names compare with either separator and without regard to case.
QString Comparable(const QString& name) {
  QString s = name;
  s.replace(u'/', u'\\');
  return s.toCaseFolded();
}

}  // namespace

void TUnBase::SetExtractDir(const QString& dir) {
  extractDir_ = dir;
  if (!extractDir_.endsWith(u'/')) extractDir_ += u'/';
}

void TUnBase::SetRequestedNames(const QStringList& names) {
  requestedNames_ = names;
  // requested_ and requestedNames_ stay in step, index for index: CheckRequestedFound names a
  // missing member by its position.
  requested_.clear();
  for (const QString& n : names) requested_ << Comparable(n);
}

bool TUnBase::Extract() {
  resultCode_ = 0;
  index_ = 1;
  kept_ = 0;
  outputError_.clear();
  // A Cancel() made before this point is forgotten; one made during the run ends it.
  cancelled_ = skippingNoted_ = false;
  requestedDone_.assign(requested_.size(), false);
  try {
    if (int code = TypeError()) throw EArchiveError(code, ArchiveFile());
    if (!Handles(ArcType())) throw EArchiveError(aeUnsupportedType, ArchiveFile());
    // The type checks come first, so an archive that cannot be extracted never touches the
    // destination.
    destination_ = util::OpenFolder(extractDir_, true);
    if (!destination_) {
      outputError_ = util::OutputErrorText(errno, extractDir_);
      throw EArchiveError(aeOpenError, extractDir_);
    }
    Run();
    destination_.reset();
    return true;
  } catch (const EArchiveError& e) {
    resultCode_ = e.code();
    ReportError(e.code(), e.text(), e.archive());
  } catch (const EArchiveAbort&) {
    // resultCode_ stays 0 and no error event is raised.
    cancelled_ = true;
  }
  destination_.reset();
  return false;
}

bool TUnBase::IsSelected(const QByteArray& memberName) const {
  if (requested_.isEmpty()) return filter_.Matches(memberName);
  return requested_.contains(Comparable(util::DisplayText(memberName)));
}

// With requested names both tests must hold. A kept member is marked found but does not raise
// index_, so with two names, one kept and one written, index_ - 1 is 1 and the walk goes on.
bool TUnBase::Done() const {
  if (!requested_.isEmpty())
    return index_ - 1 >= requested_.size() &&
           std::all_of(requestedDone_.begin(), requestedDone_.end(), [](bool d) { return d; });
  return !filter_.HasWildcards() && index_ > 1;
}

QString TUnBase::TargetPath(const QByteArray& memberName) const {
  QString relative = SafeRelativePath(memberName, restoreFolders_);
  return relative.isEmpty() ? QString() : extractDir_ + relative;
}

util::TFd TUnBase::TargetFolder(const QString& target, bool create, QByteArray& name) {
  QByteArrayList parts;
  // Targets are made by TargetPath: the destination, then a relative path without "..".
  if (!target.startsWith(extractDir_) ||
      !util::SplitBelow(QFile::encodeName(target.mid(extractDir_.size())), '/', parts) ||
      parts.isEmpty()) {
    outputError_ = util::OutputErrorText(EINVAL, target);
    return util::TFd();
  }
  name = parts.takeLast();
  util::TWalkError walk;
  util::TFd folder = util::OpenFolderBelow(destination_.get(), parts, create, &walk);
  // Without create, a missing folder only means that nothing is there yet, so ENOENT sets no error
  // text.
  if (!folder && (create || walk.error != ENOENT))
    outputError_ = util::OutputErrorText(walk.error, extractDir_ + QFile::decodeName(walk.at));
  return folder;
}

std::unique_ptr<TMemberFile> TUnBase::NewMemberFile(const QString& target) {
  QByteArray name;
  util::TFd folder = TargetFolder(target, true, name);
  if (!folder) throw EArchiveError(aeOpenError, target);
  return std::make_unique<TMemberFile>(std::move(folder), name, target, ArchiveFile(), outputError_);
}

util::TFd TUnBase::OpenWritten(const QString& target) {
  QByteArray name;
  const util::TFd folder = TargetFolder(target, false, name);
  struct stat st {};
  return folder ? util::OpenFileAt(folder.get(), name, st) : util::TFd();
}

bool TUnBase::BeginMember(const QByteArray& memberName, const QString& target,
                          const QDateTime& date, qint64 size) {
  QByteArray name;
  const util::TFd folder = TargetFolder(target, false, name);
  struct stat st {};
  // A folder not made yet holds no target, so the member goes straight to the begin event.
  if (folder && util::StatAt(folder.get(), name, st) && OnExisting) {
    switch (OnExisting(target, date, size)) {
      case TExisting::Replace:
        break;
      case TExisting::Keep:
        ++kept_;
        NoteFound(memberName);
        return false;
      case TExisting::Cancel:
        throw EArchiveAbort(QStringLiteral("Canceled by user"));
    }
  }
  bool selected = true;
  // Reset so that this member's first percentage is reported even when it equals the last one of
  // the member before.
  lastPercent_ = -1;
  if (OnBegin) OnBegin(*this, target, index_, selected);
  return selected;
}

void TUnBase::Progress(const QString& target, qint64 done, qint64 total) {
  // Rounds to the nearest percent: 2 of 3 bytes give (200 + 1) / 3 = 67.
  int percent = total <= 0 ? 100 : int((done * 100 + total / 2) / total);
  if (percent == lastPercent_) return;
  lastPercent_ = percent;
  if (OnProgress) OnProgress(*this, target, percent);
}

void TUnBase::EndMember(const QByteArray& memberName, const QString& target, bool crcPassed,
                        const QDateTime& date) {
  const QDateTime stamp = dateTo_ == dtCurDate ? QDateTime::currentDateTime() : date;
  QByteArray name;
  // An invalid date leaves folder invalid too, and the file keeps the time it has.
  const util::TFd folder = stamp.isValid() ? TargetFolder(target, false, name) : util::TFd();
  if (folder) {
    const qint64 ms = stamp.toMSecsSinceEpoch();
    // The nanoseconds must not be negative, so the seconds round down: -1500 ms gives -2 s and 500
    // ms, where plain division would give -1 s and -500 ms.
    const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);  // down, before 1970 too
    const struct timespec times[2] = {{0, UTIME_OMIT},
                                      {time_t(seconds), long(ms - seconds * 1000) * 1000000}};
    util::SetTimesAt(folder.get(), name, times);
  }
  // Raised before the end event, so a handler reading ExtractedCount() finds this member included.
  ++index_;
  NoteFound(memberName);
  if (OnEnd) OnEnd(*this, target, crcPassed);
}

void TUnBase::NoteFound(const QByteArray& memberName) {
  const QString comparable = Comparable(util::DisplayText(memberName));
  // No stop at the first match: a name requested twice has two flags, and both must be set.
  for (qsizetype i = 0; i < requested_.size(); ++i)
    if (requested_[i] == comparable) requestedDone_[i] = true;
}

void TUnBase::NoteSkipping() {
  if (skippingNoted_) return;
  skippingNoted_ = true;
  ui::UiServices& u = ui::Ui();
  if (!u.WaitShowing()) return;
  u.SetWaitText(QStringLiteral("Scanning for file to extract..."));
  u.SetWaitTotal(100);
}

void TUnBase::CheckRequestedFound() const {
  for (size_t i = 0; i < requestedDone_.size(); ++i)
    if (!requestedDone_[i])
      throw EArchiveError(aeFileNotFound, ArchiveFile() + u':' + requestedNames_[qsizetype(i)]);
}

void TUnBase::MakeFolder(const QByteArray& memberName) {
  if (!restoreFolders_) return;
  QByteArrayList parts;
  const QString relative = SafeRelativePath(memberName, true);
  // A folder that cannot be made fails the first member written into it, with its message.
  if (!relative.isEmpty() && util::SplitBelow(QFile::encodeName(relative), '/', parts))
    util::OpenFolderBelow(destination_.get(), parts, true);
}

void TUnBase::ThrowIfCancelled() const {
  if (cancelled_) throw EArchiveAbort(QStringLiteral("Canceled by user"));
}

}  // namespace archives
