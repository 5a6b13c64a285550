/*
 * Works out the start values for folders and the text viewer from the desktop's standard locations
 * and the PATH, and creates folders on request. The two default folder functions build a path
 * without touching the disk.
 */
#include "settings/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace settings {

QString DefaultCatalogDir() {
  return WithFinalSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                        "/Ondrak");
}

QString DefaultExtractDir() {
  return WithFinalSlash(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                        "/ondrak/extracted");
}

QString DefaultViewer() {
  static const char* const kViewers[] = {"gnome-text-editor", "gedit", "kwrite", "kate",
                                         "mousepad",          "xed",   "pluma",  "featherpad",
                                         "leafpad",           "geany"};
  // The order of the names decides: the first program found wins, and its full path is returned.
  for (const char* name : kViewers) {
    const QString path = QStandardPaths::findExecutable(name);
    if (!path.isEmpty()) return path;
  }
  return {};
}

bool FolderExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

QString WithFinalSlash(const QString& path) {
  if (path.isEmpty() || path.endsWith('/')) return path;
  return path + '/';
}

bool EnsureFolder(const QString& path, bool privateFolder) {
  if (FolderExists(path)) return true;
  // mkpath also makes missing parent folders. The private mode below goes to the last folder
  // alone, and a folder that existed before keeps its mode.
  if (!QDir().mkpath(path)) return false;
  if (privateFolder)
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return true;
}

}  // namespace settings
