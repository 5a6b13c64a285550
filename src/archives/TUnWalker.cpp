/*
 * Extracts members by walking the archive's directory and decoding their packed bytes. Run selects
 * members and keeps the output file open across volumes. Decode asks the derived class's Locate
 * where the bytes lie and how to unpack them, checks that range and streams the result into the
 * file. A checksum mismatch becomes the verdict of the end event, while other decoding failures
 * throw.
 */
#include "archives/TUnWalker.h"

#include <memory>

#include "archives/ArcStream.h"
#include "archives/MemberFile.h"

namespace archives {

namespace {

// The packed bytes of one member, read through the archive's checked stream.
class TStreamInput : public codecs::Input {
 public:
  TStreamInput(TArcStream& file, qint64 pos, qint64 size) : file_(file), pos_(pos), left_(size) {}
  qint64 read(char* data, qint64 max) override {
    qint64 n = qMin(max, left_);
    if (n == 0) return 0;
    qint64 got = file_.ReadSome(pos_, data, n);
    // Nothing read while left_ is above 0 means the archive ended early; returning 0 would look
    // like the normal end of the member.
    if (got <= 0) return -1;
    pos_ += got;
    left_ -= got;
    return got;
  }

 private:
  TArcStream& file_;
  qint64 pos_;
  qint64 left_;
};

}  // namespace

TUnWalker::TPacked TUnWalker::Packed(std::optional<codecs::Method> method, codecs::Check check,
                                     const TArcMember& m) const {
  // Tested before the method, so an encrypted member with an unknown method is reported as
  // password protected.
  if (m.encrypted) throw EArchiveError(aePasswordProtected, m.volume);
  if (!method) throw EArchiveError(aeUnknownMethod, m.volume);
  TPacked p;
  p.params.method = *method;
  p.params.unpackedSize = quint64(m.dataUnpacked);
  p.params.check = check;
  if (check != codecs::Check::kNone) p.params.expectedCrc = m.crc;
  p.pos = m.dataPos;
  p.size = m.dataSize;
  return p;
}

bool TUnWalker::Decode(TArcStream& file, const TArcMember& m, const QString& target,
                       TMemberFile& out) {
  TPacked packed = Locate(file, m);
  if (!file.Holds(packed.pos, packed.size)) throw EArchiveError(aeReadError, file.Path());
  TStreamInput in(file, packed.pos, packed.size);
  qint64 done = 0;
  const qint64 total = m.dataUnpacked;
  codecs::Result r = codecs::Decode(packed.params, in, [&](const char* data, qsizetype size) {
    // False stops the decoder for a cancel and for a failed write alike; ThrowIfCancelled, called
    // before the status is looked at, tells them apart.
    if (Cancelled() || !out.Write(data, size)) return false;
    done += size;
    Progress(target, done, total);
    return true;
  });
  ThrowIfCancelled();
  switch (r.status) {
    case codecs::Status::kOk:
      return true;
    case codecs::Status::kCrcMismatch:
      return false;
    case codecs::Status::kDataError:
      throw EArchiveError(aeInvalidCode, file.Path());
    case codecs::Status::kInputError:
      throw EArchiveError(aeReadError, file.Path());
    case codecs::Status::kOutputError:
      throw EArchiveError(aeWriteError, out.Path());
    case codecs::Status::kUnsupported:
      break;
  }
  throw EArchiveError(aeUnknownMethod, file.Path());
}

void TUnWalker::Run() {
  // A member split over volumes is written part by part into one file.
  std::unique_ptr<TMemberFile> open;
  QByteArray openName;
  bool openCrcPassed = true;
  Walk([&](TArcMember& m) {
    ThrowIfCancelled();
    if (m.directory) {
      MakeFolder(m.name);
      return TVisit::vsSkipped;
    }
    bool continuing = open && m.continuedFrom && m.name == openName;
    if (!continuing) {
      // Drops, without Commit, a file whose next part did not follow.
      open.reset();
      // The rest of a member whose first part was not extracted cannot be.
      if (m.continuedFrom) return TVisit::vsSkipped;
      QString target = TargetPath(m.name);
      if (target.isEmpty() || !IsSelected(m.name)) {
        NoteSkipping();
        return TVisit::vsSkipped;
      }
      if (!BeginMember(m.name, target, m.date.ToDateTime(), m.unpackedSize))
        return TVisit::vsSkipped;
      CountMember(m);
      open = NewMemberFile(target);
      openName = m.name;
      openCrcPassed = true;
    }
    // Decode stands first so that it runs even after a part failed its checksum; the other order
    // would leave the remaining parts unwritten. Verdicts of false and then true give false.
    openCrcPassed = Decode(Stream(), m, open->Path(), *open) && openCrcPassed;
    if (m.continuedTo) return TVisit::vsReported;
    open->Commit();
    // Copied first, because the reset destroys the object that knows the path.
    QString path = open->Path();
    open.reset();
    EndMember(m.name, path, openCrcPassed, m.date.ToDateTime());
    return Done() ? TVisit::vsStop : TVisit::vsReported;
  });
  CheckRequestedFound();
}

}  // namespace archives
