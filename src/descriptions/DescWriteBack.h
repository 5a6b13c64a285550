#pragma once
// An item's description as the editors show it and store it back: cleaned up, cut to the
// longest description, with the holding folder's described-files mark kept right and the
// catalog or disk marked modified.
#include <QString>

#include "model/Model.h"

namespace descriptions {

// The longest description, in characters.
constexpr int kMaxDescriptionChars = 4096;

// The stored description of the item (`entry` when it is a file entry, else `node`'s
// record: catalog, disk or folder).
QString ItemDescription(DBNode* node, TFileEntryRec* entry);

// Stores `text` when it differs from the stored description: normalised, cut to the
// longest description, none when empty. True when the item changed.
bool WriteBackDescription(DBNode* node, TFileEntryRec* entry, const QString& text);

}  // namespace descriptions
