#include "cli/ItemAddress.h"

#include "catalogfile/CatalogReader.h"
#include "util/Text.h"

namespace cli {

namespace {

DBNode* ChildNamed(DBNode* node, const QByteArray& name) {
  EnsureSubfolders(node, false, false);
  for (DBNode* c : node->children())
    if (c->Text == name) return c;
  return nullptr;
}

TFileEntryRec* EntryNamed(DBNode* node, QByteArrayView name) {
  TItemHeader* holder = EnsureFiles(node);
  for (TFileEntryRec* e = holder ? holder->Next : nullptr; e; e = e->Next)
    if (e->name() == name) return e;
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

DBNode* FindDiskNamed(DBNode* catalog, const QString& name) {
  const QByteArray bytes = name.toUtf8();
  for (DBNode* d : catalog->children())
    if (d->Text == bytes || util::DisplayText(d->Text) == name) return d;
  return nullptr;
}

std::optional<TItemAddress> ResolveItemPath(DBNode* disk, const QByteArray& path) {
  TItemAddress address;
  address.node = disk;
  QList<QByteArray> parts = path.split('\\');
  parts.removeAll(QByteArray());
  for (qsizetype i = 0; i < parts.size(); ++i) {
    if (IsArchiveFolder(address.node)) {
      // The rest is a member's name, or a folder of member names.
      const QByteArray rest = parts.mid(i).join('\\');
      if ((address.file = EntryNamed(address.node, rest))) return address;
      if (!HasMembersBelow(address.node, rest + '\\')) return std::nullopt;
      address.memberFolder = rest + '\\';
      return address;
    }
    if (DBNode* child = ChildNamed(address.node, parts[i])) {
      address.node = child;
      continue;
    }
    if (i + 1 == parts.size() && (address.file = EntryNamed(address.node, parts[i])))
      return address;
    return std::nullopt;
  }
  return address;
}

}  // namespace cli
