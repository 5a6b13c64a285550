/*
 * Turns a failed catalog opening or item lookup into one printed line and an empty result, so a
 * command only tests for null and chooses its exit code.
 */
#include "cli/ItemAddress.h"

#include "catalogfile/CatalogErrors.h"
#include "catalogfile/CatalogReader.h"
#include "cli/CliCommand.h"
#include "util/Text.h"

namespace cli {

DBNode* OpenCatalog(DBTree& tree, const QString& fileName) {
  try {
    return ReadCatalogFile(tree, fileName);
  } catch (const EStreamError& e) {
    // One arg call fills both places, so a "%2" inside the file name stays as it is.
    PrintErr(QString("%1: %2").arg(fileName, e.message()));
    return nullptr;
  }
}

TItemAddress ResolveItem(DBNode* catalog, const QString& disk, const QString& path) {
  DBNode* d = FindDisk(catalog, disk);
  if (!d) {
    PrintErr(QString("Disk \"%1\" is not in catalog %2.").arg(disk, util::DisplayText(catalog->Text)));
    return {};
  }
  const TItemAddress a = ResolvePath(d, path);
  if (!a.node) PrintErr(QString("\"%1\" is not on disk \"%2\".").arg(path, disk));
  return a;
}

}  // namespace cli
