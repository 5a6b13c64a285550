#pragma once
// String resources of a Windows executable, read from its resource directory as data:
// the file is never loaded or run.
#include <QString>
#include <QStringList>

namespace archives {

class TArcStream;

// The strings with ids first .. first + count - 1 (an empty string for each one the file
// does not have). A file that is no PE executable, or whose resource directory is
// damaged, gives only empty strings.
QStringList ReadPeStrings(TArcStream& file, int first, int count);

}  // namespace archives
