/*
 * Writes a catalog tree to a stream, disk by disk. A disk unchanged since it was read is copied as
 * one block of bytes from the old file. Another disk is written anew in two walks over its tree,
 * first the file sections and then the folder records that point to them. The new positions gather
 * in a TSaveShadow while the records keep the old ones, because chains and folder levels are still
 * loaded from the old file during the save. CommitSave moves the new positions into the records
 * afterwards.
 */
#include "catalogfile/CatalogWriter.h"

#include <limits>

#include "catalogfile/CatalogErrors.h"
#include "catalogfile/CatalogFormat.h"
#include "catalogfile/CatalogReader.h"
#include "util/Text.h"

using namespace catalogformat;

namespace {

constexpr int64_t kFourGiB = int64_t(1) << 32;

// A disk needs 64-bit sizes when a file reaches 4 GiB or the folders pass 65535.
bool NeedsWide(DBNode* node) {
  // Looking at loaded entries is enough: an unread chain of a narrow disk holds 32-bit sizes, and
  // a disk already wide is caught by the caller. 4294967295 still fits, 4294967296 does not.
  for (TFileEntryRec* e = node->Data->Next; e; e = e->Next)
    if (e->Size >= kFourGiB || e->Size < 0) return true;
  for (DBNode* c : node->children())
    if (NeedsWide(c)) return true;
  return false;
}

class CatalogWriter {
 public:
  CatalogWriter(DBNode* catNode, TWriteStream& out, const std::function<void(double)>& progress)
      : catNode_(catNode),
        cat_(AsCatalog(catNode->Data)),
        out_(out),
        old_(cat_->Stream.get()),
        progress_(progress) {}

  TSaveShadow run() {
    shadow_.Catalog = cat_;
    out_.write(kSignaturePrefix, 8);
    // Provisional, since whether a disk is wide is known only after the disks are written. Prefix,
    // version and the closing byte make the 13 bytes the reader takes as signature.
    out_.write(kVersionNarrow, 4);
    out_.write("", 1);
    WriteString(out_, catNode_->Text);
    WriteString(out_, cat_->Description);
    writeCategories();
    for (DBNode* diskNode : catNode_->children()) {
      TDiskRec* d = AsDisk(diskNode->Data);
      // The offsets inside a block count from the block's start, so an unmodified block stays
      // correct wherever it lands in the new file.
      if (cat_->FileOffsetsValid && !d->Modified && d->FileOffset >= 1 && old_)
        copyDisk(d);
      else
        writeDisk(diskNode, d);
    }
    // The reader honours a disk's wide mark only under the wide version, so one wide disk, copied
    // or rewritten, changes the version of the whole file. Byte 8 is where the version follows the
    // prefix.
    shadow_.Version = anyWide_ ? kVersionWide : kVersionNarrow;
    if (anyWide_) out_.patch(8, kVersionWide, 4);
    out_.flush();
    return std::move(shadow_);
  }

 private:
  // Amounts are increments taken from disk and folder totals, not bytes written. An empty function
  // is allowed.
  void advance(double amount) {
    if (progress_) progress_(amount);
  }

  void writeCategories() {
    bool anyFlag = false;
    for (const QByteArray& f : cat_->FlagNames) anyFlag |= !f.isEmpty();
    // 255 means "no categories, flag names follow"; a real list never gets that long.
    const int count = std::min<int>(cat_->Categories.size(), 254);
    // The reader stops at a count of 0, so flag names without categories need the 255 mark. With 3
    // categories the file holds 3, three name and number pairs, then the flag names, even if these
    // are empty.
    if (count == 0) {
      Write<uint8_t>(out_, anyFlag ? 255 : 0);
      if (!anyFlag) return;
    } else {
      Write<uint8_t>(out_, count);
      for (int i = 0; i < count; ++i) {
        WriteString(out_, cat_->Categories[i].Name);
        Write<uint8_t>(out_, cat_->Categories[i].Number);
      }
    }
    for (const QByteArray& f : cat_->FlagNames) WriteString(out_, f);
  }

