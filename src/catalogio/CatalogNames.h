#pragma once
// Names the catalog commands propose and derive.
#include <QByteArray>
#include <QString>

class DBTree;

namespace catalogio {

// The file type of the open and save dialogs.
inline const QString kCatalogFilter = QStringLiteral("Catalog Files (*.ctf)|*.ctf");
inline const QString kCatalogExtension = QStringLiteral("ctf");

// "Catalog" + the smallest n >= 1 that no open catalog is named (names compared exactly).
QByteArray ProposeCatalogName(const DBTree& tree);

// A file name for the catalog named `name`: its display text with each character a file
// name cannot hold on the systems catalogs travel to (\ / : * ? " > < |) made "_".
QString SaveNameProposal(const QByteArray& name);
// The same for a text as shown.
QString SafeFileName(QString text);

// `path` with its extension (from the last dot of the file name on) replaced by ".BAK".
QString BakFileName(const QString& path);

}  // namespace catalogio
