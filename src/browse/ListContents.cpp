/*
 * Gathers the records listed for one tree node into a flat vector: optionally the way back up,
 * then the child nodes' records, then the node's loaded file entries. The up item is one shared
 * record, refilled for each folder listed with it.
 */
#include "browse/ListContents.h"

namespace browse {

void PrepareUpItem(DBNode* folderNode) {
  TFolderRec* up = UpItem();
  auto* folder = AsFolder(folderNode->Data);
  up->WriteTime = folder ? folder->WriteTime : 0;
  DBNode* parent = folderNode->parent();
  QByteArray text;
  if (parent && AsFolder(parent->Data))
    text = "Back to " + parent->Text + " (folder)";
  else if (DBNode* disk = folder ? folder->DiskNode : nullptr)
    text = "Back to root of " + disk->Text;
  SetFolderDescription(up, text);
}

std::vector<TItemHeader*> ListedRecords(DBNode* node, bool withUpItem) {
  std::vector<TItemHeader*> records;
  if (!node || !node->Data) return records;
  TItemHeader* holder = node->Data;
  auto* folder = AsFolder(holder);
  auto* disk = AsDisk(holder);
  // From here a null holder means no loaded file chain: both loops over entries are skipped, while
  // child nodes are still listed.
  if (!(folder ? folder->FilesInMemory : disk && disk->FilesInMemory)) holder = nullptr;
  int count = node->childCount();
  for (TFileEntryRec* e = holder ? holder->Next : nullptr; e; e = e->Next) ++count;
  records.reserve(count + 1);
  if (withUpItem && AsFolder(node->Data)) {
    PrepareUpItem(node);
    records.push_back(UpItem());
  }
  for (DBNode* child : node->children())
    if (child->Data) records.push_back(child->Data);
  for (TFileEntryRec* e = holder ? holder->Next : nullptr; e; e = e->Next) records.push_back(e);
  return records;
}

}  // namespace browse
