#pragma once
// Files met on a medium, held by the compare results rather than by a catalog: the
// "new files" lists of the compare and the check windows.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "model/Types.h"

namespace compare {

struct TNewFile {
  QByteArray name;  // as the scanner would catalogue it
  int folder = 0;   // index into TNewFiles::folders
  uint8_t attributes = 0;
  DosDateTime writeTime = 0;
  int64_t size = 0;  // 64-bit: files of 4 GiB and more keep their real size
};

struct TNewFolder {
  QByteArray fsPath;       // on the file system
  QByteArray catalogPath;  // below the walked folder, catalog style: "" or "\Docs\Old"
};

struct TNewFiles {
  std::vector<TNewFile> files;
  std::vector<TNewFolder> folders;

  int count() const { return static_cast<int>(files.size()); }
  const TNewFile& at(int i) const { return files[i]; }
  // The folder of the file as shown: its file-system path with a final "/".
  QString FolderText(int i) const;
  // The file below the walked folder, file-system style ("Docs/Old/a.txt").
  QString RelativePath(int i) const;
  // Sorts the files by name without regard to case.
  void SortByName();
};

// A name as the compare and check match it: case-folded text.
QString FoldedName(QByteArrayView name);

}  // namespace compare
