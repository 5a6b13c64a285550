#pragma once
// FILES.BBS: a name in the first column and a description that may go on over indented
// lines. Long names (and names with spaces) stand quoted on a line of their own.
#include <QString>
#include <QStringList>

#include "descfiles/DescTextFile.h"
#include "model/Model.h"

namespace descfiles {

// Reads one entry. `lookAhead` carries the line that starts the next entry from call to
// call (start it with the file's first line); `lineLimit` > 0 keeps only that many
// description lines. False when there is no further entry.
bool ReadFilesBbsEntry(TDescTextFile& file, QString& lookAhead, int lineLimit, QString& name,
                       QString& description);

// Gives the descriptions of the file at `filePath` to the entries and sub-folders of the
// directory; a file entry's description is replaced only when it has none or with
// `overwrite`, a sub-folder's always. False when a read error ended the file early.
bool ImportFilesBbs(TItemHeader* dir, DBNode* node, const QByteArray& filePath, bool overwrite,
                    int lineLimit);

// Limits of written description lines (0: none).
struct TDescLineLimits {
  int maxChars = 0;
  int maxLines = 0;
};

// The description's lines with the limits applied.
QStringList LimitedLines(const QString& description, const TDescLineLimits& limits);

// The lines that describe `name` (without line breaks).
QStringList WriteFilesBbsEntry(const QString& name, const QString& description,
                               const TDescLineLimits& limits);

}  // namespace descfiles
