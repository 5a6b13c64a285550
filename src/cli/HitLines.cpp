/*
 * Turns catalog records into output lines, either tab-separated text or JSON Lines, and ends a
 * search with its messages and exit code. Describe collects a record's fields in a THitLine, which
 * TextLine or JsonLine then formats. THitWriter::Append takes that route for JSON and for disks
 * and folders, but writes text lines of file entries directly, with the leading columns cached by
 * folder. The two text routes have to agree on columns, order and placeholders. OpenCatalogFiles
 * has to run first, because the writer finds the catalog column in the map it returns.
 */
#include "cli/HitLines.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>

#include "browse/ItemTexts.h"
#include "cli/CliCommand.h"
#include "cli/ItemAddress.h"
#include "search/SearchWalk.h"
#include "util/DateTime.h"
#include "util/Text.h"

namespace cli {

THitLine Describe(TItemHeader* rec, const QString& catalogFile) {
  THitLine h;
  h.catalog = catalogFile;
  h.name = browse::ItemName(rec);
  h.size = browse::ItemBytes(rec);
  h.description = browse::ItemDescription(rec);
  if (TDiskRec* d = AsDisk(rec)) {
    // A disk leaves early: it is its own disk, and its path, category and attributes keep the
    // defaults of THitLine. A cataloguing date of 0 means none, and `modified` then stays empty.
    h.kind = "disk";
    h.disk = h.name;
    if (d->CatalogedOn != 0)
      h.modified = util::FromDayCount(d->CatalogedOn).toString("yyyy-MM-dd HH:mm:ss");
    return h;
  }
  DBNode* disk = ItemDiskNode(rec);
  h.disk = disk ? util::DisplayText(disk->Text) : QString();
  h.path = util::DisplayText(ItemPath(rec, false, false));
  h.category = browse::ItemText(rec, browse::cpCategory);
  if (TFolderRec* f = AsFolder(rec)) {
    // Archives are folder records too; the flag alone tells them apart.
    h.kind = ItemIs(f, ifArchive) ? "archive" : "folder";
    h.modified = util::DosDateTimeText(f->WriteTime);
    h.attributes = f->Attributes;
  } else {
    // A record that is neither disk nor folder is taken to be a file entry, without a further
    // check.
    TFileEntryRec* e = AsFile(rec);
    h.kind = "file";
    h.modified = util::DosDateTimeText(e->WriteTime);
    h.attributes = e->Attributes;
  }
  return h;
}

// Tabs and newlines inside a name would break the columns. The cast matters: where char is signed,
// UTF-8 bytes from 0x80 up are negative and would count as below 0x20.
void BlankControls(QByteArray& out, qsizetype from) {
  // Control characters are single ASCII bytes in UTF-8 too, so the bytes can be replaced.
  for (char *p = out.data() + from, *end = out.data() + out.size(); p != end; ++p)
    if (static_cast<unsigned char>(*p) < 0x20 || *p == 0x7F) *p = ' ';
}

QString CellText(QByteArrayView bytes) {
  QByteArray utf8;
  util::AppendDisplayUtf8(utf8, bytes.data(), bytes.size());
  BlankControls(utf8, 0);
  return QString::fromUtf8(utf8);
}

QByteArray TextLine(const THitLine& h) {
  const QStringList cells{h.catalog, h.disk, h.path, h.name, QString::number(h.size),
                          h.modified.isEmpty() ? "-" : h.modified};
  QByteArray out;
  for (const QString& c : cells) {
    if (!out.isEmpty()) out += '\t';
    // Taken after the tab was added, so that the separator itself is not blanked.
    const qsizetype from = out.size();
    out += c.toUtf8();
    BlankControls(out, from);
  }
  return out + '\n';
}

// Control characters need no blanking here, since the JSON writer escapes them. An empty date,
// category or description becomes null, and so do negative attributes; the other texts stay as
// empty strings. A group of 0 leaves the key out.
QByteArray JsonLine(const THitLine& h, int group) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
  auto text = [&](const char* key, const QString& value, bool nullWhenEmpty) {
    w.Key(key);
    if (nullWhenEmpty && value.isEmpty()) {
      w.Null();
      return;
    }
    const QByteArray u = value.toUtf8();
    w.String(u.constData(), rapidjson::SizeType(u.size()));
  };
  w.StartObject();
  text("catalog", h.catalog, false);
  text("disk", h.disk, false);
  text("path", h.path, false);
  text("name", h.name, false);
  text("kind", h.kind, false);
  w.Key("size");
  w.Int64(h.size);
  text("modified", h.modified, true);
  w.Key("attributes");
  if (h.attributes < 0) w.Null();
  else w.Int(h.attributes);
  text("category", h.category, true);
  text("description", h.description, true);
  if (group > 0) {
    w.Key("group");
    w.Int(group);
  }
  w.EndObject();
  return QByteArray(buffer.GetString(), qsizetype(buffer.GetSize())) + '\n';
}

