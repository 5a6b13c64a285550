#pragma once
// Custom report layout files (.CRP) on disk: reading one into the selection copy and
// writing the copy out, with the messages the user sees (through the Ui services).
#include <QString>

#include "reports/CustomTree.h"

namespace reports {

// Applies the layout file to the copy. A file that cannot be read gives an error message
// and leaves the copy as it was (false); skipped lines give the "Warning" message.
bool LoadLayoutFile(TCustomTree& copy, const QString& fileName);

// Writes the copy's layout through a temporary file; an error message and false when it
// cannot be written (an older file of that name stays as it was).
bool SaveLayoutFile(const TCustomTree& copy, const QString& fileName);

}  // namespace reports