  // Only the block's position changes. No folder states are recorded, as the folders' offsets
  // within the block still hold.
  void copyDisk(TDiskRec* d) {
    TSaveShadow::DiskState st{d,
                              out_.position(),
                              d->BlockSize,
                              d->FoldersOffset,
                              d->RootFilesOffset,
                              d->RootFilesSize,
                              d->RootFileCount,
                              d->RootDescBytes,
                              false,
                              d->Wide};
    old_->seek(d->FileOffset);
    if (!old_->copyTo(out_, d->BlockSize)) throw EReadError();
    anyWide_ |= d->Wide;
    shadow_.Disks.push_back(st);
    advance(DiskSize(d, dsTotal));
  }

  // Positions in a block are stored as signed 32-bit numbers. This must run before an offset or
  // size is narrowed to int32_t, or it would wrap.
  void checkBlockSize() {
    if (out_.position() - base_ > std::numeric_limits<int32_t>::max())
      throw EWriteError(QString("The disk \"%1\" holds too much data to be saved in a catalog "
                                "(more than 2 GB of catalog data).")
                            .arg(util::DisplayText(disk_->Node->Text)));
  }

  void writeDisk(DBNode* diskNode, TDiskRec* d) {
    disk_ = d;
    out_.flush();
    base_ = out_.position();
    // Kept apart from d->Wide, which must go on describing the old file: the reader decodes old
    // sections by it while this disk is being written.
    wide_ = d->Wide || d->FolderCount > 0xFFFF || NeedsWide(diskNode);
    // A disk that turns wide cannot take its old narrow sections as they are.
    loadAll_ = !cat_->FileOffsetsValid || (wide_ && !d->Wide && d->FileOffset >= 1);
    anyWide_ |= wide_;
    // States of earlier disks stay in the list, so this disk's folders start at its present end.
    folderIndex_ = shadow_.Folders.size();

    writeDiskRecord(diskNode, d);
    TSaveShadow::DiskState st{d, base_, 0, 0, -1, -1, 0, 0, true, wide_};
    filesPass(diskNode, st);
    st.FoldersOffset = static_cast<int32_t>(out_.position() - base_);
    for (DBNode* c : diskNode->children()) foldersPass(c, 1);
    checkBlockSize();
    st.BlockSize = static_cast<int32_t>(out_.position() - base_);
    int32_t fields[6] = {st.BlockSize,     st.FoldersOffset, st.RootFilesOffset,
                         st.RootFilesSize, st.RootFileCount, st.RootDescBytes};
    for (int32_t& v : fields) v = qToLittleEndian(v);
    // The six fields lie right after the kind byte, in the order ReadDisk takes them. The patch
    // writes raw bytes, hence the conversion above.
    out_.patch(base_ + 1, fields, sizeof fields);
    shadow_.Disks.push_back(st);
  }

  void writeDiskRecord(DBNode* diskNode, TDiskRec* d) {
    Write<uint8_t>(out_, d->Kind & ~kMemoryStateBits);
    int32_t placeholders[6] = {};
    out_.write(placeholders, sizeof placeholders);
    WriteString(out_, diskNode->Text);
    Write<uint8_t>(out_, d->MediaKind);
    Write<uint8_t>(out_, d->ScanFlags);
    // The reader chooses the width of the folder count and of the file sizes by this mark, so it
    // has to precede them.
    Write<uint8_t>(out_, wide_ ? 1 : 0);
    Write<uint8_t>(out_, d->DescSources);
    Write<int32_t>(out_, d->BytesPerSector);
    Write<int32_t>(out_, d->SectorsPerCluster);
    Write<int32_t>(out_, d->MaxNameLength);
    Write<int32_t>(out_, d->FileCount);
    Write<int32_t>(out_, d->ArchivedFileCount);
    if (wide_)
      Write<uint32_t>(out_, d->FolderCount);
    else
      Write<uint16_t>(out_, static_cast<uint16_t>(d->FolderCount));
    Write<int32_t>(out_, d->TotalClusters);
    Write<int32_t>(out_, d->FreeClusters);
    WriteF64(out_, d->CatalogedOn);
    Write<uint32_t>(out_, d->SerialNumber);
    Write<uint8_t>(out_, d->Reserved);
    WriteShortString(out_, d->VolumeLabel, kMaxVolumeLabel);
    WriteShortString(out_, d->FileSystem, kMaxFileSystem);
    // The same bit in the kind byte tells the reader that these two fields follow.
    if (d->Kind & ifVirtualRoot) {
      WriteString(out_, d->RootPath);
      Write<int32_t>(out_, d->OtherClusters);
    }
    WriteString(out_, d->Description);
  }

