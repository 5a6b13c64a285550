#include "media/MediumPath.h"

#include <QFile>

namespace media {

std::optional<QString> MediumPath(const QString& mountPoint, const QByteArray& catalogPath) {
  QString path = mountPoint;
  for (const QByteArray& name : catalogPath.split('\\')) {
    if (name.isEmpty()) continue;
    if (name == "." || name == ".." || name.contains('/') || name.contains('\0'))
      return std::nullopt;
    if (!path.endsWith('/')) path += '/';
    path += QFile::decodeName(name);
  }
  return path;
}

}  // namespace media
