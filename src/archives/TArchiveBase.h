#pragma once
// The common base of the archive components: the archive file and its detected type,
// the member filter, the member being handled and the error event. The directory reader
// (ArchiveReader) and the extractors (TUnBase and its kinds) build on it.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

#include "archives/ArcTypes.h"
#include "archives/DirectoryWalk.h"
#include "archives/MemberFilter.h"
#include "archives/TArcMember.h"
#include "archives/TypeDetection.h"

namespace archives {

class TArchiveBase {
 public:
  using TErrorEvent = std::function<void(int code, const QString& text, const QString& archive)>;

  TArchiveBase() = default;
  TArchiveBase(const TArchiveBase&) = delete;
  TArchiveBase& operator=(const TArchiveBase&) = delete;
  virtual ~TArchiveBase() = default;

  // Stores the name and detects the type; a file that does not exist clears the name
  // and gives atNA.
  void SetArchiveFile(const QString& path);
  const QString& ArchiveFile() const { return archiveFile_; }
  TArcType ArcType() const { return detection_.type; }
  qint64 FileSize() const { return detection_.fileSize; }
  QDateTime FileDate() const { return detection_.fileDate; }
  qint64 DataStart() const { return detection_.dataStart; }

  // The member mask ("*.*" for every member).
  void SetFileSpec(const QString& mask) { filter_ = TMemberFilter(mask); }
  const QString& FileSpec() const { return filter_.Mask(); }

  // The member being reported or extracted, and the volume file it is in.
  const TArcMember& Member() const { return member_; }
  QString VolumeName() const { return member_.volume.isEmpty() ? archiveFile_ : member_.volume; }

  // The archive's comment, known from the first member on.
  const TArcComment& ArchiveComment() const { return comment_; }

  int MemberCount() const { return memberCount_; }
  qint64 TotalPacked() const { return totalPacked_; }
  qint64 TotalUnpacked() const { return totalUnpacked_; }

  // Errors and volume notices; never shown by the component itself.
  TErrorEvent OnError;
  // Told now and then, while an archive that must be read whole is walked, how many of
  // its bytes were read; true stops the walk with an error.
  std::function<bool(qint64 read, qint64 total)> OnPoll;

 protected:
  // Opens the archive and walks its directory; `visit` sees every member. Throws
  // EArchiveError; the file is closed on every path.
  void Walk(const std::function<TVisit(TArcMember&)>& visit);
  // The error event for a failure.
  void ReportError(int code, const QString& text, const QString& archive);
  // Error codes of types that cannot be walked (0 when the type can).
  int TypeError() const;
  // Notes the member as the current one and adds it to the running totals.
  void CountMember(const TArcMember& member);
  TArcStream& Stream() { return stream_; }

  TMemberFilter filter_;

 private:
  QString archiveFile_;
  TArcDetection detection_;
  TArcStream stream_;
  TArcMember member_;
  TArcComment comment_;
  int memberCount_ = 0;
  qint64 totalPacked_ = 0;
  qint64 totalUnpacked_ = 0;
};

}  // namespace archives
