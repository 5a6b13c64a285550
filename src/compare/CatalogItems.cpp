#include "compare/CatalogItems.h"

#include <algorithm>

#include "catalogfile/CatalogReader.h"
#include "compare/NewFiles.h"

namespace compare {

bool TCatalogItems::Collect(DBNode* node, const std::function<bool(int64_t)>& step) {
  return Walk(node, QString(), step);
}

bool TCatalogItems::Walk(DBNode* node, const QString& foldedPath,
                         const std::function<bool(int64_t)>& step) {
  // Folders whose names differ only in case are one folder to the compare.
  const int id = folderIds_.value(foldedPath, static_cast<int>(folderIds_.size()));
  folderIds_.insert(foldedPath, id);
  EnsureFiles(node);
  int64_t count = 0;
  for (TFileEntryRec* e = node->Data->Next; e; e = e->Next) {
    if (ItemIs(e, ifArchive)) continue;
    items.push_back({e, FoldedName(e->name()), id});
    ++count;
  }
  EnsureSubfolders(node, false, false);
  std::vector<DBNode*> folders;
  for (DBNode* child : node->children()) {
    TFolderRec* f = AsFolder(child->Data);
    if (!f) continue;
    if (ItemIs(f, ifArchive)) {
      items.push_back({f, FoldedName(child->Text), id});
      count += 1 + f->FileCount;
    } else {
      folders.push_back(child);
    }
  }
  if (step && !step(count)) return false;
  for (DBNode* child : folders)
    if (!Walk(child, foldedPath + '\\' + FoldedName(child->Text), step)) return false;
  return true;
}

int64_t CatalogSize(TItemHeader* rec) {
  if (TFileEntryRec* e = AsFile(rec)) return e->Size;
  if (TFolderRec* f = AsFolder(rec)) return f->TotalSize / 10000;
  return 0;
}

DosDateTime CatalogWriteTime(TItemHeader* rec) {
  if (TFileEntryRec* e = AsFile(rec)) return e->WriteTime;
  if (TFolderRec* f = AsFolder(rec)) return f->WriteTime;
  return 0;
}

uint8_t CatalogAttributes(TItemHeader* rec) {
  if (TFileEntryRec* e = AsFile(rec)) return e->Attributes;
  if (TFolderRec* f = AsFolder(rec)) return f->Attributes;
  return 0;
}

QByteArray PathInDisk(TItemHeader* rec) {
  if (TFileEntryRec* e = AsFile(rec)) {
    QByteArray folder = ItemPath(rec, false, false);
    if (!folder.endsWith('\\')) folder += '\\';
    return folder + e->name().toByteArray();
  }
  return ItemPath(rec, true, false);
}

bool ItemBefore(const TCatalogItem& a, const TCatalogItem& b) {
  if (a.key != b.key) return a.key < b.key;
  return std::less<const TItemHeader*>()(a.rec, b.rec);
}

void SortItems(std::vector<const TCatalogItem*>& items) {
  std::sort(items.begin(), items.end(),
            [](const TCatalogItem* a, const TCatalogItem* b) { return ItemBefore(*a, *b); });
}

}  // namespace compare
