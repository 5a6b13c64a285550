#include "catalogfile/CatalogDump.h"

#include <rapidjson/internal/dtoa.h>
#include <rapidjson/internal/itoa.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "catalogfile/CatalogReader.h"
#include "util/Text.h"

namespace {

// JSON written straight into a buffer handed to the sink in 64 KB pieces: keys are copied
// from the literals, numbers formatted in place and texts escaped as they are copied, so
// that no item costs an allocation.
class JsonOut {
 public:
  explicit JsonOut(const std::function<void(const char*, size_t)>& sink) : sink_(sink) {}
  ~JsonOut() { Flush(); }
  void Flush() {
    if (used_ > 0) sink_(buf_, used_);
    used_ = 0;
  }

  void StartObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void StartArray() { Open('['); }
  void EndArray() { Close(']'); }
  template <size_t N>
  void Key(const char (&key)[N]) {
    Key(key, N - 1, "", 0);
  }
  // The key followed by a suffix: "<key><suffix>".
  template <size_t N, size_t M>
  void Key(const char (&key)[N], const char (&suffix)[M]) {
    Key(key, N - 1, suffix, M - 1);
  }
  void Null() { Raw("null", 4); }
  void Int64(int64_t v) {
    char digits[24];
    Raw(digits, size_t(rapidjson::internal::i64toa(v, digits) - digits));
  }
  // Not a number or infinite (a damaged date) has no JSON form: null.
  void Double(double v) {
    if (!std::isfinite(v)) return Null();
    char digits[25];
    Raw(digits, size_t(rapidjson::internal::dtoa(v, digits) - digits));
  }
  // Escaped as JSON requires: quotes, backslashes and control characters.
  void String(const char* p, size_t n) {
    Quoted(p, n, 6, [this](unsigned char c) { Escaped(c); });
  }
  // The bytes as a string of lower-case hex digits.
  void Hex(const char* p, size_t n) {
    Quoted(p, n, 2, [this](unsigned char c) {
      buf_[used_++] = "0123456789abcdef"[c >> 4];
      buf_[used_++] = "0123456789abcdef"[c & 15];
    });
  }
  void Put(char c) { Raw1(c); }

 private:
  // A string of the bytes as `put` writes each (at most `widest` characters).
  template <typename Put>
  void Quoted(const char* p, size_t n, size_t widest, const Put& put) {
    Separate();
    Raw1('"');
    for (const char* end = p + n; p < end;) {
      const char* piece = p + std::min<size_t>(size_t(end - p), kPiece);
      Room(widest * kPiece);
      for (; p < piece; ++p) put(static_cast<unsigned char>(*p));
    }
    Raw1('"');
  }
  void Key(const char* key, size_t n, const char* suffix, size_t sn) {
    Room(n + sn + 4);
    if (!first_) buf_[used_++] = ',';
    first_ = false;
    buf_[used_++] = '"';
    std::memcpy(buf_ + used_, key, n);
    used_ += n;
    std::memcpy(buf_ + used_, suffix, sn);
    used_ += sn;
    buf_[used_++] = '"';
    buf_[used_++] = ':';
    afterKey_ = true;
  }
  // A value in an array after the first is preceded by a comma (members by their key).
  void Separate() {
    if (afterKey_) {
      afterKey_ = false;
    } else {
      if (!first_) Raw1(',');
      first_ = false;
    }
  }
  void Open(char c) {
    Separate();
    Raw1(c);
    first_ = true;
  }
  void Close(char c) {
    Raw1(c);
    first_ = false;
  }
  void Raw(const char* p, size_t n) {
    Separate();
    Room(n);
    std::memcpy(buf_ + used_, p, n);
    used_ += n;
  }
  void Raw1(char c) {
    Room(1);
    buf_[used_++] = c;
  }
  void Escaped(unsigned char c) {
    if (c >= 0x20 && c != '"' && c != '\\') {
      buf_[used_++] = char(c);
      return;
    }
    buf_[used_++] = '\\';
    switch (c) {
      case '"': buf_[used_++] = '"'; break;
      case '\\': buf_[used_++] = '\\'; break;
      case '\b': buf_[used_++] = 'b'; break;
      case '\t': buf_[used_++] = 't'; break;
      case '\n': buf_[used_++] = 'n'; break;
      case '\f': buf_[used_++] = 'f'; break;
      case '\r': buf_[used_++] = 'r'; break;
      default:
        std::memcpy(buf_ + used_, "u00", 3);
        buf_[used_ + 3] = "0123456789ABCDEF"[c >> 4];
        buf_[used_ + 4] = "0123456789ABCDEF"[c & 15];
        used_ += 5;
    }
  }
  // Flushes unless `n` more bytes fit. Every caller asks for less than the reserve.
  void Room(size_t n) {
    if (used_ + n > kChunk) Flush();
  }

  static constexpr size_t kChunk = 65536;
  static constexpr size_t kPiece = 4096;  // text bytes escaped per check for room
  const std::function<void(const char*, size_t)>& sink_;
  char buf_[kChunk];
  size_t used_ = 0;
  bool first_ = true;     // nothing written yet in the open object or array
  bool afterKey_ = false;  // a member's key is written, its value not yet
};

class Dumper {
 public:
  explicit Dumper(JsonOut& out) : w_(out) {}

