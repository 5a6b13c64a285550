/*
 * Builds catalog records and their tree nodes, answers questions about them, carries modification
 * marks up the tree and frees what was built. A record and its node point at each other, and a
 * file entry points at the node of the disk or folder whose chain holds it; path and disk lookups
 * follow these links. Chain entries start as single allocations and may later share one block, so
 * freeing has to tell the two apart. Unloading a chain keeps the record and is refused while the
 * entries are still needed; freeing a record first clears its list slots unless the caller keeps
 * them. The hooks and the held disks are shared state without a lock.
 */
#include "model/Model.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>

#include "util/DateTime.h"
#include "util/Text.h"

namespace {
std::function<void(DBNode*)> g_catalogStateHook;
std::function<bool(DBNode*)> g_nodeShownHook;
// A multiset because holds may overlap: a disk held twice stays held until both holds have ended.
std::multiset<const DBNode*> g_heldDisks;
}  // namespace

// ---------------------------------------------------------------- creation

TCatalogRec* NewCatalogRec() {
  auto* c = new TCatalogRec;
  c->Kind = ikCatalog;
  return c;
}

TDiskRec* NewDiskRec(uint8_t mediaKind) {
  auto* d = new TDiskRec;
  d->Kind = ikDisk | ifInSearch;
  d->MediaKind = mediaKind;
  d->CatalogedOn = util::NowAsDayCount();
  return d;
}

TFolderRec* NewFolderRec(DBNode* diskNode) {
  auto* f = new TFolderRec;
  f->Kind = ikFolder;
  f->DiskNode = diskNode;
  return f;
}

// The allocation ends right after the name, so Name must never be read or written past NameLength,
// and the entry is released with std::free, not delete.
TFileEntryRec* NewFileEntry(QByteArrayView name) {
  qsizetype len = util::Utf8CutLength(name.data(), name.size(), 255);
  void* mem = std::malloc(FileEntryBytes(len));
  if (!mem) throw std::bad_alloc();
  // This form of new initialises just the header fields, which have default values; the entry's
  // own fields hold garbage until they are set below.
  auto* e = new (mem) TFileEntryRec;
  e->Kind = ikFile;
  e->Attributes = 0;
  e->Category = 0;
  e->IconIndex = -1;
  e->CreationTime = e->WriteTime = e->AccessTime = 0;
  e->Size = 0;
  e->Description = nullptr;
  e->NameLength = static_cast<uint8_t>(len);
  std::memcpy(e->Name, name.data(), len);
  return e;
}

TTreeIcon DiskIcon(const TDiskRec* disk) {
  if (disk->Kind & ifVirtualRoot) return iiVirtualRoot;
  // The 16 media kinds 0 to 15 have icons in a row from iiDriveBase; higher values, such as a
  // record's initial 255, get the unknown drive.
  return disk->MediaKind <= 15 ? static_cast<TTreeIcon>(iiDriveBase + disk->MediaKind)
                               : iiDriveUnknown;
}

DBNode* AddCatalogNode(DBTree& tree, const QByteArray& name, TCatalogRec* rec) {
  DBNode* n = tree.AddChild(nullptr, name, rec);
  rec->Node = n;
  n->Bold = true;
  n->ImageIndex = n->SelectedIndex = iiCatalog;
  return n;
}

namespace {
DBNode* AddDiskNodeIn(DBTree& tree, DBNode* catalogNode, const QByteArray& name, TDiskRec* rec) {
  DBNode* n = tree.AddChild(catalogNode, name, rec);
  rec->Node = n;
  // The icon is worked out from the record as it is now, so the virtual root flag and media kind
  // have to be set before the node is added.
  n->ImageIndex = n->SelectedIndex = DiskIcon(rec);
  return n;
}
}  // namespace

DBNode* AddDiskNode(DBNode* catalogNode, const QByteArray& name, TDiskRec* rec) {
  return AddDiskNodeIn(*catalogNode->tree(), catalogNode, name, rec);
}

DBNode* AddDetachedDiskNode(DBTree& apart, const QByteArray& name, TDiskRec* rec) {
  return AddDiskNodeIn(apart, nullptr, name, rec);
}

DBNode* AddFolderNode(DBNode* parent, const QByteArray& name, TFolderRec* rec) {
  DBNode* n = parent->tree()->AddChild(parent, name, rec);
  rec->Node = n;
  bool archive = rec->Kind & ifArchive;
  n->ImageIndex = archive ? iiArchiveClosed : iiFolderClosed;
  n->SelectedIndex = archive ? iiArchiveOpen : iiFolderOpen;
  return n;
}

