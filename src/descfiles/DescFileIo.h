#pragma once
// Writing description files into a folder of a medium: through a temporary file in the
// same folder that is renamed into place, so a failed write keeps the old file. The folder
// is an open descriptor (util/BelowFolder): nothing is written through a link.
#include <QByteArray>
#include <QStringList>

namespace descfiles {

// What writing one description file did.
enum class TWriteResult { Written, Unchanged, Failed };

// The name of the regular file in the open folder whose name equals `name` without
// regard to case (the first one listed), else `name` itself.
QByteArray ExistingFileName(int dirFd, const QByteArray& name);

// Replaces the file `name` of the open folder with `contents` (new files get the default
// permissions, an existing one keeps its own). False when it could not be written; the
// old file stays. Temporary files that killed writers left in the folder are removed first.
bool ReplaceFile(int dirFd, const QByteArray& name, const QByteArray& contents);

// Lines joined with CR LF, each ending with one.
QByteArray DosLines(const QStringList& lines);

}  // namespace descfiles
