/*
 * Turns the backslash-separated path of a catalogued item into a path below a mounted disk,
 * checking each name before any is joined, so a single refused name gives an error and no partial
 * path.
 */
#include "fileops/MediumPath.h"

#include <QFile>

#include "media/MediumPath.h"

namespace fileops {

QString SafeName(QByteArrayView name) {
  if (name.isEmpty() || !media::UsableName(name)) return {};
  return QFile::decodeName(name.toByteArray());
}

bool MediumParts(TItemHeader* rec, QByteArrayList& parts, QString& error) {
  QByteArray inside = ItemPath(rec, true, false);
  TFileEntryRec* entry = AsFile(rec);
  // An archive entry gets no name added here, only other file entries do.
  if (entry && !ItemIs(rec, ifArchive)) inside += '\\' + entry->name().toByteArray();
  parts.clear();
  for (const QByteArray& part : inside.split('\\')) {
    if (part.isEmpty()) continue;
    if (!media::UsableName(part)) {
      error = QStringLiteral("The catalog names \"%1\", which is not a usable file name.")
                  .arg(QString::fromUtf8(part));
      return false;
    }
    parts << part;
  }
  return true;
}

TMediumPath MediumPath(const QString& diskRoot, TItemHeader* rec) {
  QByteArrayList parts;
  QString error;
  if (!MediumParts(rec, parts, error)) return {{}, error};
  QString path = diskRoot;
  // "/mnt/cd/" loses its slash, while a lone "/" keeps it and the loop then adds no second one.
  if (path.endsWith('/') && path.size() > 1) path.chop(1);
  for (const QByteArray& part : parts)
    path += (path.endsWith('/') ? QString() : QStringLiteral("/")) + QFile::decodeName(part);
  return {path, {}};
}

}  // namespace fileops
