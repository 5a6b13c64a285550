#include "catalogfile/CatalogReader.h"

#include <QFileInfo>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>

#include "catalogfile/CatalogErrors.h"
#include "catalogfile/CatalogFormat.h"
#include "util/SharedFile.h"
#include "util/Text.h"

using namespace catalogformat;

namespace {

// The disk record and the catalog whose file holds the data of a disk or folder node.
struct NodeSource {
  TDiskRec* disk = nullptr;
  TReadAheadStream* stream = nullptr;
};

NodeSource SourceOf(DBNode* node) {
  NodeSource src;
  TItemHeader* rec = node->Data;
  if (auto* f = AsFolder(rec))
    src.disk = f->DiskNode ? AsDisk(f->DiskNode->Data) : nullptr;
  else
    src.disk = AsDisk(rec);
  TCatalogRec* cat = NodeCatalog(node);
  if (src.disk && cat) src.stream = cat->Stream.get();
  return src;
}

// Depth of a node's children in the folder section: 1 below a disk.
int ChildLevel(DBNode* node) {
  int level = 1;
  for (DBNode* n = node; n && AsFolder(n->Data); n = n->parent()) ++level;
  return level;
}

bool IsWideVersion(const TCatalogRec* cat) { return cat->Version == kVersionWide; }

// The record is the caller's only once all of it was read: a record cut short by the
// file's end is freed here.
TFolderRec* ReadFolderFields(TReadAheadStream& s, uint8_t kind, DBNode* diskNode) {
  std::unique_ptr<TFolderRec> f(NewFolderRec(diskNode));
  f->Kind = kind & ~ifFileBlock;
  f->FilesOffset = ReadI32(s);
  f->FilesSize = ReadI32(s);
  f->FileCount = ReadI32(s);
  f->DescBytes = ReadI32(s);
  f->TotalSize = Read<int64_t>(s);
  f->Attributes = ReadU8(s);
  f->CreationTime = ReadU32(s);
  f->WriteTime = ReadU32(s);
  f->AccessTime = ReadU32(s);
  f->Reserved = ReadU8(s);
  f->Category = ReadU8(s);
  f->FilesInMemory = f->FilesOffset < 0;
  return f.release();
}

std::atomic<bool> g_damagedChainsFail{false};

QString DamagedChainText(DBNode* node) {
  return "The files of the folder \"" + util::DisplayText(ItemPath(node->Data, true, false)) +
         "\" could not be read: the catalog file may be damaged.";
}

// A damaged chain kept up to the damage: a read problem of the catalog.
void NoteDamagedChain(DBNode* node) {
  QString path = util::DisplayText(ItemPath(node->Data, true, false));
  if (g_damagedChainsFail) throw EStreamError(DamagedChainText(node));
  if (TCatalogRec* cat = NodeCatalog(node))
    cat->ReadProblems.push_back(
        {QStringLiteral("Error Loading Catalog"),
         "Program detected an error while trying to load files in folder \"" + path +
             "\". Catalog file may be damaged.\r\nProgram will try to recover by skipping "
             "the rest of files in this folder."});
}

// Where a holder's files section lies, relative to its disk block.
struct Section {
  int64_t offset, size, count, descBytes;
};

Section SectionOf(TItemHeader* rec) {
  if (auto* f = AsFolder(rec)) return {f->FilesOffset, f->FilesSize, f->FileCount, f->DescBytes};
  auto* d = AsDisk(rec);
  return {d->RootFilesOffset, d->RootFilesSize, d->RootFileCount, d->RootDescBytes};
}

// A section must lie between the disk record and the folder section, and its counts must
// be possible for its size; else it is damaged.
void CheckSection(const Section& sec, const TDiskRec* disk) {
  const int group = EntryGroup(disk->Wide);
  if (sec.offset < 1 || sec.size < 0 || sec.offset + sec.size > disk->FoldersOffset ||
      sec.descBytes < 0 || sec.descBytes > sec.size || sec.count < 0 ||
      sec.count * (1 + group + 2) > sec.size)
    ThrowStructureError();
}

void SetFilesLoaded(TItemHeader* rec) {
  if (auto* f = AsFolder(rec)) f->FilesInMemory = true;
  if (auto* d = AsDisk(rec)) d->FilesInMemory = true;
}

uint8_t EntryKind(TItemHeader* holder) {
  return ikFile | ((AsFolder(holder) && (holder->Kind & ifArchive)) ? ifArchive : 0);
}

// Builds the chain of one section from its bytes into a single block linked to the
// holder. Bytes that end before the section does yield the entries before the cut.
void BuildChain(DBNode* node, const NodeSource& src, const Section& sec, TSectionBytes in,
                const char* sectionEnd) {
  TItemHeader* rec = node->Data;
  const int group = EntryGroup(src.disk->Wide);
  // Names and fixed fields take size - descBytes bytes in the file; in memory each entry
  // has 56 - (1 + group) bytes more than in the file.
  const size_t bytes = static_cast<size_t>(sec.size - sec.descBytes) +
                       static_cast<size_t>(sec.count) * (FileEntryBytes(0) - 1 - group);
  TFileBlock* block = TFileBlock::Alloc(bytes);
  if (!block) throw std::bad_alloc();
  SetHolderFileBlock(rec, block);
  const uint8_t entryKind = EntryKind(rec);
  size_t used = 0;
  TFileEntryRec* tail = nullptr;
  while (in.p < sectionEnd) {
    const TRawEntry raw = TakeEntry(in, src.disk->Wide);
    if (used + FileEntryBytes(raw.name.size()) > block->Bytes) ThrowStructureError();
    auto* e = new (block->data() + used) TFileEntryRec;
    e->Kind = entryKind;
    e->Node = node;
    e->IconIndex = -1;
    e->Description = nullptr;
    e->NameLength = static_cast<uint8_t>(raw.name.size());
    std::memcpy(e->Name, raw.name.data(), raw.name.size());
    e->Attributes = raw.attributes;
    e->CreationTime = raw.creationTime;
    e->WriteTime = raw.writeTime;
    e->AccessTime = raw.accessTime;
    e->Size = raw.size;
    e->Category = raw.category;
    if (!raw.description.isEmpty()) {
      e->Description = NewPText(raw.description);
      rec->Kind |= ifDescribedFiles;
    }
    if (tail)
      tail->Next = e;
    else
      rec->Next = e;
    tail = e;
    used += FileEntryBytes(raw.name.size());
  }
}

// Reads the entries of one section into a single block and links them to the holder.
// The section is read with one call (unless `given` holds it) and taken apart in memory:
// field by field through the stream cost more than matching the names.
void ReadChain(DBNode* node, const NodeSource& src, QByteArrayView given) {
  const Section sec = SectionOf(node->Data);
  CheckSection(sec, src.disk);
  if (given.size() == sec.size) {
    BuildChain(node, src, sec, {given.data(), given.data() + given.size()},
               given.data() + given.size());
    return;
  }
  const auto bytesRead = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(sec.size));
  TReadAheadStream& s = *src.stream;
  s.seek(src.disk->FileOffset + sec.offset);
  const TSectionBytes in{bytesRead.get(), bytesRead.get() + s.read(bytesRead.get(), sec.size)};
  BuildChain(node, src, sec, in, bytesRead.get() + sec.size);
}

}  // namespace

