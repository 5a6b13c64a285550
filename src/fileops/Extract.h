#pragma once
// Extracting members of an archive on a medium: the engine behind Extract To, Launch and
// View, with the wait window, the checksum warnings and the message for each error code.
#include <QString>
#include <QStringList>

#include "fileops/Overwrite.h"

namespace fileops {

struct TExtractRequest {
  int typeCode = 0;     // ArchiveTypeOf of the archive's name
  QString archive;      // the archive file on the medium
  QString destination;  // folder the members go to (made when missing)
  bool showProgress = false;
  bool keepFolders = true;  // the folders stored with the members are made below it
  QStringList names;        // members by their stored names; empty: every member
  // Asked about a member whose target exists; none: the target is replaced (a fresh
  // private folder holds nothing to ask about).
  TOverwritePolicy* overwrite = nullptr;
  QString shownArchive;  // the archive as messages name it; empty: `archive`
};

struct TExtractResult {
  bool ok = false;
  int code = 0;       // 0, an archive error code, or -2; 0 with !ok: the user cancelled
  QStringList files;  // the files written
  int kept = 0;       // members passed over: their targets existed and were kept
  QString message;    // what the failure's message says
};

// Extracts as asked. Unless `quiet`, a failure shows its message ("Extract Error").
TExtractResult ExtractArchive(const TExtractRequest& request, bool quiet = false);

// The message shown for an extraction error code.
QString ExtractErrorMessage(int code);

// "2 files extracted into DEST", with ", 1 existing file kept".
QString ExtractSummary(int files, int kept, const QString& destination);

}  // namespace fileops
