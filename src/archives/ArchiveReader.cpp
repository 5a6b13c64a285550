/*
 * Checks that a listing can start, then walks the archive and turns each member that passes the
 * filter into an OnRead call, with archive errors going to ReportError.
 */
#include "archives/ArchiveReader.h"

#include "archives/ArcErrors.h"

namespace archives {

bool ArchiveReader::Activate() {
  if (!OnRead) {
    ReportError(aeOnReadNotAssigned, ArcErrorText(aeOnReadNotAssigned), ArchiveFile());
    return false;
  }
  if (int code = TypeError()) {
    ReportError(code, ArcErrorText(code), ArchiveFile());
    return false;
  }
  bool ok = true;
  if (OnActivate) OnActivate(*this);
  // The destructor runs on every way out of the walk, so OnDeactivate pairs with OnActivate and
  // comes after a reported error.
  struct Deactivator {
    ArchiveReader& reader;
    ~Deactivator() {
      if (reader.OnDeactivate) reader.OnDeactivate(reader);
    }
  } deactivator{*this};
  try {
    Walk([this](TArcMember& m) {
      if (!filter_.Matches(m.name)) return TVisit::vsSkipped;
      CountMember(m);
      OnRead(*this, m.headerPos + 1, MemberCount());
      return TVisit::vsReported;
    });
  } catch (const EArchiveError& e) {
    ReportError(e.code(), e.text(), e.archive());
    ok = false;
  }
  return ok;
}

}  // namespace archives