TChainSection ChainSection(DBNode* node) {
  TItemHeader* rec = node->Data;
  if (ChainLoaded(rec)) return {};
  const NodeSource src = SourceOf(node);
  if (!src.stream) return {};
  const Section sec = SectionOf(rec);
  try {
    CheckSection(sec, src.disk);
  } catch (const EStreamError&) {
    return {};
  }
  TChainSection chain;
  chain.file = src.stream->shared();
  chain.offset = src.disk->FileOffset + sec.offset;
  chain.size = sec.size;
  chain.wide = src.disk->Wide;
  chain.entryKind = EntryKind(rec);
  return chain;
}

TItemHeader* EnsureFiles(DBNode* node, QByteArrayView section, bool* damaged) {
  TItemHeader* rec = node->Data;
  if (ChainLoaded(rec)) return rec;
  NodeSource src = SourceOf(node);
  if (!src.stream) return nullptr;
  try {
    ReadChain(node, src, section);
    SetFilesLoaded(rec);
  } catch (const EOSReadError&) {
    // The medium failed, not the file's structure: keep the chain unloaded so that a
    // later save still copies the whole section.
    FreeChain(rec, true);
    throw;
  } catch (const EStreamError&) {
    if (damaged) *damaged = true;
    // Failing, it stays unloaded as after a read error of the medium.
    if (g_damagedChainsFail)
      FreeChain(rec, true);
    else
      SetFilesLoaded(rec);
    NoteDamagedChain(node);
  }
  return rec;
}