TFileEntryRec* AppendFileEntry(DBNode* holder, TFileEntryRec* entry, TFileEntryRec* tail) {
  TItemHeader* h = holder->Data;
  entry->Node = holder;
  entry->Next = nullptr;
  if (auto* f = AsFolder(h)) {
    // Entries of an archive shown as a folder carry the archive flag themselves, so a member can
    // be recognised without looking at its holder.
    if (f->Kind & ifArchive) entry->Kind |= ifArchive;
    ++f->FileCount;
  } else if (auto* d = AsDisk(h)) {
    ++d->RootFileCount;
  }
  // Without a tail each append walks the whole chain, so adding n entries this way takes time that
  // grows with n squared.
  if (!tail) {
    tail = h->Next;
    while (tail && tail->Next) tail = tail->Next;
  }
  if (tail)
    tail->Next = entry;
  else
    h->Next = entry;
  return entry;
}

bool ChainLoaded(TItemHeader* rec) {
  if (auto* f = AsFolder(rec)) return f->FilesInMemory;
  if (auto* d = AsDisk(rec)) return d->FilesInMemory;
  return true;
}

void SetHolderFileBlock(TItemHeader* holder, TFileBlock* block) {
  if (auto* f = AsFolder(holder))
    f->FileBlock = block;
  else if (auto* d = AsDisk(holder))
    d->FileBlock = block;
  SetItemKind(holder, ifFileBlock, block != nullptr);
}

void PackChain(TItemHeader* holder) {
  // An empty chain needs no block, and a holder that already has one is left alone, even if single
  // entries were appended since.
  if (!holder->Next || HolderFileBlock(holder)) return;
  size_t bytes = 0;
  for (TFileEntryRec* e = holder->Next; e; e = e->Next) bytes += FileEntryBytes(e->NameLength);
  TFileBlock* block = TFileBlock::Alloc(bytes);
  if (!block) return;  // the separate entries stay: correct, only larger
  char* at = block->data();
  TFileEntryRec* tail = nullptr;
  for (TFileEntryRec* e = holder->Next; e;) {
    TFileEntryRec* next = e->Next;
    const size_t n = FileEntryBytes(e->NameLength);
    // The byte copy takes over the Description pointer, so the old entry is freed below without
    // freeing its text. Pointers to the old entry become invalid.
    std::memcpy(at, static_cast<void*>(e), n);
    auto* moved = reinterpret_cast<TFileEntryRec*>(at);
    // Ends the new chain here; the next round links the following copy through tail.
    moved->Next = nullptr;
    if (tail)
      tail->Next = moved;
    else
      holder->Next = moved;
    tail = moved;
    std::free(e);
    at += n;
    e = next;
  }
  SetHolderFileBlock(holder, block);
}

// The description is a heap string of its own even for an entry inside a block, so it is freed in
// both cases.
void FreeFileEntry(TItemHeader* holder, TFileEntryRec* entry) {
  FreePText(entry->Description);
  entry->Description = nullptr;
  TFileBlock* block = HolderFileBlock(holder);
  if (!block || !block->holds(entry)) std::free(entry);
}

// ---------------------------------------------------------------- queries

ScaledBytes DiskSize(const TDiskRec* disk, int selector) {
  // 64-bit so that damaged counts cannot overflow; equal to the 32-bit result otherwise.
  const int64_t total = disk->TotalClusters, free = disk->FreeClusters, other = disk->OtherClusters;
  const bool virt = disk->Kind & ifVirtualRoot;
  int64_t clusters;
  switch (selector) {
    case dsTotal:
      // With 1000 clusters in total, 300 free and 100 other, a virtual root reports 600 as total
      // and as used and 0 as free; a plain disk reports 1000, 600 and 300.
      clusters = virt ? total - free - other : total;
      break;
    case dsFree:
      clusters = virt ? 0 : free;
      break;
    case dsUsed:
      clusters = total - free - other;
      break;
    case dsOther:
      clusters = other;
      break;
    case dsVolumeFree:
      clusters = free;
      break;
    default:
      return 0;
  }
  // The factor 10000 gives the four implied decimals: 1000 clusters of 8 sectors of 512 bytes are
  // 4,096,000 bytes, returned as 40,960,000,000. The product is formed in floating point, so the
  // multiplication itself cannot overflow an integer.
  long double v = static_cast<long double>(clusters) * 10000.0L * disk->SectorsPerCluster *
                  disk->BytesPerSector;
  return static_cast<ScaledBytes>(std::llroundl(v));
}

