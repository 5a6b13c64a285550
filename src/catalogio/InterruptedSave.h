#pragma once
// A save that had room for only one copy removes the old catalog before the new one,
// written on another drive, is copied into its place. For that moment a note beside the
// catalog (".NAME.interrupted") names the complete copy, so that after a crash, a kill or
// a power loss the next open can say where it is and put it in place.
#include <QString>
#include <optional>

namespace catalogio {

// Writes the note durably before the old file goes. Raises EWriteError.
void NoteInterruptedSave(const QString& catalogFile, const QString& completeCopy);
// Removes the note (the save ended, or the old file is still there).
void ClearInterruptedSave(const QString& catalogFile);
// The complete copy of an interrupted save of `catalogFile`: the catalog is missing, the
// note names a copy that exists. Nothing otherwise.
std::optional<QString> InterruptedSaveCopy(const QString& catalogFile);
// Where an interrupted save's note and copy are left over with the catalog in place (its
// save ended or never removed it): both go. Only called under the catalog's lock, so no
// live save owns them.
void RemoveOutdatedInterruptedSave(const QString& catalogFile);
// Puts the copy in place at `catalogFile` and removes it with the note. Raises EWriteError.
void RestoreInterruptedSave(const QString& catalogFile, const QString& completeCopy);

}  // namespace catalogio
