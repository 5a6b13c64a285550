#pragma once
// Operations on catalog records: creation with their initial values, paths, sizes,
// modification marks, and freeing. Records are created and freed only through these.
#include <QByteArray>
#include <functional>

#include "model/DBTree.h"
#include "model/ItemLists.h"
#include "model/Records.h"

// --- kind byte on records
inline uint8_t ItemKind(const TItemHeader* rec) { return ItemKind(rec->Kind); }
inline bool ItemIs(const TItemHeader* rec, uint8_t x) { return ItemIs(rec->Kind, x); }
inline void SetItemKind(TItemHeader* rec, uint8_t x, bool on) {
  rec->Kind = WithItemKind(rec->Kind, x, on);
}

// --- creation (initial values of records made by the program, not loaded)
TCatalogRec* NewCatalogRec();
TDiskRec* NewDiskRec(uint8_t mediaKind);
TFolderRec* NewFolderRec(DBNode* diskNode);
// A file entry allocated on its own; the name is cut to 255 bytes at a whole character.
TFileEntryRec* NewFileEntry(QByteArrayView name);

// Nodes for records, with the icons and bold state the tree shows.
DBNode* AddCatalogNode(DBTree& tree, const QByteArray& name, TCatalogRec* rec);
DBNode* AddDiskNode(DBNode* catalogNode, const QByteArray& name, TDiskRec* rec);
// A disk node as a root of a tree of its own, built apart and taken into the catalog's
// tree when complete (DBTree::TakeIn).
DBNode* AddDetachedDiskNode(DBTree& apart, const QByteArray& name, TDiskRec* rec);
DBNode* AddFolderNode(DBNode* parent, const QByteArray& name, TFolderRec* rec);
TTreeIcon DiskIcon(const TDiskRec* disk);

// Appends `entry` to the end of the chain of the disk or folder at `holder` and counts it
// (FileCount of a folder, RootFileCount of a disk). `tail` is the chain's last entry when
// the caller knows it (builders appending many entries); else the chain is walked.
// Returns the entry, the new tail.
TFileEntryRec* AppendFileEntry(DBNode* holder, TFileEntryRec* entry, TFileEntryRec* tail = nullptr);
// Whether a disk's or folder's file chain is in memory (true for other records).
bool ChainLoaded(TItemHeader* rec);
// Gives a disk or folder the block its chain was read into (ifFileBlock).
void SetHolderFileBlock(TItemHeader* holder, TFileBlock* block);
// Moves a chain of individually allocated entries into one block, as a chain read from
// the file lies: a scanned entry then costs what a loaded one does (56 bytes plus its
// name) instead of a heap allocation each. Only for chains nothing else points into yet.
void PackChain(TItemHeader* holder);
// Frees one entry of a chain that was already unlinked: entries inside the holder's
// block go with the block, others are freed on their own.
void FreeFileEntry(TItemHeader* holder, TFileEntryRec* entry);

// --- queries
ScaledBytes DiskSize(const TDiskRec* disk, int selector);
// The location of an item inside its disk: see the comment in Model.cpp.
QByteArray ItemPath(TItemHeader* rec, bool withOwnName, bool withRoot);
DBNode* ItemDiskNode(TItemHeader* rec);
// The disks of the items, each once, in the order met.
std::vector<DBNode*> ItemDiskNodes(const std::vector<TItemHeader*>& items);
TDiskRec* ItemDisk(TItemHeader* rec);
TCatalogRec* NodeCatalog(DBNode* node);
// The read problems of the catalog of `node` (or of every catalog of `tree`), taken: the
// caller tells the user.
util::TProblems TakeReadProblems(DBNode* node);
util::TProblems TakeReadProblems(DBTree& tree);
bool HasReadProblems(const DBTree& tree);
// Bytes of the disk's root files (no stored total exists for them).
ScaledBytes RootFilesTotal(TDiskRec* disk);

// --- marks
void MarkCatalogModified(DBNode* node, bool modified);
void MarkDiskModified(DBNode* node, bool modified);
// Called after a catalog's modified state changed (the desktop refreshes its commands).
void SetCatalogStateHook(std::function<void(DBNode* catalogNode)> hook);
// Keeps the chains of disks in memory for as long as it lives, while work on another
// thread reads them (a background job); made and ended on the thread that owns the tree.
class TChainHold {
 public:
  explicit TChainHold(std::vector<DBNode*> disks);
  ~TChainHold();
  TChainHold(const TChainHold&) = delete;
  TChainHold& operator=(const TChainHold&) = delete;

 private:
  std::vector<DBNode*> disks_;
};
// Tells whether a node's file chain is on view (the file list); such chains are not unloaded.
void SetNodeShownHook(std::function<bool(DBNode*)> hook);

// --- freeing
// Frees the chain of a disk or folder record (entries, their descriptions, its block);
// the record stays, its chain empty.
void FreeChain(TItemHeader* holder, bool keepListSlots);
// Frees the chain of the node's record and, with freeRecords, the record itself.
// Without freeRecords the chain is only unloaded (it can be read again from the file);
// that is refused while the chain is needed: an entry is in a list, the chain is on view,
// or the disk has unsaved changes.
void ReleaseItems(DBNode* node, bool freeRecords, bool keepListSlots);
// Removes a node with its subtree from the tree, freeing every record in it.
void DeleteItemNode(DBNode* node);

// The ".." entry of the file list: a folder record in no catalog, never saved or freed.
TFolderRec* UpItem();