  // Writes the node's own entries, or copies its section from the old file when they
  // were never read. Returns {count, descBytes}.
  std::pair<int32_t, int32_t> writeSection(DBNode* node) {
    TItemHeader* rec = node->Data;
    // Null means that no open file holds the chain; the save fails rather than dropping its
    // entries.
    if (loadAll_ && !EnsureFiles(node)) throw EReadError();
    if (!ChainLoaded(rec)) {
      int32_t offset, size, count, desc;
      if (auto* f = AsFolder(rec)) {
        offset = f->FilesOffset, size = f->FilesSize, count = f->FileCount, desc = f->DescBytes;
      } else {
        offset = disk_->RootFilesOffset, size = disk_->RootFilesSize, count = disk_->RootFileCount,
        desc = disk_->RootDescBytes;
      }
      if (!old_) throw EReadError();
      // The offset counts from the old block. Copying raw bytes works because loadAll_ has forced
      // loading wherever the entry width changes.
      old_->seek(disk_->FileOffset + offset);
      if (!old_->copyTo(out_, size)) throw EReadError();
      return {count, desc};
    }
    int32_t count = 0, desc = 0;
    for (TFileEntryRec* e = rec->Next; e; e = e->Next) {
      WriteShortString(out_, e->name(), 255);
      Write<uint8_t>(out_, e->Attributes);
      Write<uint32_t>(out_, e->CreationTime);
      Write<uint32_t>(out_, e->WriteTime);
      Write<uint32_t>(out_, e->AccessTime);
      // The narrow cast loses nothing, as NeedsWide has made the disk wide for a size outside 32
      // bits.
      if (wide_)
        Write<int64_t>(out_, e->Size);
      else
        Write<uint32_t>(out_, static_cast<uint32_t>(e->Size));
      Write<uint8_t>(out_, e->Category);
      QByteArrayView d = PText(e->Description);
      WriteString(out_, d);
      // Must equal what WriteString emits, length prefix included: 10 bytes of text count 12, no
      // text counts 2. The reader sizes the chain's memory block from the section size less this
      // sum.
      desc += 2 + static_cast<int32_t>(util::Utf8CutLength(d.data(), d.size(), kMaxString));
      ++count;
    }
    return {count, desc};
  }

  void filesPass(DBNode* node, TSaveShadow::DiskState& diskState) {
    const int64_t start = out_.position();
    auto [count, desc] = writeSection(node);
    checkBlockSize();
    const int64_t size = out_.position() - start;
    // A section starting 500 bytes into the block gets offset 500. An empty one gets -1, which the
    // reader takes as a chain already in memory.
    const int32_t offset = size ? static_cast<int32_t>(start - base_) : -1;
    const int32_t sizeField = size ? static_cast<int32_t>(size) : -1;
    // In floating point: totals read from a damaged file can be anything, and the share
    // only moves the progress bar.
    double own;
    if (auto* f = AsFolder(node->Data)) {
      shadow_.Folders.push_back({f, offset, sizeField, count, desc});
      // Brings the next level into the tree before the loops below and foldersPass walk it;
      // otherwise unread sub-folders would be missing from the new file.
      EnsureSubfolders(node, false, false);
      own = static_cast<double>(f->TotalSize);
    } else {
      diskState.RootFilesOffset = offset;
      diskState.RootFilesSize = sizeField;
      diskState.RootFileCount = count;
      diskState.RootDescBytes = desc;
      own = static_cast<double>(DiskSize(disk_, dsUsed));
    }
    // Leaves the part not covered by sub-folders: a total of 100 with children of 30 and 20
    // advances by 50, and the children add theirs in their own calls.
    for (DBNode* c : node->children()) own -= static_cast<double>(AsFolder(c->Data)->TotalSize);
    advance(own);
    for (DBNode* c : node->children()) filesPass(c, diskState);
  }

