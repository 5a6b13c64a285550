#pragma once
// Where a catalogued item is on its medium now: the mount point joined with the item's
// path in the catalog. A catalog is outside input: a name that would lead elsewhere on
// the file system ("." or "..", or one holding "/") names no place on the medium.
#include <QByteArray>
#include <QString>
#include <optional>

namespace media {

// The folder or file at the catalog path `catalogPath` ("\PHOTOS\1999\Docs", backslashes
// between names) on the volume mounted at `mountPoint`; none when a name of the path
// cannot be a name on the medium.
std::optional<QString> MediumPath(const QString& mountPoint, const QByteArray& catalogPath);

}  // namespace media
