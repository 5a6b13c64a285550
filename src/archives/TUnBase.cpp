#include "archives/TUnBase.h"

#include <QDir>
#include <QFile>
#include <algorithm>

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
  requested_.clear();
  for (const QString& n : names) requested_ << Comparable(n);
}

bool TUnBase::Extract() {
  resultCode_ = 0;
  index_ = 1;
  cancelled_ = skippingNoted_ = false;
  requestedDone_.assign(requested_.size(), false);
  try {
    if (int code = TypeError()) throw EArchiveError(code, ArchiveFile());
    if (!Handles(ArcType())) throw EArchiveError(aeUnsupportedType, ArchiveFile());
    if (!QDir().mkpath(extractDir_)) throw EArchiveError(aeOpenError, extractDir_);
    Run();
    return true;
  } catch (const EArchiveError& e) {
    resultCode_ = e.code();
    ReportError(e.code(), e.text(), e.archive());
  } catch (const EArchiveAbort&) {
    cancelled_ = true;
  }
  return false;
}

bool TUnBase::IsSelected(const QByteArray& memberName) const {
  if (requested_.isEmpty()) return filter_.Matches(memberName);
  return requested_.contains(Comparable(util::DisplayText(memberName)));
}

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

bool TUnBase::BeginMember(const QString& target) {
  bool selected = true;
  lastPercent_ = -1;
  if (OnBegin) OnBegin(*this, target, index_, selected);
  return selected;
}

void TUnBase::Progress(const QString& target, qint64 done, qint64 total) {
  int percent = total <= 0 ? 100 : int((done * 100 + total / 2) / total);
  if (percent == lastPercent_) return;
  lastPercent_ = percent;
  if (OnProgress) OnProgress(*this, target, percent);
}

void TUnBase::EndMember(const QByteArray& memberName, const QString& target, bool crcPassed,
                        const QDateTime& date) {
  QFile file(target);
  QDateTime stamp = dateTo_ == dtCurDate ? QDateTime::currentDateTime() : date;
  if (stamp.isValid() && file.open(QIODevice::ReadOnly))
    file.setFileTime(stamp, QFileDevice::FileModificationTime);
  ++index_;
  QString name = Comparable(util::DisplayText(memberName));
  for (qsizetype i = 0; i < requested_.size(); ++i)
    if (requested_[i] == name) requestedDone_[i] = true;
  if (OnEnd) OnEnd(*this, target, crcPassed);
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

void TUnBase::MakeFolder(const QByteArray& memberName) const {
  if (!restoreFolders_) return;
  QString relative = SafeRelativePath(memberName, true);
  if (!relative.isEmpty()) QDir().mkpath(extractDir_ + relative);
}

void TUnBase::ThrowIfCancelled() const {
  if (cancelled_) throw EArchiveAbort(QStringLiteral("Canceled by user"));
}

}  // namespace archives
