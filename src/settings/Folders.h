#pragma once
// The folders and programs the settings start from on this system, and the folder test.
#include <QString>

namespace settings {

// "Ondrak" in the user's documents folder, with a final "/"; it may not exist yet.
QString DefaultCatalogDir();
// A private folder for extracted files under the user's cache folder, with a final "/".
QString DefaultExtractDir();
// The first text viewer found on the PATH, or empty (the desktop's default application).
QString DefaultViewer();

// True when `path` names an existing folder (a final "/" does not matter).
bool FolderExists(const QString& path);
// `path` with one final "/"; empty stays empty.
QString WithFinalSlash(const QString& path);
// Creates `path` when it is missing; a private folder gets mode 0700. True when it exists.
bool EnsureFolder(const QString& path, bool privateFolder);

}  // namespace settings
