/*
 * Turns catalog names into a path below a mounted disk's folder, passing each name through
 * SafeName first. One refused name gives up the whole path and returns an error.
 */
#include "fileops/MediumPath.h"

#include <QFile>

#include "media/MediumPath.h"

namespace fileops {

QString SafeName(QByteArrayView name) {
  if (name.isEmpty() || !media::UsableName(name)) return {};
  return QFile::decodeName(name.toByteArray());
}

TMediumPath MediumPath(const QString& diskRoot, TItemHeader* rec) {
  QByteArray inside = ItemPath(rec, true, false);
  TFileEntryRec* entry = AsFile(rec);
  if (entry && !ItemIs(rec, ifArchive)) inside += '\\' + entry->name().toByteArray();
  QString path = diskRoot;
  // A trailing slash is dropped, but a lone "/" stays: "/mnt/cd/" with "docs\a.txt" gives
  // "/mnt/cd/docs/a.txt", and "/" gives "/docs/a.txt".
  if (path.endsWith('/') && path.size() > 1) path.chop(1);
  for (const QByteArray& part : inside.split('\\')) {
    if (part.isEmpty()) continue;
    const QString name = SafeName(part);
    if (name.isEmpty())
      return {{}, QStringLiteral("The catalog names \"%1\", which is not a usable file name.")
                      .arg(QString::fromUtf8(part))};
    path += (path.endsWith('/') ? QString() : QStringLiteral("/")) + name;
  }
  return {path, {}};
}

}  // namespace fileops
