#include "adddisk/LostDescriptions.h"

#include <QHash>

#include "catalogfile/CatalogReader.h"

namespace adddisk {

namespace {

bool Described(TItemHeader* rec) {
  const TFolderRec* folder = AsFolder(rec);
  return folder && folder->Description;
}

// The file entries of two images of one directory, paired by name.
int LostInFiles(DBNode* oldNode, DBNode* newNode) {
  // Only a chain that holds a description needs reading; the root's flag may be missing in
  // catalogs of older programs, and it is one chain.
  if (AsFolder(oldNode->Data) && !ItemIs(oldNode->Data, ifDescribedFiles)) return 0;
  TItemHeader* oldHolder = EnsureFiles(oldNode);
  TItemHeader* newHolder = EnsureFiles(newNode);
  if (!oldHolder || !newHolder) return 0;
  QHash<QByteArrayView, const TFileEntryRec*> fresh;
  for (const TFileEntryRec* e = newHolder->Next; e; e = e->Next) fresh.insert(e->name(), e);
  int lost = 0;
  for (const TFileEntryRec* e = oldHolder->Next; e; e = e->Next) {
    if (!e->Description) continue;
    const auto it = fresh.constFind(e->name());
    if (it != fresh.cend() && !it.value()->Description) ++lost;
  }
  return lost;
}

int LostBelow(DBNode* oldNode, DBNode* newNode) {
  int lost = LostInFiles(oldNode, newNode);
  QHash<QByteArrayView, DBNode*> fresh;
  for (DBNode* c : newNode->children()) fresh.insert(c->Text, c);
  EnsureSubfolders(oldNode, false, false);
  for (DBNode* old : oldNode->children()) {
    const auto it = fresh.constFind(old->Text);
    if (it == fresh.cend() || !AsFolder(old->Data) || !AsFolder(it.value()->Data)) continue;
    if (Described(old->Data) && !Described(it.value()->Data)) ++lost;
    // An archive's members come and go with it.
    if (!ItemIs(old->Data, ifArchive) && !ItemIs(it.value()->Data, ifArchive))
      lost += LostBelow(old, it.value());
  }
  return lost;
}

}  // namespace

int LostDescriptions(DBNode* oldDisk, DBNode* newDisk) {
  if (!oldDisk || !newDisk) return 0;
  return LostBelow(oldDisk, newDisk);
}

}  // namespace adddisk
