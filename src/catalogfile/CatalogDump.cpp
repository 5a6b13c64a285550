#include "catalogfile/CatalogDump.h"

#include <rapidjson/writer.h>

#include <string>

#include "catalogfile/CatalogReader.h"
#include "util/Text.h"

namespace {

// RapidJSON output stream that hands its buffer to the sink in 64 KB pieces.
class SinkStream {
 public:
  using Ch = char;
  explicit SinkStream(const std::function<void(const char*, size_t)>& sink) : sink_(sink) {
    buf_.reserve(kChunk);
  }
  ~SinkStream() { Flush(); }
  void Put(char c) {
    buf_.push_back(c);
    if (buf_.size() >= kChunk) Flush();
  }
  void Flush() {
    if (!buf_.empty()) sink_(buf_.data(), buf_.size());
    buf_.clear();
  }

 private:
  static constexpr size_t kChunk = 65536;
  const std::function<void(const char*, size_t)>& sink_;
  std::string buf_;
};

class Dumper {
 public:
  explicit Dumper(SinkStream& out) : w_(out) {}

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
    QByteArray utf8 = util::IsValidUtf8(bytes.data(), bytes.size())
                          ? bytes.toByteArray()
                          : util::DisplayText(bytes.data(), bytes.size()).toUtf8();
    w_.String(utf8.constData(), static_cast<rapidjson::SizeType>(utf8.size()));
  }
  // A text that is not UTF-8 is shown as read (Windows-1252) and its bytes follow as hex
  // under "<key>_bytes": the reading alone cannot tell "caf\xe9" from "café".
  void text(const char* key, QByteArrayView bytes) {
    w_.Key(key);
    value(bytes);
    if (util::IsValidUtf8(bytes.data(), bytes.size())) return;
    w_.Key((std::string(key) + "_bytes").c_str());
    const QByteArray hex = bytes.toByteArray().toHex();
    w_.String(hex.constData(), static_cast<rapidjson::SizeType>(hex.size()));
  }
  void number(const char* key, int64_t v) {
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
    const bool wasLoaded = ChainLoaded(rec);
    EnsureFiles(node);
    w_.Key("files");
    w_.StartArray();
    const bool archive = rec->Kind & ifArchive;
    for (TFileEntryRec* e = rec->Next; e; e = e->Next) file(e, archive);
    w_.EndArray();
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
    number(archiveMember ? "crc" : "creation_time", e->CreationTime);
    number("write_time", e->WriteTime);
    number(archiveMember ? "packed_size" : "access_time", e->AccessTime);
    number("size", e->Size);
    number("category", e->Category);
    text("description", PText(e->Description));
    w_.EndObject();
  }

  rapidjson::Writer<SinkStream> w_;
};

}  // namespace

void DumpCatalogJson(DBNode* catalogNode, const std::function<void(const char*, size_t)>& sink) {
  SinkStream out(sink);
  Dumper(out).catalog(catalogNode);
  out.Put('\n');
}
