#pragma once
// Extracting members of an archive on a medium: the engine behind Extract To, Launch and
// View, with the wait window, the checksum warnings and the message for each error code.
#include <QString>
#include <QStringList>

namespace fileops {

struct TExtractRequest {
  int typeCode = 0;     // ArchiveTypeOf of the archive's name
  QString archive;      // the archive file on the medium
  QString destination;  // folder the members go to (made when missing)
  bool showProgress = false;
  bool keepFolders = true;  // the folders stored with the members are made below it
  QStringList names;        // members by their stored names; empty: every member
};

struct TExtractResult {
  bool ok = false;
  int code = 0;       // 0, an archive error code, or -2; 0 with !ok: the user cancelled
  QStringList files;  // the files written
};

// Extracts as asked. Unless `quiet`, a failure shows its message ("Extract Error").
TExtractResult ExtractArchive(const TExtractRequest& request, bool quiet = false);

// The message shown for an extraction error code.
QString ExtractErrorMessage(int code);

}  // namespace fileops
