#pragma once
// DESCRIPT.ION: one line per file or folder, the name (in double quotes when it holds a
// space), a space and the description.
#include <QByteArray>
#include <QString>

#include "descfiles/DescTextFile.h"
#include "model/Model.h"

namespace descfiles {

// Descriptions in DESCRIPT.ION files are at most this long.
constexpr int kMaxDescChars = 4096;

// Reads one line; true when it is a usable entry (a name, a separator and a description
// starting with a printable character). What follows a Ctrl-D in the description is data
// of other programs and is left out; a Ctrl-D followed by C2 marks a multi-line
// description whose line breaks are written as backslash and n.
bool ReadDescriptIonLine(TDescTextFile& file, QString& name, QString& description);

// Gives the descriptions of the file at `filePath` to the entries and sub-folders of the
// directory (`dir` its record, `node` its tree node): wrapped at 50 characters and cut to
// `lineLimit` lines (0: no limit), cleaned up. Existing descriptions are replaced only with
// `overwrite`. False when a read error ended the file early.
bool ImportDescriptIon(TItemHeader* dir, DBNode* node, const QByteArray& filePath, bool overwrite,
                       int lineLimit);

// The line that describes `name` (without its line break).
QString WriteDescriptIonEntry(const QString& name, const QString& description);

}  // namespace descfiles
