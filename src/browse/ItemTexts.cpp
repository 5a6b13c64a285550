/*
 * Builds the text of one list cell from an item's record and a column position. AppendItemText
 * chooses an appender by the record's type, because the same position stands for different fields
 * in entries, disks and catalogs. The appenders add UTF-8 to the caller's buffer and leave what it
 * already holds; a field without a value adds nothing. Bytes stored in the catalog pass through
 * the display conversion, while texts made by Qt are encoded directly. ItemText wraps this for
 * callers that want a QString.
 */
#include "browse/ItemTexts.h"

#include <QLocale>

#include "browse/LocaleMemo.h"
#include "browse/SizeText.h"
#include "media/MediaKinds.h"
#include "util/DateTime.h"
#include "util/Text.h"

namespace browse {

void AppendDateText(QByteArray& out, DosDateTime t) {
  if (t == 0 || !util::DosTimeValid(t)) return;
  // A catalog's items share few dates (a packed stamp holds no more than 65,536): looked up
  // by the stamp's date half, without making a date first.
  thread_local TLocaleMemo<uint16_t, QByteArray> dates(4096);
  // The lambda may use only what the key fixes, the date half and the locale. Text that depended
  // on the time would be shown for other items of the same day.
  util::AppendBytes(out, dates.Get(static_cast<uint16_t>(t >> 16), [t](const QLocale& locale) {
    const QDate d = util::DosDate(t);
    return d.isValid() ? locale.toString(d, QLocale::ShortFormat).toUtf8() : QByteArray();
  }));
}

QString DateText(DosDateTime t) {
  QByteArray text;
  AppendDateText(text, t);
  return QString::fromUtf8(text);
}

namespace {

QString TimeText(DosDateTime t) {
  const QTime d = util::DosTime(t);
  return d.isValid() ? QLocale().toString(d, QLocale::ShortFormat) : QString();
}

void Append(QByteArray& out, const QString& text) { out += text.toUtf8(); }

void AppendDisplay(QByteArray& out, QByteArrayView bytes) {
  util::AppendDisplayUtf8(out, bytes.data(), bytes.size());
}

// The catalog's bytes of a name and a description, shown through util::DisplayText.
QByteArrayView NameBytes(TItemHeader* rec) {
  // File entries carry their own name; the other records take it from their tree node and have
  // none without a node. The result is a view, valid only while the record or node text stays
  // unchanged.
  if (auto* f = AsFile(rec)) return f->name();
  return rec->Node ? QByteArrayView(rec->Node->Text) : QByteArrayView();
}

QByteArrayView DescriptionBytes(TItemHeader* rec) {
  if (auto* f = AsFile(rec)) return PText(f->Description);
  if (auto* f = AsFolder(rec)) return PText(f->Description);
  if (auto* d = AsDisk(rec)) return d->Description;
  if (auto* c = AsCatalog(rec)) return c->Description;
  return {};
}

// The category's name bytes; empty for 0 or a number the catalog does not define.
QByteArrayView CategoryBytes(const TCatalogRec* catalog, uint8_t category) {
  // Only the low five bits are the category number: 35 (0x23) gives 3. The upper bits are ignored.
  const uint8_t number = category & 31;
  if (!catalog || number == 0) return {};
  for (const TCategory& c : catalog->Categories)
    if (c.Number == number) return c.Name;
  return {};
}

void AppendDiskSize(QByteArray& out, const TDiskRec* disk, int selector) {
  // Disk sizes are held in ten-thousandths of a byte: 15000000 stands for 1500 bytes.
  AppendFormatSize(out, static_cast<double>(DiskSize(disk, selector) / 10000));
}

QString MediaTypeOf(const TDiskRec* disk) {
  return disk ? media::MediaKindName(disk->MediaKind, disk->Kind) : QString();
}

void AppendDescription(QByteArray& out, TItemHeader* rec, const TItemTextOptions& options) {
  if (options.fullDescription) AppendDisplay(out, DescriptionBytes(rec));
  else Append(out, DescriptionLine(ItemDescription(rec)));
}

// Positions shared by file entries and folders.
void AppendEntryText(QByteArray& out, TItemHeader* rec, int position, const TItemTextOptions& options) {
  auto* file = AsFile(rec);
  auto* folder = AsFolder(rec);
  const DosDateTime written = file ? file->WriteTime : folder->WriteTime;
  switch (position) {
    case cpName:
      return AppendDisplay(out, NameBytes(rec));
    case cpExt: {
      const QByteArrayView name = NameBytes(rec);
      // A UTF-8 name's extension is its own bytes; another name is shown, then cut.
      if (util::IsValidUtf8(name.data(), name.size())) return util::AppendBytes(out, ExtensionOf(name));
      // The name is appended after the caller's text, then all but its extension is removed. With
      // "ab" in out and the name "x.txt", start is 2, out becomes "abx.txt", and remove(2, 2)
      // leaves "abtxt". A name without a dot is removed whole. The ext view points into out, so it
      // must not be used after the removal.
      const qsizetype start = out.size();
      AppendDisplay(out, name);
      const QByteArrayView ext = ExtensionOf(QByteArrayView(out).sliced(start));
      out.remove(start, out.size() - start - ext.size());
      return;
    }
    case cpSize:
      // ItemBytes gives 0 for the up item; returning first leaves the cell empty instead of
      // showing a size.
      if (rec == UpItem()) return;
      return AppendSizeText(out, ItemBytes(rec), options.formattedSizes);
    case cpDate:
      return AppendDateText(out, written);
    case cpTime:
      return Append(out, TimeText(written));
    case cpAttr:
      return Append(out, AttributeLetters(file ? file->Attributes : folder->Attributes));
    case cpDescription:
      return AppendDescription(out, rec, options);
    case cpCategory:
      // Category numbers are defined per catalog, so the name is looked up in the one this item's
      // node belongs to.
      return AppendDisplay(out, CategoryBytes(NodeCatalog(rec->Node), file ? file->Category : folder->Category));
    case cpDiskName:
      if (DBNode* disk = ItemDiskNode(rec)) AppendDisplay(out, disk->Text);
      return;
    case cpMediaType:
      return Append(out, MediaTypeOf(ItemDisk(rec)));
    case cpPath:
      return AppendDisplay(out, ItemPath(rec, file != nullptr, false));
    default:
      return;
  }
}

void AppendDiskText(QByteArray& out, TDiskRec* disk, int position, const TItemTextOptions& options) {
  // TItemComparer::Prepare orders disks by these same meanings of cpName to cpDescription; a field
  // changed here has to change there too, or the list sorts by something other than it shows.
  switch (position) {
    case cpName:
      return AppendDisplay(out, NameBytes(disk));
    case cpExt:
      return Append(out, MediaTypeOf(disk));
    case cpSize:
      return AppendDisplay(out, disk->VolumeLabel);
    case cpDate:
    case cpMediaType:
      return AppendDiskSize(out, disk, dsTotal);
    case cpTime:
    case cpPath:
      return AppendDiskSize(out, disk, dsFree);
    case cpAttr:
      return Append(out, CatalogedOnText(disk->CatalogedOn));
    case cpDescription:
    case cpDiskDescription:
      return AppendDescription(out, disk, options);
    case cpDiskName:
      // A disk's own name is already under cpName, so this position shows the text of the root
      // node above it.
      if (disk->Node) AppendDisplay(out, disk->Node->rootNode()->Text);
      return;
    default:
      return;
  }
}

void AppendCatalogText(QByteArray& out, TItemHeader* rec, int position) {
  switch (position) {
    case cpName:
      return AppendDisplay(out, NameBytes(rec));
    case cpSize:
      return AppendFormatSize(out, static_cast<double>(CatalogBytes(rec->Node)));
    case cpDiskName:
      // For a catalog this position holds the number of its child nodes, 0 without a node.
      out += QByteArray::number(rec->Node ? rec->Node->childCount() : 0);
      return;
    default:
      return;
  }
}

}  // namespace

QString ItemName(TItemHeader* rec) {
  const QByteArrayView name = NameBytes(rec);
  return util::DisplayText(name.data(), name.size());
}

QString ExtensionOf(const QString& name) {
  // Only the last dot counts: "a.tar.gz" gives "gz" and ".profile" gives "profile", while "name"
  // and "name." both give an empty text.
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? QString() : name.mid(dot + 1);
}

QByteArrayView ExtensionOf(QByteArrayView name) {
  // Cutting at the byte agrees with the QString overload for UTF-8, where no multi-byte character
  // contains the byte of a dot. The result points into `name`.
  const qsizetype dot = name.lastIndexOf('.');
  return dot < 0 ? QByteArrayView() : name.sliced(dot + 1);
}

QString AttributeLetters(uint8_t attributes) {
  // The order of this table is the order of the letters: attributes 49 (16 + 1 + 32) give "dra".
  static const struct {
    uint8_t bit;
    char letter;
  } kLetters[] = {{16, 'd'}, {1, 'r'}, {2, 'h'}, {4, 's'}, {32, 'a'}};
  QString s;
  for (const auto& l : kLetters)
    if (attributes & l.bit) s += QLatin1Char(l.letter);
  return s;
}

QString CategoryName(const TCatalogRec* catalog, uint8_t category) {
  const QByteArrayView name = CategoryBytes(catalog, category);
  return util::DisplayText(name.data(), name.size());
}

QString CatalogedOnText(double catalogedOn) {
  // Zero means no date and gives an empty text; a value that cannot be turned into a date gives
  // "(unknown)".
  if (catalogedOn == 0) return {};
  const QDateTime t = util::FromDayCount(catalogedOn);
  if (!t.isValid() || !t.date().isValid()) return QStringLiteral("(unknown)");
  const QLocale locale;
  const QString date = locale.toString(t.date(), QLocale::ShortFormat);
  // A time of exactly midnight is taken as a date without a time.
  if (t.time().msecsSinceStartOfDay() == 0) return date;
  return date + ", " + locale.toString(t.time(), QLocale::ShortFormat);
}

QString ItemDescription(TItemHeader* rec) {
  const QByteArrayView description = DescriptionBytes(rec);
  return util::DisplayText(description.data(), description.size());
}

int64_t ItemBytes(TItemHeader* rec) {
  if (rec == UpItem()) return 0;
  if (auto* f = AsFile(rec)) return f->Size;
  if (auto* f = AsFolder(rec)) return f->TotalSize / 10000;
  if (auto* d = AsDisk(rec)) return DiskSize(d, dsTotal) / 10000;
  return 0;
}

int64_t CatalogBytes(DBNode* catalogNode) {
  int64_t sum = 0;
  // A null node gives 0, and children without a disk record are skipped. Each disk is scaled
  // before it is added, so the sum matches what ItemBytes gives for the disks.
  if (catalogNode)
    for (DBNode* disk : catalogNode->children())
      if (auto* d = AsDisk(disk->Data)) sum += DiskSize(d, dsTotal) / 10000;
  return sum;
}

void AppendItemText(QByteArray& out, TItemHeader* rec, int position, const TItemTextOptions& options) {
  // A null record, or one of no known type, leaves `out` untouched.
  if (!rec) return;
  if (AsFile(rec) || AsFolder(rec)) return AppendEntryText(out, rec, position, options);
  if (auto* d = AsDisk(rec)) return AppendDiskText(out, d, position, options);
  if (AsCatalog(rec)) return AppendCatalogText(out, rec, position);
}

QString ShownPath(QString text) {
  text.replace(u'\\', u'/');
  return text;
}

QString ShownItemText(TItemHeader* rec, int position, QString text) {
  // Only names and paths of files and folders are changed; a backslash in a disk's or catalog's
  // name stays.
  const bool entry = AsFile(rec) || AsFolder(rec);
  return entry && (position == cpName || position == cpPath) ? ShownPath(std::move(text)) : text;
}

QString ItemText(TItemHeader* rec, int position, const TItemTextOptions& options) {
  // Kept per thread so that repeated calls reuse its memory; resize(0) empties it without giving
  // that up. Nothing AppendItemText calls may call ItemText in turn, as that would wipe the text
  // being built.
  thread_local QByteArray text;
  text.resize(0);
  AppendItemText(text, rec, position, options);
  return QString::fromUtf8(text);
}

}  // namespace browse
