#pragma once
// Where a catalogued item lies on its mounted medium. Every command that reads the real
// file behind an item builds its path here, so that a name from a catalog (outside input)
// can never point outside the disk's folder.
#include <QByteArrayList>
#include <QString>

#include "model/Model.h"

namespace fileops {

struct TMediumPath {
  QString path;   // absolute, "/" separators
  QString error;  // why the catalog's names give no path; empty when `path` is good
  bool ok() const { return error.isEmpty(); }
};

// The path of a disk, folder, archive pseudo-folder or file entry below `diskRoot`; for an
// archive member, the path of its archive. Names that are "." or ".." or hold "/" are
// refused.
TMediumPath MediumPath(const QString& diskRoot, TItemHeader* rec);

// The same path as the names the catalog holds, byte for byte, below the disk's root; an
// empty list for the disk itself. False with `error` as MediumPath gives it.
bool MediumParts(TItemHeader* rec, QByteArrayList& parts, QString& error);

// The catalog's name of a folder or file as a file-system name; empty when it is no usable
// single name ("", ".", "..", or holding "/" or NUL).
QString SafeName(QByteArrayView name);

}  // namespace fileops
