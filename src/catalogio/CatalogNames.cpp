/*
 * Derives catalog and file names from text alone, without looking at the disk.
 */
#include "catalogio/CatalogNames.h"

#include "model/DBTree.h"
#include "util/Text.h"

namespace catalogio {

QByteArray ProposeCatalogName(const DBTree& tree) {
  for (int n = 1;; ++n) {
    const QByteArray name = "Catalog" + QByteArray::number(n);
    bool taken = false;
    for (const DBNode* root : tree.roots()) taken |= root->Text == name;
    if (!taken) return name;
  }
}

QString SaveNameProposal(const QByteArray& name) { return SafeFileName(util::DisplayText(name)); }

QString SafeFileName(QString text) {
  for (QChar& c : text)
    if (QStringLiteral("\\/:*?\"><|").contains(c)) c = '_';
  return text;
}

QString BakFileName(const QString& path) {
  // A dot in a folder name must not count: "/a.b/cat" has its last dot before the name and becomes
  // "/a.b/cat.BAK", while "/a.b/cat.ctf" gives the same result.
  const qsizetype nameStart = path.lastIndexOf('/') + 1;
  const qsizetype dot = path.lastIndexOf('.');
  return (dot >= nameStart ? path.left(dot) : path) + ".BAK";
}

}  // namespace catalogio
