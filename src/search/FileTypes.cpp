/*
 * Builds the type list from Qt's MIME database once and looks types up in it; the map both sorts
 * the descriptions and merges types that share one.
 */
#include "search/FileTypes.h"

#include <QMap>
#include <QMimeDatabase>

namespace search {

namespace {
QList<TFileType> BuildFileTypes() {
  QMap<QString, QByteArray> byDescription;  // sorted
  QMimeDatabase db;
  for (const QMimeType& t : db.allMimeTypes()) {
    const QString description = t.comment();
    if (description.isEmpty() || t.suffixes().isEmpty()) continue;
    QByteArray& pattern = byDescription[description];
    for (const QString& suffix : t.suffixes()) {
      // The closing \x01 keeps the test exact: ".jp" is not taken as present because ".jpg" is.
      const QByteArray piece = "." + suffix.toUtf8() + '\x01';
      if (!pattern.contains(piece)) pattern += piece;
    }
  }
  QList<TFileType> types;
  for (auto it = byDescription.cbegin(); it != byDescription.cend(); ++it)
    types.append({it.key(), it.value()});
  return types;
}
}  // namespace

const QList<TFileType>& FileTypes() {
  static const QList<TFileType> types = BuildFileTypes();
  return types;
}

const TFileType* FindFileType(const QString& name) {
  for (const TFileType& t : FileTypes())
    if (t.description.compare(name, Qt::CaseInsensitive) == 0) return &t;
  // A MIME name leads to its entry through the description; a valid type whose description has no
  // suffixes was left out of the list and gives nullptr.
  const QMimeType mime = QMimeDatabase().mimeTypeForName(name);
  if (!mime.isValid()) return nullptr;
  for (const TFileType& t : FileTypes())
    if (t.description == mime.comment()) return &t;
  return nullptr;
}

}  // namespace search