TItemHeader* EnsureWholeFiles(DBNode* node) {
  bool damaged = false;
  TItemHeader* rec = EnsureFiles(node, {}, &damaged);
  if (!damaged) return rec;
  // Told as this failure, not once more as a read problem; a chain nothing else needs goes
  // back to the file, so that the next reader meets the damage too.
  TakeReadProblems(node);
  ReleaseItems(node, false, true);
  throw EStreamError(DamagedChainText(node));
}

namespace {

// Reads the sub-folder records below `node` from the file: one level, or with `recursive`
// the whole subtree. `node` is a disk whose first level is being read at open, or a
// folder whose SubfoldersOffset still points into the file.
void ReadFolderLevels(DBNode* node, bool recursive, bool withFiles) {
  TFolderRec* folder = AsFolder(node->Data);
  const int level = ChildLevel(node);
  NodeSource src = SourceOf(node);
  if (!src.stream) return;
  if (withFiles) EnsureFiles(node);

  TReadAheadStream& s = *src.stream;
  TDiskRec* disk = src.disk;
  const int64_t base = disk->FileOffset;
  const int64_t end = base + disk->BlockSize;
  if (folder) {
    if (folder->SubfoldersOffset < disk->FoldersOffset ||
        folder->SubfoldersOffset >= disk->BlockSize)
      ThrowStructureError();
    s.seek(base + folder->SubfoldersOffset);
    folder->SubfoldersOffset = -folder->SubfoldersOffset;
  } else {
    s.seek(base + disk->FoldersOffset);
  }

  DBNode* parent = node;
  int current = level;
  int depth = level;
  DBNode* lastCreated = nullptr;
  while (depth >= level && s.position() < end) {
    const int64_t recordStart = s.position();
    uint8_t kind = ReadU8(s);
    if (ItemKind(kind) != ikFolder) ThrowStructureError();
    depth = ReadU8(s);
    if (depth == current + 1) {
      if (!lastCreated) ThrowStructureError();
      auto* last = AsFolder(lastCreated->Data);
      if (last->SubfoldersOffset == 0)
        last->SubfoldersOffset = static_cast<int32_t>(recordStart - base);
      lastCreated->HasChildren = true;
    }
    if (recursive)
      while (depth < current && current > level) {
        parent = parent->parent();
        --current;
      }
    if (depth != current) {
      SkipString(s);
      s.seek(s.position() + kFolderGroup);
      SkipString(s);
    } else {
      QByteArray name = ReadString(s);
      TFolderRec* f = ReadFolderFields(s, kind, disk->Node);
      try {
        SetFolderDescription(f, ReadString(s));
      } catch (...) {
        FreePText(f->Description);
        delete f;
        throw;
      }
      DBNode* child = AddFolderNode(parent, name, f);
      if (withFiles) {
        int64_t after = s.position();
        EnsureFiles(child);
        s.seek(after);
      }
      if (recursive) {
        parent = child;
        current = depth + 1;
      }
      lastCreated = child;
    }
    if (s.position() > end) ThrowStructureError();
  }
}

}  // namespace

void EnsureSubfolders(DBNode* node, bool recursive, bool withFiles) {
  TItemHeader* rec = node->Data;
  TFolderRec* folder = AsFolder(rec);
  if (!folder && !AsDisk(rec)) return;
  if (folder && folder->SubfoldersOffset >= 1) {
    ReadFolderLevels(node, recursive, withFiles);
    return;
  }
  // This level is in the tree already (a disk's first level is read when the catalog
  // opens); a recursive call still has to reach the levels below it.
  if (!recursive) return;
  if (withFiles) EnsureFiles(node);
  for (int i = 0; i < node->childCount(); ++i) EnsureSubfolders(node->child(i), true, withFiles);
}

// ---------------------------------------------------------------- whole file

