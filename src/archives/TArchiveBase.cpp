/*
 * Detects an archive's type and runs one directory walk at a time over the shared stream_. Walk
 * clears the results of the previous run, and visit receives the members; totals grow only when a
 * derived class calls CountMember.
 */
#include "archives/TArchiveBase.h"

#include <QFileInfo>

#include "archives/ArcErrors.h"

namespace archives {

void TArchiveBase::SetArchiveFile(const QString& path) {
  archiveFile_ = path;
  detection_ = DetectArchiveType(path);
  // The detection stays atNA, so TypeError still reports the file after its name is gone.
  if (detection_.type == atNA) archiveFile_.clear();
  member_ = TArcMember();
  comment_ = TArcComment();
}

int TArchiveBase::TypeError() const {
  switch (detection_.type) {
    case atNA:
    case atUnknown:
    case atUnsupported:
      return aeUnknownFileType;
    case atFileError:
      return aeHeaderIdError;
    default:
      return 0;
  }
}

void TArchiveBase::ReportError(int code, const QString& text, const QString& archive) {
  if (OnError) OnError(code, text, archive);
}

void TArchiveBase::CountMember(const TArcMember& member) {
  member_ = member;
  ++memberCount_;
  totalPacked_ += member.packedSize;
  totalUnpacked_ += member.unpackedSize;
}

void TArchiveBase::Walk(const std::function<TVisit(TArcMember&)>& visit) {
  // Cleared before opening, so a failed open leaves no old totals.
  memberCount_ = 0;
  totalPacked_ = totalUnpacked_ = 0;
  member_ = TArcMember();
  if (!stream_.Open(archiveFile_)) throw EArchiveError(aeReadError, archiveFile_);
  // Closes the stream on a normal return and when the walk or visit throws.
  struct Closer {
    TArcStream& s;
    ~Closer() { s.Close(); }
  } closer{stream_};
  comment_ = TArcComment();
  TWalk walk(stream_, detection_, comment_, visit, [this](int code, const QString& volume) {
    ReportError(code, ArcErrorText(code), volume);
  });
  walk.poll = OnPoll;
  WalkDirectory(walk);
}

}  // namespace archives