DBNode* ItemDiskNode(TItemHeader* rec) {
  if (auto* e = AsFile(rec)) {
    TItemHeader* holder = e->Node ? e->Node->Data : nullptr;
    if (auto* f = AsFolder(holder)) return f->DiskNode;
    // An entry that is not in a folder hangs on the disk's root chain, so its holder node is the
    // disk node itself.
    return e->Node;
  }
  if (auto* f = AsFolder(rec)) return f->DiskNode;
  if (AsDisk(rec)) return rec->Node;
  return nullptr;
}

std::vector<DBNode*> ItemDiskNodes(const std::vector<TItemHeader*>& items) {
  std::vector<DBNode*> disks;
  for (TItemHeader* rec : items)
    if (DBNode* disk = ItemDiskNode(rec);
        disk && std::find(disks.begin(), disks.end(), disk) == disks.end())
      disks.push_back(disk);
  return disks;
}

TDiskRec* ItemDisk(TItemHeader* rec) {
  DBNode* n = ItemDiskNode(rec);
  return n ? AsDisk(n->Data) : nullptr;
}

TCatalogRec* NodeCatalog(DBNode* node) {
  return node ? AsCatalog(node->rootNode()->Data) : nullptr;
}

util::TProblems TakeReadProblems(DBNode* node) {
  TCatalogRec* cat = NodeCatalog(node);
  // The exchange leaves the catalog's list empty, so each problem is handed out once.
  return cat ? std::exchange(cat->ReadProblems, {}) : util::TProblems();
}

util::TProblems TakeReadProblems(DBTree& tree) {
  util::TProblems all;
  for (DBNode* cat : tree.roots()) all += TakeReadProblems(cat);
  return all;
}

bool HasReadProblems(const DBTree& tree) {
  for (DBNode* node : tree.roots())
    if (const TCatalogRec* cat = AsCatalog(node->Data); cat && !cat->ReadProblems.isEmpty())
      return true;
  return false;
}

// A file entry yields the path of the folder that holds it; a folder its own path (or,
// without its own name, its parent's); a disk a single backslash. With withRoot a virtual
// root disk's RootPath comes first. A trailing backslash is removed unless it is all.
QByteArray ItemPath(TItemHeader* rec, bool withOwnName, bool withRoot) {
  if (AsFile(rec)) withOwnName = true;
  DBNode* n = rec->Node;
  QByteArray path;
  DBNode* diskNode = n;
  if (auto* f = n ? AsFolder(n->Data) : nullptr) {
    // A background job may ask at the same moment as the window: the first path made stays.
    std::atomic_ref<char*> cache(f->PathCache);
    if (const char* cached = cache.load(std::memory_order_acquire)) {
      path = QByteArray(cached);
    } else {
      // Built from the innermost folder outwards: for b inside a the path is first \b, then \a\b.
      // The walk ends at the first node that is not a folder.
      for (DBNode* p = n; p && AsFolder(p->Data); p = p->parent())
        path.prepend(p->Text).prepend('\\');
      char* made = NewPText(path);
      char* none = nullptr;
      // If another thread stored its path first, this copy is freed and the stored one stays, so a
      // pointer already read from the cache remains valid.
      if (!cache.compare_exchange_strong(none, made, std::memory_order_acq_rel)) FreePText(made);
    }
    // Cuts only the name and leaves the backslash before it: \a\b becomes \a\, which the end of
    // the method trims to \a.
    if (!withOwnName) path.chop(n->Text.size());
    diskNode = f->DiskNode;
  } else {
    path = "\\";
  }
  TDiskRec* disk = diskNode ? AsDisk(diskNode->Data) : nullptr;
  if (withRoot && disk && (disk->Kind & ifVirtualRoot)) path = disk->RootPath + path.mid(1);
  if (path.size() > 1 && path.endsWith('\\')) path.chop(1);
  return path;
}

ScaledBytes RootFilesTotal(TDiskRec* disk) {
  ScaledBytes sum = 0;
  for (TFileEntryRec* e = disk->Next; e; e = e->Next) sum += e->Size * 10000;
  return sum;
}

// ---------------------------------------------------------------- marks

void SetCatalogStateHook(std::function<void(DBNode*)> hook) {
  g_catalogStateHook = std::move(hook);
}
void SetNodeShownHook(std::function<bool(DBNode*)> hook) { g_nodeShownHook = std::move(hook); }

TChainHold::TChainHold(std::vector<DBNode*> disks) : disks_(std::move(disks)) {
  g_heldDisks.insert(disks_.begin(), disks_.end());
}

