#pragma once
// The folder Copy To and Extract To propose: the one the user chose last for either (if it
// still exists), else the home folder; never the program's own folder of temporary files.
#include <QString>

namespace fileops {

QString ProposedFolder();
void RememberFolder(const QString& folder);

}  // namespace fileops
