#include "browse/DiskMove.h"

#include "catalogfile/CatalogReader.h"
#include "model/DiskNames.h"
#include "util/StreamErrors.h"

namespace browse {

namespace {

// Every level and chain below `node` in memory; raises when a chain cannot be read.
void LoadWhole(DBNode* node) {
  EnsureSubfolders(node, true, true);
  if (!EnsureFiles(node)) throw EReadError();
  for (DBNode* child : node->children()) LoadWhole(child);
}

// Builds the node's children again under `to`, handing the records over.
void Rehome(DBNode* from, DBNode* to, DBNode* diskNode) {
  for (TFileEntryRec* e = to->Data->Next; e; e = e->Next) e->Node = to;
  for (DBNode* child : from->children()) {
    auto* folder = AsFolder(child->Data);
    folder->DiskNode = diskNode;
    DBNode* moved = AddFolderNode(to, child->Text, folder);
    moved->HasChildren = child->HasChildren;
    Rehome(child, moved, diskNode);
  }
}

void Detach(DBNode* node) {
  node->Data = nullptr;
  for (DBNode* child : node->children()) Detach(child);
}

}  // namespace

DBNode* MoveDiskToCatalog(DBNode* diskNode, DBNode* targetCatalog) {
  LoadWhole(diskNode);
  TDiskRec* disk = AsDisk(diskNode->Data);
  MarkDiskModified(diskNode, true);  // the source catalog is saved without it

  DBNode* moved = AddDiskNode(targetCatalog, UniqueDiskName(diskNode->Text, targetCatalog), disk);
  moved->HasChildren = diskNode->HasChildren;
  Rehome(diskNode, moved, moved);
  // Its sections lie in the source's file: the target writes the disk in full.
  disk->FileOffset = -1;
  MarkDiskModified(moved, true);

  Detach(diskNode);
  DeleteItemNode(diskNode);
  return moved;
}

}  // namespace browse
