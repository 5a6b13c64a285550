/*
 * Finds nodes and entries from a disk name and a path, and gives a record's path back. The walk
 * goes down one path part at a time, loading sub-folder levels and file chains as it needs them.
 * At an archive it stops, and the rest of the path is matched as a whole against member names.
 */
#include "catalogio/ItemAddress.h"

#include "catalogfile/CatalogReader.h"
#include "util/Text.h"

namespace catalogio {

namespace {
// A name whose shown form differs from its stored bytes can be given either way.
bool SameName(QByteArrayView stored, const QString& given) {
  return stored == given.toUtf8() || util::DisplayText(stored.toByteArray()) == given;
}

// "/Docs//Src/" gives "Docs" and "Src"; "\" and an empty path give no parts, which leaves the walk
// at the disk.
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

// The chain's holder is no entry itself, so the search starts at its Next; a null holder finds
// nothing.
TFileEntryRec* EntryNamed(DBNode* node, const QString& name) {
  TItemHeader* holder = EnsureFiles(node);
  for (TFileEntryRec* e = holder ? holder->Next : nullptr; e; e = e->Next)
    if (SameName(e->name(), name)) return e;
  return nullptr;
}

bool IsArchiveFolder(const DBNode* node) {
  const TFolderRec* f = AsFolder(node->Data);
  return f && ItemIs(f, ifArchive);
}

// Whether some member of the archive lies below `folder` ("Src\").
bool HasMembersBelow(DBNode* archive, const QByteArray& folder) {
  TItemHeader* holder = EnsureFiles(archive);
  for (TFileEntryRec* e = holder ? holder->Next : nullptr; e; e = e->Next)
    if (e->name().startsWith(folder)) return true;
  return false;
}
}  // namespace

DBNode* FindDisk(DBNode* catalog, const QString& name) {
  for (DBNode* d : catalog->children())
    if (AsDisk(d->Data) && SameName(d->Text, name)) return d;
  return nullptr;
}

TItemAddress ResolvePath(DBNode* disk, const QString& path) {
  const QStringList parts = PathParts(path);
  TItemAddress address{disk, nullptr, {}};
  for (int i = 0; i < parts.size(); ++i) {
    if (IsArchiveFolder(address.node)) {
      // Members keep their folders in their names: the rest is one member's name, or
      // a folder of member names.
      const QString rest = parts.mid(i).join('\\');
      // A member of exactly this name wins over a folder. For "\Docs\Backup.zip\Src" the walk is
      // at i = 2 with rest "Src"; without such a member, names starting with "Src\" are looked
      // for.
      if ((address.entry = EntryNamed(address.node, rest))) return address;
      const QByteArray folder = rest.toUtf8() + '\\';
      if (!HasMembersBelow(address.node, folder)) return {};
      address.memberFolder = folder;
      return address;
    }
    // A folder wins over a file of the same name, and a file is accepted only as the last part.
    if (DBNode* next = ChildFolder(address.node, parts[i])) {
      address.node = next;
      continue;
    }
    if (i == parts.size() - 1 && (address.entry = EntryNamed(address.node, parts[i])))
      return address;
    return {};
  }
  return address;
}

DBNode* FindFolder(DBNode* disk, const QString& path) {
  const TItemAddress a = ResolvePath(disk, path);
  // A member folder is only a prefix of names and has no node of its own, so it gives nullptr too.
  return a.entry || !a.memberFolder.isEmpty() ? nullptr : a.node;
}

QByteArray PathInDisk(TItemHeader* rec) {
  if (TFileEntryRec* e = AsFile(rec)) {
    QByteArray folder = ItemPath(rec, false, false);
    // A folder path of "\" already ends with the separator; adding another would give
    // "\\Readme.txt".
    if (!folder.endsWith('\\')) folder += '\\';
    return folder + e->name().toByteArray();
  }
  return ItemPath(rec, true, false);
}

}  // namespace catalogio
