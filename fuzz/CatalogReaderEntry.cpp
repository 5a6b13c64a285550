#include "CatalogReaderEntry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "catalogfile/CatalogReader.h"
#include "catalogfile/CatalogWriter.h"
#include "model/Model.h"
#include "util/StreamErrors.h"
#include "util/WriteStream.h"

namespace {

QString FuzzFolder() {
  static QTemporaryDir dir(QDir::tempPath() + "/ondrak-catalog-fuzz-XXXXXX");
  return dir.path();
}

// Every level of sub-folders and every chain, as a full report or an export reads them;
// a damaged part stays as far as it was read.
void ReadEverything(DBNode* catalog) {
  for (DBNode* disk : catalog->children()) {
    try {
      EnsureSubfolders(disk, true, true);
    } catch (const EStreamError&) {
    }
  }
}

bool Save(DBNode* catalog, const QString& file) {
  try {
    TWriteStream out(file);
    WriteCatalog(catalog, out);
    out.close();
    return true;
  } catch (const EStreamError&) {
    return false;
  }
}

}  // namespace

void FuzzCatalogReader(const uint8_t* data, size_t size) {
  const QString input = FuzzFolder() + "/input.ctf";
  {
    QFile f(input);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  DBTree tree;
  DBNode* catalog = nullptr;
  try {
    catalog = ReadCatalogFile(tree, input);
  } catch (const EStreamError&) {
    return;
  }
  ReadEverything(catalog);
  // As it is: blocks of unchanged disks are copied from the damaged file.
  Save(catalog, FuzzFolder() + "/copied.ctf");
  // Written in full from what was read, the copy must read back whole.
  for (DBNode* disk : catalog->children()) MarkDiskModified(disk, true);
  const QString written = FuzzFolder() + "/written.ctf";
  if (!Save(catalog, written)) return;
  DBTree again;
  try {
    DBNode* copy = ReadCatalogFile(again, written);
    for (DBNode* disk : copy->children()) EnsureSubfolders(disk, true, true);
    if (copy->childCount() != catalog->childCount()) std::abort();
  } catch (const EStreamError&) {
    std::abort();
  }
}