  // The reader rebuilds the tree from depth alone, so a parent must come directly before its
  // subtree. Depths 1, 2, 2, 1 give two top folders, the first with two sub-folders. Depth is
  // stored in one byte.
  void foldersPass(DBNode* node, int depth) {
    if (depth > kMaxDepth)
      throw EWriteError(QString("The folder \"%1\" lies too deep to be saved in a catalog "
                                "(more than %2 levels).")
                            .arg(util::DisplayText(ItemPath(node->Data, true, false)))
                            .arg(kMaxDepth));
    TFolderRec* f = AsFolder(node->Data);
    // Relies on both passes visiting the folders in the same order, parent first, with no change
    // to the tree in between.
    const TSaveShadow::FolderState& st = shadow_.Folders[folderIndex_++];
    Write<uint8_t>(out_, f->Kind & ~kMemoryStateBits);
    Write<uint8_t>(out_, depth);
    WriteString(out_, node->Text);
    Write<int32_t>(out_, st.FilesOffset);
    Write<int32_t>(out_, st.FilesSize);
    Write<int32_t>(out_, st.FileCount);
    Write<int32_t>(out_, st.DescBytes);
    Write<int64_t>(out_, f->TotalSize);
    Write<uint8_t>(out_, f->Attributes);
    Write<uint32_t>(out_, f->CreationTime);
    Write<uint32_t>(out_, f->WriteTime);
    Write<uint32_t>(out_, f->AccessTime);
    Write<uint8_t>(out_, f->Reserved);
    Write<uint8_t>(out_, f->Category);
    WriteString(out_, PText(f->Description));
    for (DBNode* c : node->children()) foldersPass(c, depth + 1);
  }

  DBNode* catNode_;
  TCatalogRec* cat_;
  TWriteStream& out_;
  // Null when the catalog has no open file; then nothing can be copied.
  TReadAheadStream* old_;
  const std::function<void(double)>& progress_;
  TSaveShadow shadow_;
  bool anyWide_ = false;
  // The disk being written in full.
  TDiskRec* disk_ = nullptr;
  int64_t base_ = 0;
  bool wide_ = false;
  bool loadAll_ = false;
  size_t folderIndex_ = 0;
};

}  // namespace

TSaveShadow WriteCatalog(DBNode* catalogNode, TWriteStream& out,
                         const std::function<void(double)>& progress) {
  return CatalogWriter(catalogNode, out, progress).run();
}

// Changes the records only, not the catalog's Stream. Lazy loading combines the two, so they must
// be switched to the new file together, with no chain or level loaded in between.
void CommitSave(const TSaveShadow& shadow) {
  for (const auto& st : shadow.Disks) {
    TDiskRec* d = st.Disk;
    d->FileOffset = st.FileOffset;
    d->BlockSize = st.BlockSize;
    d->FoldersOffset = st.FoldersOffset;
    d->RootFilesOffset = st.RootFilesOffset;
    d->RootFilesSize = st.RootFilesSize;
    d->RootFileCount = st.RootFileCount;
    d->RootDescBytes = st.RootDescBytes;
    // Goes with the offsets, since it decides how the sections they point to are decoded.
    d->Wide = st.Wide;
    if (st.WrittenInFull) d->Modified = false;
  }
  // SubfoldersOffset needs no update: filesPass has brought each level of these disks into the
  // tree.
  for (const auto& st : shadow.Folders) {
    TFolderRec* f = st.Folder;
    f->FilesOffset = st.FilesOffset;
    f->FilesSize = st.FilesSize;
    f->FileCount = st.FileCount;
    f->DescBytes = st.DescBytes;
  }
  // From here on the next save may copy unmodified disks, also in a catalog first read from the
  // old version.
  shadow.Catalog->FileOffsetsValid = true;
  shadow.Catalog->Version = shadow.Version;
}