// All or nothing: the first file that does not open ends it with nullopt. Catalogs opened before
// that stay in the caller's tree.
std::optional<TCatalogFiles> OpenCatalogFiles(DBTree& tree, const QStringList& files) {
  TCatalogFiles opened;
  for (const QString& file : files) {
    DBNode* cat = OpenCatalog(tree, file);
    if (!cat) return std::nullopt;
    opened.insert(cat, file);
  }
  return opened;
}

namespace {
void AppendCell(QByteArray& out, const char* data, qsizetype size) {
  const qsizetype from = out.size();
  util::AppendDisplayUtf8(out, data, size);
  BlankControls(out, from);
}
}  // namespace

// Hits of one folder share catalog, disk and path, so these cells are built once and reused. The
// slots are refilled in turn, the oldest first. The reference returned is good until its slot is
// refilled, so it has to be copied before the next call; the record must have a node.
const QByteArray& THitWriter::Prefix(TItemHeader* rec) {
  for (const TPrefix& p : prefixes_)
    if (p.folder == rec->Node) return p.cells;
  TPrefix& p = prefixes_[nextPrefix_];
  nextPrefix_ = (nextPrefix_ + 1) % prefixes_.size();
  p.folder = rec->Node;
  p.cells = files_.value(rec->Node->rootNode()).toUtf8();
  BlankControls(p.cells, 0);
  p.cells += '\t';
  if (const DBNode* disk = ItemDiskNode(rec)) AppendCell(p.cells, disk->Text.constData(), disk->Text.size());
  p.cells += '\t';
  const QByteArray path = ItemPath(rec, false, false);
  AppendCell(p.cells, path.constData(), path.size());
  p.cells += '\t';
  return p.cells;
}

void THitWriter::Append(QByteArray& out, TItemHeader* rec, int group) {
  const TFileEntryRec* e = AsFile(rec);
  // The fast path below needs a file entry with a node; anything else, and all JSON, goes through
  // Describe.
  if (json_ || !e || !rec->Node) {
    const THitLine h = Describe(rec, files_.value(rec->Node ? rec->Node->rootNode() : nullptr));
    out += json_ ? JsonLine(h, group) : TextLine(h);
    return;
  }
  out += Prefix(rec);
  AppendCell(out, e->Name, e->NameLength);
  out += '\t';
  // A 64-bit number takes at most 20 characters with its sign, so the conversion cannot run out of
  // room. No terminator is written; the length comes from the returned pointer.
  char number[24];
  out.append(number, std::to_chars(number, number + sizeof number, browse::ItemBytes(rec)).ptr - number);
  out += '\t';
  char modified[util::kDateTimeChars + 1];
  // An entry without a usable date gets "-", the same sign TextLine puts for an empty one.
  out += util::DosDateTimeChars(e->WriteTime, modified) ? modified : "-";
  out += '\n';
}

int SearchEnd(const search::TWalk& walk) {
  // Unreadable parts outweigh the hits: the exit code is an error even if lines were printed. A
  // complete search that finds nothing still ends with kExitOk, with a message on standard error.
  if (!walk.Unreadable().isEmpty()) {
    for (const QString& why : walk.Unreadable()) PrintErr(why);
    PrintErr(search::IncompleteSearchText());
    return kExitError;
  }
  if (walk.FoundCount() == 0) PrintErr("Sorry, no items were found to match your criteria.");
  return kExitOk;
}

}  // namespace cli