namespace {

void ReadCategories(TReadAheadStream& s, TCatalogRec* cat) {
  uint8_t count = ReadU8(s);
  if (count == 0) return;
  if (count != 255) {
    for (int i = 0; i < count; ++i) {
      TCategory c;
      c.Name = ReadString(s);
      c.Number = ReadU8(s);
      cat->Categories.push_back(c);
    }
  }
  for (QByteArray& flag : cat->FlagNames) flag = ReadString(s);
}

// One disk block: the record, its first folder level, then on to the next block.
void ReadDisk(TReadAheadStream& s, DBNode* catNode, TCatalogRec* cat, int64_t fileSize) {
  const int64_t fileOffset = s.position();
  uint8_t kind = ReadU8(s);
  if (ItemKind(kind) != ikDisk) ThrowStructureError();
  auto* d = new TDiskRec;
  d->Kind = (kind & ~ifFileBlock) | ifInSearch;
  d->FileOffset = fileOffset;
  d->Modified = false;
  DBNode* node = nullptr;
  try {
    d->BlockSize = ReadI32(s);
    d->FoldersOffset = ReadI32(s);
    d->RootFilesOffset = ReadI32(s);
    d->RootFilesSize = ReadI32(s);
    d->RootFileCount = ReadI32(s);
    d->RootDescBytes = ReadI32(s);
    QByteArray name = ReadString(s);
    d->MediaKind = ReadU8(s);
    d->ScanFlags = ReadU8(s);
    uint8_t wideMark = ReadU8(s);
    d->DescSources = ReadU8(s);
    d->Wide = wideMark == 1 && IsWideVersion(cat);
    d->BytesPerSector = ReadI32(s);
    d->SectorsPerCluster = ReadI32(s);
    d->MaxNameLength = ReadI32(s);
    d->FileCount = ReadI32(s);
    d->ArchivedFileCount = ReadI32(s);
    d->FolderCount = d->Wide ? ReadU32(s) : Read<uint16_t>(s);
    d->TotalClusters = ReadI32(s);
    d->FreeClusters = ReadI32(s);
    d->CatalogedOn = ReadF64(s);
    d->SerialNumber = ReadU32(s);
    d->Reserved = ReadU8(s);
    d->VolumeLabel = ReadShortString(s, kMaxVolumeLabel);
    d->FileSystem = ReadShortString(s, kMaxFileSystem);
    if (kind & ifVirtualRoot) {
      d->RootPath = ReadString(s);
      d->OtherClusters = ReadI32(s);
    }
    d->Description = ReadString(s);
    // Trust nothing the block claims before it is known to lie inside the file.
    const int64_t recordEnd = s.position() - fileOffset;
    if (d->BlockSize <= 0 || fileOffset + d->BlockSize > fileSize || d->FoldersOffset < recordEnd ||
        d->FoldersOffset > d->BlockSize)
      ThrowStructureError();
    d->FilesInMemory = d->RootFilesOffset < 0;
    if (!d->FilesInMemory) {
      CheckSection(SectionOf(d), d);
      if (d->RootFilesOffset < recordEnd) ThrowStructureError();
    }
    node = AddDiskNode(catNode, name, d);
  } catch (...) {
    if (!node) delete d;
    throw;
  }
  ReadFolderLevels(node, false, false);
  s.seek(fileOffset + d->BlockSize);
}

}  // namespace

void SetDamagedChainsFail(bool fail) { g_damagedChainsFail = fail; }

DBNode* ReadCatalogFile(DBTree& tree, const QString& fileName) {
  auto stream = std::make_unique<TReadAheadStream>(fileName, TReadAheadStream::kCatalogBufferSize);
  TReadAheadStream& s = *stream;
  char signature[kSignatureSize];
  if (s.read(signature, kSignatureSize) != kSignatureSize ||
      std::memcmp(signature, kSignaturePrefix, 8) != 0)
    throw EInvalidCatalog(catalogmsg::kNotACatalog);
  QByteArray name = ReadString(s);

  TCatalogRec* cat = NewCatalogRec();
  cat->Kind = ikCatalog | ifInSearch;
  cat->Version = QByteArray(signature + 8, 4);
  cat->FileName = QFileInfo(fileName).absoluteFilePath();
  cat->FileIdentity = s.identity();
  cat->Modified = cat->Version == kVersionOld;
  cat->FileOffsetsValid = !cat->Modified;
  cat->Stream = std::move(stream);
  DBNode* catNode = AddCatalogNode(tree, name, cat);
  try {
    cat->Description = ReadString(s);
    ReadCategories(s, cat);
    const int64_t fileSize = s.size();
    while (!s.atEnd()) ReadDisk(s, catNode, cat, fileSize);
  } catch (...) {
    DeleteItemNode(catNode);
    throw;
  }
  catNode->Expanded = true;
  return catNode;
}
