#pragma once
// Names as the scanner stores them.
#include <QByteArray>
#include <QString>

#include "media/Drive.h"

namespace scan {

// A name without lower-case letters is stored lower-cased except its first character and
// any character after a backslash (README.TXT becomes Readme.txt, DOCS\INDEX.HTM becomes
// Docs\Index.htm). Names with a lower-case letter, names of one character and names that
// are not UTF-8 stay as they are.
QByteArray TidyName(const QByteArray& name);

// Whether lookups on the drive's file system ignore case. Only there may the scanner tidy
// names: elsewhere a tidied name would name a file that does not exist. An ISO 9660 volume
// ignores case only with its own names: Rock Ridge and Joliet names are looked up exactly,
// mounted or read from an image.
bool NamesIgnoreCase(const media::TDrive& drive);

}  // namespace scan
