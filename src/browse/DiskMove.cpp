#include "browse/DiskMove.h"

#include <new>

#include "catalogfile/CatalogReader.h"
#include "model/DiskNames.h"
#include "util/StreamErrors.h"
#include "util/Text.h"

namespace browse {

namespace {

// The number of entries the catalog says the chain holds.
int32_t ChainCount(TItemHeader* rec) {
  if (auto* f = AsFolder(rec)) return f->FileCount;
  return AsDisk(rec)->RootFileCount;
}

int32_t ChainLength(TItemHeader* rec) {
  int32_t n = 0;
  for (TFileEntryRec* e = rec->Next; e; e = e->Next) ++n;
  return n;
}

// Every level and chain below `node` in memory. The reader keeps what it could read of a
// damaged chain; a transfer must not carry such a part over and then delete the source,
// so a chain that comes in short stops it.
void LoadWhole(DBNode* node, DBNode* diskNode) {
  EnsureSubfolders(node, false, false);
  TItemHeader* rec = node->Data;
  if (!ChainLoaded(rec)) {
    const int32_t expected = ChainCount(rec);
    if (!EnsureFiles(node) || ChainLength(rec) != expected)
      throw EStreamError(QString("The disk \"%1\" could not be read completely from its catalog "
                                 "file; it was left where it is.")
                             .arg(util::DisplayText(diskNode->Text)));
  }
  for (DBNode* child : node->children()) LoadWhole(child, diskNode);
}

void ClearHeader(TItemHeader* rec) {
  rec->Next = nullptr;
  rec->Node = nullptr;
  rec->ListSlot[0] = rec->ListSlot[1] = rec->ListSlot[2] = -1;
  rec->Kind &= ~ifFileBlock;
}

TDiskRec* CopyDiskRec(const TDiskRec* from) {
  auto* d = new TDiskRec(*from);
  ClearHeader(d);
  d->FileBlock = nullptr;
  d->FilesInMemory = true;
  d->Modified = true;
  d->FileOffset = -1;
  d->BlockSize = -1;
  d->FoldersOffset = -1;
  d->RootFilesOffset = -1;
  d->RootFilesSize = -1;
  d->RootFileCount = 0;  // counted again as the chain is copied
  d->RootDescBytes = 0;
  return d;
}

TFolderRec* CopyFolderRec(const TFolderRec* from, DBNode* diskNode) {
  auto* f = new TFolderRec(*from);
  ClearHeader(f);
  f->PathCache = nullptr;
  f->Description = nullptr;
  f->FileBlock = nullptr;
  f->DiskNode = diskNode;
  f->FilesInMemory = true;
  f->SubfoldersOffset = 0;
  f->FilesOffset = -1;
  f->FilesSize = -1;
  f->FileCount = 0;  // counted again as the chain is copied
  f->DescBytes = 0;
  try {
    f->Description = NewPText(PText(from->Description));
    f->PathCache = NewPText(PText(from->PathCache));
  } catch (...) {
    FreePText(f->Description);
    delete f;
    throw;
  }
  return f;
}

void CopyChain(TItemHeader* from, DBNode* to) {
  TFileEntryRec* tail = nullptr;
  for (TFileEntryRec* e = from->Next; e; e = e->Next) {
    TFileEntryRec* c = NewFileEntry(e->name());
    c->Kind = e->Kind;
    c->Attributes = e->Attributes;
    c->Category = e->Category;
    c->IconIndex = e->IconIndex;
    c->CreationTime = e->CreationTime;
    c->WriteTime = e->WriteTime;
    c->AccessTime = e->AccessTime;
    c->Size = e->Size;
    tail = AppendFileEntry(to, c, tail);
    c->Description = NewPText(PText(e->Description));
  }
  // One block, as a chain read from a file lies: the copy costs what the source does.
  PackChain(to->Data);
}

void CopyLooks(const DBNode* from, DBNode* to) {
  to->ImageIndex = from->ImageIndex;
  to->SelectedIndex = from->SelectedIndex;
  to->Bold = from->Bold;
  to->HasChildren = from->HasChildren;
}

void CopyBelow(DBNode* from, DBNode* to, DBNode* diskNode) {
  CopyChain(from->Data, to);
  for (DBNode* child : from->children()) {
    DBNode* made = AddFolderNode(to, child->Text, CopyFolderRec(AsFolder(child->Data), diskNode));
    CopyLooks(child, made);
    CopyBelow(child, made, diskNode);
  }
}

// The copy has the source's shape exactly, so the two trees are walked side by side.
void HandOverSlots(DBNode* from, DBNode* to) {
  HandOverListSlots(from->Data, to->Data);
  TFileEntryRec* c = to->Data->Next;
  for (TFileEntryRec* e = from->Data->Next; e && c; e = e->Next, c = c->Next)
    HandOverListSlots(e, c);
  for (int i = 0; i < from->childCount(); ++i) HandOverSlots(from->child(i), to->child(i));
}

DBNode* Transfer(DBNode* diskNode, DBNode* targetCatalog, TDiskTransfer how) {
  LoadWhole(diskNode, diskNode);
  DBNode* added = AddDiskNode(targetCatalog,
                              UniqueDiskName(DiskBaseName(diskNode->Text), targetCatalog),
                              CopyDiskRec(AsDisk(diskNode->Data)));
  try {
    CopyLooks(diskNode, added);
    CopyBelow(diskNode, added, added);
  } catch (...) {
    DeleteItemNode(added);
    throw;
  }
  if (how == TDiskTransfer::Move) {
    // Nothing can fail from here on: the copy is complete before the source goes.
    HandOverSlots(diskNode, added);
    MarkDiskModified(diskNode, true);  // the source catalog is saved without it
    DeleteItemNode(diskNode);
  }
  MarkDiskModified(added, true);
  return added;
}

}  // namespace

DBNode* TransferDisk(DBNode* diskNode, DBNode* targetCatalog, TDiskTransfer how) {
  const QByteArray name = diskNode->Text;
  try {
    return Transfer(diskNode, targetCatalog, how);
  } catch (const std::bad_alloc&) {
    throw EStreamError(QString("Not enough memory to %1 the disk \"%2\"; it was left where it is.")
                           .arg(how == TDiskTransfer::Move ? "move" : "copy",
                                util::DisplayText(name)));
  }
}

}  // namespace browse
