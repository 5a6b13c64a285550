#pragma once
// The file types of "File Type" mode: the system's type descriptions, each with the
// extensions that carry it in the pattern form of the extension mode.
#include <QByteArray>
#include <QList>
#include <QString>

namespace search {

struct TFileType {
  QString description;
  QByteArray pattern;  // ".jpg\x01.jpeg\x01"
};

// Sorted by description, types with the same description merged; built on first use.
const QList<TFileType>& FileTypes();
// The type whose description (without regard to case) or MIME name is `name`; nullptr
// when there is none.
const TFileType* FindFileType(const QString& name);

}  // namespace search
