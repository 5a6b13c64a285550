#pragma once
// Names as the scanner stores them.
#include <QByteArray>
#include <QString>

namespace scan {

// A name without lower-case letters is stored lower-cased except its first character and
// any character after a backslash (README.TXT becomes Readme.txt, DOCS\INDEX.HTM becomes
// Docs\Index.htm). Names with a lower-case letter, names of one character and names that
// are not UTF-8 stay as they are.
QByteArray TidyName(const QByteArray& name);

// Whether lookups on a file system of this kind ignore case. Only there may the scanner
// tidy names: elsewhere a tidied name would name a file that does not exist.
bool NamesIgnoreCase(const QString& fsType);

}  // namespace scan
