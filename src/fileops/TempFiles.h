#pragma once
// Files extracted for launching or viewing: each extraction gets a fresh private folder
// below the extraction folder, and only those files and folders are removed at exit.
#include <QString>
#include <QStringList>

namespace fileops {

class TTempFiles {
 public:
  // A new folder (mode 0700) below `extractDir` for one extraction; empty on failure.
  QString NewFolder(const QString& extractDir);
  void Add(const QString& file);
  // The file is the user's now (extracted again elsewhere by Extract To).
  void Remove(const QString& file);
  // The listed files that still exist.
  QStringList Remaining() const;
  // At program exit, as `mode` says (settings TempCleanupMode: -1 leave, 0 ask, 1 remove):
  // removes the remaining files and then those of our folders that are empty. Errors are
  // ignored.
  void Cleanup(int mode);

 private:
  QStringList files_;
  QStringList folders_;
};

// The template of a private folder (QTemporaryDir, mode 0700) below `extractDir`, or the
// system's temporary folder when it is empty; the folder itself is made as needed.
QString PrivateFolderTemplate(const QString& extractDir);

// The list of this process.
TTempFiles& TempFiles();

}  // namespace fileops
