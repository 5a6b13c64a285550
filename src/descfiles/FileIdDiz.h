#pragma once
// FILE_ID.DIZ: a free text of several lines describing the folder (or archive) it is in.
#include <QByteArray>
#include <QString>

#include "descfiles/DescFileIo.h"
#include "descfiles/FilesBbs.h"

namespace descfiles {

// The cleaned text (UTF-8) of the FILE_ID.DIZ file at `filePath`: at most 4095 bytes, up
// to the first NUL byte. Empty when there is none or it cannot be read.
QByteArray ReadFileIdDiz(const QByteArray& filePath);

// Writes the description of a folder or disk as the open folder's "File_id.diz" (an existing
// file of that name in any case is replaced in place), one line per description line
// within the limits. With `keepExisting` and such a file present nothing is written; an
// empty description never replaces one.
TWriteResult WriteFileIdDiz(int dirFd, const QString& description, bool keepExisting,
                            const TDescLineLimits& limits);

}  // namespace descfiles
