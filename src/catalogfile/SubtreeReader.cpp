#include "catalogfile/SubtreeReader.h"

#include <algorithm>
#include <cstring>

#include "catalogfile/CatalogFormat.h"
#include "catalogfile/CatalogReader.h"
#include "util/SharedFile.h"

using namespace catalogformat;

namespace {

// Bytes read at first, and at most, at a time: small subtrees read little more than they
// hold, large ones in large reads (a subtree's file sections lie together in the file).
constexpr int64_t kFirstChunk = 4 << 10;
constexpr int64_t kFolderChunk = 64 << 10;
constexpr int64_t kFileChunk = 256 << 10;

template <typename T>
T Field(const char* at) {
  T v;
  std::memcpy(&v, at, sizeof v);
  return qFromLittleEndian(v);
}

// The depth byte of a node's children (1 below a disk), as the level reading counts it.
int ChildDepth(DBNode* node) {
  int level = 1;
  for (DBNode* n = node; n && AsFolder(n->Data); n = n->parent()) ++level;
  return level;
}

}  // namespace

TSubtreeSection SubtreeSection(DBNode* node) {
  TFolderRec* folder = AsFolder(node->Data);
  if (!folder || folder->SubfoldersOffset < 1 || !folder->DiskNode) return {};
  TDiskRec* disk = AsDisk(folder->DiskNode->Data);
  TCatalogRec* cat = NodeCatalog(node);
  if (!disk || !cat || !cat->Stream) return {};
  if (folder->SubfoldersOffset < disk->FoldersOffset || folder->SubfoldersOffset >= disk->BlockSize)
    return {};
  TSubtreeSection s;
  s.file = cat->Stream->shared();
  if (!s.file) return {};
  s.base = disk->FileOffset;
  s.start = folder->SubfoldersOffset;
  s.end = disk->BlockSize;
  s.filesEnd = disk->FoldersOffset;
  s.level = ChildDepth(node);
  s.wide = disk->Wide;
  return s;
}

const char* TSubtreeReader::TWindow::Get(int64_t at, int64_t n) {
  if (at < low_ || n < 0 || at + n > high_) return nullptr;
  if (at >= start_ && at + n <= start_ + size_) return buffer_.data() + (at - start_);
  const int64_t want = std::min(std::max(n, chunk_), high_ - at);
  chunk_ = std::min(chunk_ * 2, most_);
  if (buffer_.size() < size_t(want)) buffer_.resize(size_t(want));
  const int64_t got = file_.readAt(buffer_.data(), want, at);
  start_ = at;
  size_ = std::max<int64_t>(got, 0);
  return size_ >= n ? buffer_.data() : nullptr;
}

TSubtreeReader::TSubtreeReader(const TSubtreeSection& s, std::vector<char>& folderBuffer,
                               std::vector<char>& fileBuffer)
    : s_(s),
      folders_(*s.file, folderBuffer, s.base + s.filesEnd, s.base + s.end, kFirstChunk, kFolderChunk),
      files_(*s.file, fileBuffer, s.base + 1, s.base + s.filesEnd, kFirstChunk, kFileChunk),
      at_(s.base + s.start) {}

bool TSubtreeReader::Next(TRawFolder& f) {
  if (ended_ || irregular_) return false;
  // The level reading stops at the block's end or at a record above the subtree.
  if (at_ >= s_.base + s_.end) {
    ended_ = true;
    return false;
  }
  const char* head = folders_.Get(at_, 4);
  if (!head) return Fail();
  const uint8_t kind = uint8_t(head[0]);
  const int depth = uint8_t(head[1]);
  if (ItemKind(kind) != ikFolder) return Fail();
  if (depth < s_.level) {
    ended_ = true;
    return false;
  }
  // Parents before children, one level down at a time: what the level reading makes of
  // anything else is left to it.
  if (depth - s_.level > lastDepth_ + 1) return Fail();
  const int nameLength = Field<uint16_t>(head + 2);
  if (nameLength > kMaxString) return Fail();
  const int64_t fixed = 4 + nameLength + kFolderGroup + 2;
  const char* p = folders_.Get(at_, fixed);
  if (!p) return Fail();
  const int descLength = Field<uint16_t>(p + fixed - 2);
  if (descLength > kMaxString) return Fail();
  p = folders_.Get(at_, fixed + descLength);
  if (!p) return Fail();
  f.depth = depth - s_.level;
  f.kind = kind & ~ifFileBlock;
  f.name = QByteArrayView(p + 4, nameLength);
  const char* g = p + 4 + nameLength;
  const int32_t filesOffset = Field<int32_t>(g);
  const int32_t filesSize = Field<int32_t>(g + 4);
  f.fileCount = Field<int32_t>(g + 8);
  const int32_t descBytes = Field<int32_t>(g + 12);
  f.totalSize = Field<int64_t>(g + 16);
  f.attributes = uint8_t(g[24]);
  f.creationTime = Field<uint32_t>(g + 25);
  f.writeTime = Field<uint32_t>(g + 29);
  f.accessTime = Field<uint32_t>(g + 33);
  f.category = uint8_t(g[38]);
  const char* desc = p + fixed;
  f.description = QByteArrayView(desc, std::find(desc, desc + descLength, '\0') - desc);
  // The checks the records' reader makes of a section before it reads it.
  f.hasFiles = filesOffset >= 0;
  const int64_t least = int64_t(f.fileCount) * (1 + EntryGroup(s_.wide) + 2);
  f.filesSound = f.hasFiles && filesOffset >= 1 && filesSize >= 0 &&
                 int64_t(filesOffset) + filesSize <= s_.filesEnd && descBytes >= 0 &&
                 descBytes <= filesSize && f.fileCount >= 0 && least <= filesSize;
  f.filesOffset = filesOffset;
  f.filesSize = filesSize;
  at_ += fixed + descLength;
  if (at_ > s_.base + s_.end) return Fail();
  lastDepth_ = f.depth;
  return true;
}

bool TSubtreeReader::Files(const TRawFolder& f, QByteArrayView& bytes) {
  const char* p = files_.Get(s_.base + f.filesOffset, f.filesSize);
  if (!p) return false;
  bytes = QByteArrayView(p, f.filesSize);
  return true;
}