  void catalog(DBNode* node) {
    TCatalogRec* c = AsCatalog(node->Data);
    w_.StartObject();
    text("name", node->Text);
    text("version", c->Version);
    text("description", c->Description);
    w_.Key("categories");
    w_.StartArray();
    for (const TCategory& cat : c->Categories) {
      w_.StartObject();
      text("name", cat.Name);
      number("number", cat.Number);
      w_.EndObject();
    }
    w_.EndArray();
    w_.Key("flags");
    w_.StartArray();
    // An empty flag name becomes null and keeps its place, so array positions match those in
    // FlagNames.
    for (const QByteArray& f : c->FlagNames) value(f);
    w_.EndArray();
    w_.Key("disks");
    w_.StartArray();
    for (DBNode* d : node->children()) disk(d);
    w_.EndArray();
    w_.EndObject();
  }

 private:
  void value(QByteArrayView bytes) {
    if (bytes.isEmpty()) {
      w_.Null();
      return;
    }
    if (util::IsValidUtf8(bytes.data(), bytes.size())) {
      w_.String(bytes.data(), size_t(bytes.size()));
      return;
    }
    const QByteArray utf8 = util::DisplayText(bytes.data(), bytes.size()).toUtf8();
    w_.String(utf8.constData(), size_t(utf8.size()));
  }
  // A text that is not UTF-8 is shown as read (Windows-1252) and its bytes follow as hex
  // under "<key>_bytes": the reading alone cannot tell "caf\xe9" from "café".
  template <size_t N>
  void text(const char (&key)[N], QByteArrayView bytes) {
    w_.Key(key);
    value(bytes);
    if (util::IsValidUtf8(bytes.data(), bytes.size())) return;
    w_.Key(key, "_bytes");
    w_.Hex(bytes.data(), size_t(bytes.size()));
  }
  template <size_t N>
  void number(const char (&key)[N], int64_t v) {
    w_.Key(key);
    w_.Int64(v);
  }

  void disk(DBNode* node) {
    TDiskRec* d = AsDisk(node->Data);
    w_.StartObject();
    text("name", node->Text);
    number("kind", d->Kind & ~kMemoryStateBits);
    number("media_kind", d->MediaKind);
    number("scan_flags", d->ScanFlags);
    number("desc_sources", d->DescSources);
    number("bytes_per_sector", d->BytesPerSector);
    number("sectors_per_cluster", d->SectorsPerCluster);
    number("max_name_length", d->MaxNameLength);
    number("file_count", d->FileCount);
    number("archived_file_count", d->ArchivedFileCount);
    number("folder_count", d->FolderCount);
    number("total_clusters", d->TotalClusters);
    number("free_clusters", d->FreeClusters);
    w_.Key("cataloged_on");
    w_.Double(d->CatalogedOn);
    number("serial_number", d->SerialNumber);
    number("reserved", d->Reserved);
    text("volume_label", d->VolumeLabel);
    text("file_system", d->FileSystem);
    text("root_path", d->RootPath);
    number("other_clusters", d->OtherClusters);
    text("description", d->Description);
    contents(node);
    w_.EndObject();
  }

  // "files" and "folders" of a disk or folder node.
  void contents(DBNode* node) {
    TItemHeader* rec = node->Data;
    // Must be asked before EnsureFiles, which changes the answer; a chain that was already loaded
    // is left in memory.
    const bool wasLoaded = ChainLoaded(rec);
    EnsureFiles(node);
    w_.Key("files");
    w_.StartArray();
    const bool archive = rec->Kind & ifArchive;
    for (TFileEntryRec* e = rec->Next; e; e = e->Next) file(e, archive);
    w_.EndArray();
    // Released before the descent, so the chains of parent folders do not pile up while their
    // sub-folders are dumped.
    if (!wasLoaded) ReleaseItems(node, false, true);
    EnsureSubfolders(node, false, false);
    w_.Key("folders");
    w_.StartArray();
    for (DBNode* c : node->children()) folder(c);
    w_.EndArray();
  }

  void folder(DBNode* node) {
    TFolderRec* f = AsFolder(node->Data);
    w_.StartObject();
    text("name", node->Text);
    number("kind", f->Kind & ~kMemoryStateBits);
    number("attributes", f->Attributes);
    number("creation_time", f->CreationTime);
    number("write_time", f->WriteTime);
    number("access_time", f->AccessTime);
    number("total_size", f->TotalSize);
    number("reserved", f->Reserved);
    number("category", f->Category);
    text("description", PText(f->Description));
    contents(node);
    w_.EndObject();
  }

  void file(TFileEntryRec* e, bool archiveMember) {
    w_.StartObject();
    text("name", e->name());
    number("attributes", e->Attributes);
    if (archiveMember)
      number("crc", e->CreationTime);
    else
      number("creation_time", e->CreationTime);
    number("write_time", e->WriteTime);
    if (archiveMember)
      number("packed_size", e->AccessTime);
    else
      number("access_time", e->AccessTime);
    number("size", e->Size);
    number("category", e->Category);
    text("description", PText(e->Description));
    w_.EndObject();
  }

  JsonOut& w_;
};

}  // namespace

void DumpCatalogJson(DBNode* catalogNode, const std::function<void(const char*, size_t)>& sink) {
  // Large for the stack: the buffer takes the longest text escaped.
  auto out = std::make_unique<JsonOut>(sink);
  Dumper(*out).catalog(catalogNode);
  out->Put('\n');
}
