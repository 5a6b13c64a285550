/*
 * Keeps the process-wide list of extracted files and of the private folders made for them. A
 * caller first gets a folder, extracts into it and adds the file; Cleanup later deletes files
 * before folders, since only empty folders can go.
 */
#include "fileops/TempFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "uiservices/UiServices.h"

namespace fileops {

QString PrivateFolderTemplate(const QString& extractDir) {
  const QString base = extractDir.isEmpty() ? QDir::tempPath() : extractDir;
  QDir().mkpath(base);
  return QDir(base).filePath(QStringLiteral("ondrak-XXXXXX"));
}

QString TTempFiles::NewFolder(const QString& extractDir) {
  QTemporaryDir dir(PrivateFolderTemplate(extractDir));
  if (!dir.isValid()) return {};
  // Without this the QTemporaryDir destructor would delete the folder as the function returns.
  dir.setAutoRemove(false);
  folders_ << dir.path();
  return dir.path();
}

void TTempFiles::Add(const QString& file) {
  if (!files_.contains(file)) files_ << file;
}

void TTempFiles::Remove(const QString& file) { files_.removeAll(file); }

QStringList TTempFiles::Remaining() const {
  QStringList out;
  for (const QString& f : files_)
    if (QFileInfo(f).isFile()) out << f;
  return out;
}

void TTempFiles::Cleanup(int mode) {
  // Files already gone are dropped first, so the user is not asked about an empty list.
  files_ = Remaining();
  if (!files_.isEmpty() && mode >= 0) {
    const bool remove =
        mode > 0 ||
        ui::Ui().MessageBox(QStringLiteral("Ondrak"),
                            QStringLiteral("There are still some extracted files left in the "
                                           "temporary folder.\rShould these files be deleted "
                                           "from your disk?"),
                            ui::mbYes | ui::mbNo, ui::MsgIcon::Question) == ui::mbYes;
    if (remove) {
      for (const QString& f : files_) QFile::remove(f);
      files_.clear();
    }
  }
  // Our folders go once empty (deepest first: members may have brought sub-folders).
  for (const QString& folder : folders_) {
    QStringList dirs{folder};
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) dirs << it.next();
    // The list has parents before children, so a, a/b is removed as a/b, then a.
    for (auto d = dirs.rbegin(); d != dirs.rend(); ++d) QDir().rmdir(*d);
  }
}

TTempFiles& TempFiles() {
  static TTempFiles files;
  return files;
}

}  // namespace fileops