TChainHold::~TChainHold() {
  // Erasing through an iterator removes a single entry; erasing by value would also end other
  // holds on the same disk.
  for (const DBNode* disk : disks_) g_heldDisks.erase(g_heldDisks.find(disk));
}

void MarkCatalogModified(DBNode* node, bool modified) {
  if (!node) return;
  DBNode* root = node->rootNode();
  if (auto* c = AsCatalog(root->Data)) c->Modified = modified;
  // Runs even when the mark already had this value.
  if (g_catalogStateHook) g_catalogStateHook(root);
}

void MarkDiskModified(DBNode* node, bool modified) {
  DBNode* n = node;
  while (n && !AsDisk(n->Data)) n = n->parent();
  if (!n) return;
  AsDisk(n->Data)->Modified = modified;
  // The catalog gets the same value as the disk. A disk in a tree of its own has no parent, and
  // the call then does nothing.
  MarkCatalogModified(n->parent(), modified);
}

// ---------------------------------------------------------------- freeing

namespace {

// A chain may be unloaded only when the file still holds exactly what memory holds and
// nobody borrows its entries.
bool ChainNeeded(DBNode* node, TItemHeader* holder) {
  // Without the flag the chain is empty or made of single entries, and is not unloaded.
  if (!(holder->Kind & ifFileBlock)) return true;
  TDiskRec* disk = ItemDisk(holder);
  TCatalogRec* cat = NodeCatalog(node);
  // Reading the chain again takes an unmodified disk with a place in the file and a catalog whose
  // stream is open.
  if (!disk || disk->Modified || disk->FileOffset < 1 || !cat || !cat->Stream) return true;
  if (g_nodeShownHook && g_nodeShownHook(node)) return true;
  // Holds are kept by disk, so one hold covers the root chain and the chains of all folders on
  // that disk.
  if (g_heldDisks.count(ItemDiskNode(holder))) return true;
  for (TFileEntryRec* e = holder->Next; e; e = e->Next)
    if (e->ListSlot[0] >= 0 || e->ListSlot[1] >= 0 || e->ListSlot[2] >= 0) return true;
  return false;
}

// Each record is deleted through its own type because the common header has no virtual destructor.
// File entries are not handled here; they go with their chain.
void FreeRecord(TItemHeader* rec) {
  if (auto* f = AsFolder(rec)) {
    FreePText(f->PathCache);
    FreePText(f->Description);
    delete f;
  } else if (auto* d = AsDisk(rec)) {
    delete d;
  } else if (auto* c = AsCatalog(rec)) {
    delete c;  // closes the catalog file
  }
}

}  // namespace

void FreeChain(TItemHeader* holder, bool keepListSlots) {
  for (TFileEntryRec* e = holder->Next; e;) {
    TFileEntryRec* next = e->Next;
    if (!keepListSlots) ReleaseListSlots(e);
    FreeFileEntry(holder, e);
    e = next;
  }
  holder->Next = nullptr;
  // The block goes last: the loop above reads the entries inside it and needs its bounds to tell
  // which were allocated singly.
  TFileBlock::Free(HolderFileBlock(holder));
  SetHolderFileBlock(holder, nullptr);
}

void ReleaseItems(DBNode* node, bool freeRecords, bool keepListSlots) {
  TItemHeader* rec = node->Data;
  if (!rec) return;
  const bool holder = AsFolder(rec) || AsDisk(rec);
  if (holder && !freeRecords && ChainNeeded(node, rec)) return;
  if (holder) {
    // Records that the chain is no longer in memory, so that ChainLoaded tells an unloaded chain
    // from an empty one.
    if (auto* f = AsFolder(rec)) f->FilesInMemory = false;
    if (auto* d = AsDisk(rec)) d->FilesInMemory = false;
    FreeChain(rec, keepListSlots);
  }
  // Must come before the record is freed, because the lists hold plain pointers to it.
  if (!keepListSlots) ReleaseListSlots(rec);
  if (freeRecords) {
    node->Data = nullptr;
    FreeRecord(rec);
  }
}

void DeleteItemNode(DBNode* node) {
  node->tree()->Delete(node);
  // Done once after the whole subtree is gone, so the lists are renumbered a single time rather
  // than per freed record.
  CompactItemLists();
}

// Each call returns the same record, built on first use. Its node belongs to no tree and its
// DiskNode stays null, so ItemDisk returns nullptr for it.
TFolderRec* UpItem() {
  static DBNode node;
  static TFolderRec* up = [] {
    auto* f = new TFolderRec;
    f->Kind = ikFolder;
    f->Attributes = 16;
    f->Node = &node;
    node.Text = "..";
    node.Data = f;
    return f;
  }();
  return up;
}
