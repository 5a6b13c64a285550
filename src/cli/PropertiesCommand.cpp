// ondrak-cli properties: the figures of the properties dialog's pages for one item (for
// a disk also those of "Advanced Disk Info").
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "browse/ItemTexts.h"
#include "categories/CategoryAssign.h"
#include "cli/CliCommand.h"
#include "cli/ItemAddress.h"
#include "properties/DiskUsage.h"
#include "properties/ItemEdits.h"
#include "properties/PropertyPages.h"
#include "util/StreamErrors.h"

namespace cli {
namespace {

using properties::TPage;
using properties::TPageKind;

// The switch has no default, so a compiler can warn when a new kind is left out; the return at the
// end serves Catalog.
const char* KindKey(TPageKind kind) {
  switch (kind) {
    case TPageKind::File:
      return "file";
    case TPageKind::Folder:
      return "folder";
    case TPageKind::Disk:
      return "disk";
    case TPageKind::Advanced:
      return "advanced";
    case TPageKind::Catalog:
      break;
  }
  return "catalog";
}

struct TItemExtras {
  QString category;
  QStringList flags;
};

// A record without a category byte gives empty extras, so the pages show an empty category and no
// flags. The byte is read together with the record's catalog, which supplies the names.
TItemExtras ExtrasOf(TItemHeader* rec) {
  TItemExtras x;
  const uint8_t* byte = categories::CategoryByte(rec);
  if (!byte) return x;
  const properties::TCategoryChoice choice =
      properties::CategoryChoiceOf(categories::ItemCatalog(rec), *byte);
  // The selected index is used only when the choice is enabled.
  x.category = choice.enabled ? choice.entries[choice.selected].text : QString();
  for (const auto& f : choice.flags)
    if (f.checked) x.flags << f.name;
  return x;
}

// The record whose category and flags a file or folder page shows.
TItemHeader* PageRecord(const TPage& p, const properties::TSubject& s) {
  // Disk, advanced and catalog pages give nullptr, and both Text and Json then leave category and
  // flags out.
  if (p.kind == TPageKind::File) return s.entry;
  if (p.kind == TPageKind::Folder) return s.node->Data;
  return nullptr;
}

QString Text(const QList<TPage>& pages, const properties::TSubject& s) {
  QString out;
  for (const TPage& p : pages) {
    out += "[" + p.tab + "]\n";
    out += "Name: " + p.name + "\n";
    for (const auto& f : p.fields) out += f.caption + " " + f.text + "\n";
    if (p.hasAttributes) out += "Attributes: " + browse::AttributeLetters(p.attributes) + "\n";
    if (TItemHeader* rec = PageRecord(p, s)) {
      const TItemExtras x = ExtrasOf(rec);
      out += "Category: " + x.category + "\n";
      out += "Flags: " + x.flags.join(", ") + "\n";
    }
    // The "&" is taken out of the caption, and further lines of a description are indented by two
    // blanks, so "a\r\nb" does not put "b" where a caption would start.
    if (p.kind != TPageKind::Advanced)
      out += QString(p.descriptionCaption).remove('&') + " " +
             QString(p.description).replace("\r\n", "\n  ") + "\n";
  }
  return out;
}

// `disk` is set only when the item is a disk itself; otherwise the "figures" object is left out.
QByteArray Json(const QList<TPage>& pages, const properties::TSubject& s, DBNode* disk) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> w{buffer};
  auto string = [&](const QString& value) {
    const QByteArray u = value.toUtf8();
    w.String(u.constData(), rapidjson::SizeType(u.size()));
  };
  auto text = [&](const char* key, const QString& value) {
    w.Key(key);
    string(value);
  };
  w.StartObject();
  w.Key("pages");
  w.StartArray();
  for (const TPage& p : pages) {
    w.StartObject();
    text("page", KindKey(p.kind));
    text("tab", p.tab);
    text("name", p.name);
    // The temporary byte array lives until the call to text returns, and the key has been written
    // by then.
    for (const auto& f : p.fields) text(f.key.toUtf8().constData(), f.text);
    if (p.hasAttributes) text("attributes", browse::AttributeLetters(p.attributes));
    if (TItemHeader* rec = PageRecord(p, s)) {
      const TItemExtras x = ExtrasOf(rec);
      w.Key("category");
      // Scripts get null both for an empty category and for the entry "(none)"; the text form
      // prints that entry as it is.
      if (x.category.isEmpty() || x.category == "(none)")
        w.Null();
      else
        string(x.category);
      w.Key("flags");
      w.StartArray();
      for (const QString& f : x.flags) string(f);
      w.EndArray();
    }
    if (p.kind != TPageKind::Advanced) text("description", p.description);
    w.EndObject();
  }
  w.EndArray();
  if (const TDiskRec* d = disk ? AsDisk(disk->Data) : nullptr) {
    // The advanced page's figures as numbers, for scripts that compute with them.
    auto number = [&](const char* key, int64_t v) {
      w.Key(key);
      w.Int64(v);
    };
    w.Key("figures");
    w.StartObject();
    // DiskSize is scaled by 10000, so 5120000 is written as 512 bytes. The division is done on
    // integers and drops any remainder.
    number("total_bytes", DiskSize(d, dsTotal) / 10000);
    number("used_bytes", DiskSize(d, dsUsed) / 10000);
    number("free_bytes", DiskSize(d, dsFree) / 10000);
    w.Key("lost_bytes");
    // Null tells that no figure could be given, which differs from a count of zero.
    if (const auto lost = properties::LostBytes(disk))
      w.Int64(*lost);
    else
      w.Null();
    number("used_percent", properties::UsageChart(d).usedPercent);
    number("bytes_per_sector", d->BytesPerSector);
    number("sectors_per_cluster", d->SectorsPerCluster);
    // One factor is widened first, so the product is worked out in 64 bits: 512 bytes times 8
    // sectors gives 4096.
    number("cluster_size", int64_t(d->BytesPerSector) * d->SectorsPerCluster);
    number("total_clusters", d->TotalClusters);
    number("free_clusters", d->FreeClusters);
    number("file_count", d->FileCount);
    number("folder_count", d->FolderCount);
    w.EndObject();
  }
  w.EndObject();
  return QByteArray(buffer.GetString(), qsizetype(buffer.GetSize())) + "\n";
}

int Properties(const QStringList& args) {
  const ParsedArgs a = ParseArgs(args, {"--json"});
  const QStringList& p = a.positional;
  if (p.size() < 2 || p.size() > 3) throw UsageError("a catalog, a disk and maybe a path expected");
  DBTree tree;
  DBNode* cat = OpenCatalog(tree, p[0]);
  if (!cat) return kExitError;
  // Opening does not read the whole catalog: folder levels and chains are read while the path is
  // resolved, so a stream error can still come up in here.
  try {
    const TItemAddress item = ResolveItem(cat, p[1], p.size() == 3 ? p[2] : QString());
    if (!item.node) return kExitError;
    // The node is then the archive, and going on would show the archive's pages under the name of
    // a folder inside it. p[2] exists here, since a member folder can only come from a given path.
    if (!item.memberFolder.isEmpty()) {
      PrintErr(QString("\"%1\" is a folder of archive members, not an item.").arg(p[2]));
      return kExitError;
    }
    const properties::TSubject subject{item.node, item.entry};
    QList<TPage> pages = properties::Pages(subject);
    // A file in the root of a disk has the disk as its node, so the entry must be null as well
    // before the item counts as the disk.
    const bool diskItself = !item.entry && AsDisk(item.node->Data);
    if (diskItself) pages << properties::AdvancedPage(subject);
    // The output is built in full before it is printed, so a stream error on the way leaves no
    // half-written text on stdout.
    PrintOut(a.has("--json") ? Json(pages, subject, diskItself ? item.node : nullptr)
                             : Text(pages, subject).toUtf8());
  } catch (const EStreamError& e) {
    PrintErr(e.message());
    return kExitError;
  }
  return kExitOk;
}

CliRegistrar properties({"properties", "CATALOG DISK [PATH] [--json]",
                         "the figures of the properties pages of the disk, or of the folder "
                         "or file at PATH (for a disk also its advanced figures)",
                         Properties});

}  // namespace
}  // namespace cli
