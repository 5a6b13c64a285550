#include "cli/ItemAddress.h"

#include "catalogfile/CatalogErrors.h"
#include "catalogfile/CatalogReader.h"
#include "cli/CliCommand.h"
#include "util/Text.h"

namespace cli {

namespace {
bool SameName(const QByteArray& stored, const QString& given) {
  return stored == given.toUtf8() || util::DisplayText(stored) == given;
}

QStringList PathParts(const QString& path) {
  QString p = path;
  p.replace('/', '\\');
  return p.split('\\', Qt::SkipEmptyParts);
}

DBNode* ChildFolder(DBNode* node, const QString& name) {
  EnsureSubfolders(node, false, false);
  for (DBNode* c : node->children())
    if (SameName(c->Text, name)) return c;
  return nullptr;
}
}  // namespace

DBNode* OpenCatalog(DBTree& tree, const QString& fileName) {
  try {
    return ReadCatalogFile(tree, fileName);
  } catch (const EStreamError& e) {
    PrintErr(QString("%1: %2").arg(fileName, e.message()));
    return nullptr;
  }
}

DBNode* FindDisk(DBNode* catalog, const QString& name) {
  for (DBNode* d : catalog->children())
    if (AsDisk(d->Data) && SameName(d->Text, name)) return d;
  return nullptr;
}

TItemAddress ResolvePath(DBNode* disk, const QString& path) {
  const QStringList parts = PathParts(path);
  DBNode* node = disk;
  for (int i = 0; i < parts.size(); ++i) {
    if (DBNode* next = ChildFolder(node, parts[i])) {
      node = next;
      continue;
    }
    if (i != parts.size() - 1) return {};
    TItemHeader* holder = EnsureFiles(node);
    for (TFileEntryRec* e = holder ? holder->Next : nullptr; e; e = e->Next)
      if (SameName(e->name().toByteArray(), parts[i])) return {node, e};
    return {};
  }
  return {node, nullptr};
}

DBNode* FindFolder(DBNode* disk, const QString& path) {
  const TItemAddress a = ResolvePath(disk, path);
  return a.entry ? nullptr : a.node;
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
