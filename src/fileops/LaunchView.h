#pragma once
// Launch, View and Open in File Manager for one catalogued item. Archive members are
// extracted first, each into a fresh private folder below the extraction folder, and put
// on the list of temporary files removed at exit.
#include <QString>

#include "model/Model.h"

namespace fileops {

// Opens a file (or an archive, or an extracted archive member) with its application.
void LaunchItem(TItemHeader* rec);
// Starts the external viewer of the settings for a file entry, or returns the path the
// built-in viewer should show (empty when there is nothing to show). `title` gets what the
// viewer's title names: the file on the medium, or for an archive member the archive and
// the member (never the temporary file it was extracted to).
QString ViewItem(TItemHeader* rec, QString* title = nullptr);
// Shows the item's folder in the file manager (an archive's or a file's holding folder,
// with the item selected where the file manager can). `upParent`: the folder the list's
// up item stands for, when that item is the target.
void OpenInFileManager(TItemHeader* rec, DBNode* upParent = nullptr);

// An archive member extracted on its own (without its stored folders) into a fresh
// private folder and put on the temporary list; empty on failure (after its message).
QString ExtractMemberForUse(TItemHeader* member, const QString& archivePath);

}  // namespace fileops
