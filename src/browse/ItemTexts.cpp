#include "browse/ItemTexts.h"

#include <QLocale>

#include "browse/LocaleMemo.h"
#include "browse/SizeText.h"
#include "media/MediaKinds.h"
#include "util/DateTime.h"
#include "util/Text.h"

namespace browse {

QString DateText(DosDateTime t) {
  const QDate d = util::DosDate(t);
  if (!d.isValid()) return {};
  // A catalog's items share few dates (a packed stamp holds no more than 65,536).
  thread_local TLocaleMemo<qint64> dates(4096);
  return dates.Text(d.toJulianDay(), [d](const QLocale& locale) { return locale.toString(d, QLocale::ShortFormat); });
}

namespace {

QString TimeText(DosDateTime t) {
  const QTime d = util::DosTime(t);
  return d.isValid() ? QLocale().toString(d, QLocale::ShortFormat) : QString();
}

QString DiskSizeText(const TDiskRec* disk, int selector) {
  return FormatSize(static_cast<double>(DiskSize(disk, selector) / 10000));
}

QString MediaTypeOf(const TDiskRec* disk) {
  return disk ? media::MediaKindName(disk->MediaKind, disk->Kind) : QString();
}

QString DescriptionCell(TItemHeader* rec, const TItemTextOptions& options) {
  const QString d = ItemDescription(rec);
  return options.fullDescription ? d : DescriptionLine(d);
}

// Positions shared by file entries and folders.
QString EntryText(TItemHeader* rec, int position, const TItemTextOptions& options) {
  auto* file = AsFile(rec);
  auto* folder = AsFolder(rec);
  const DosDateTime written = file ? file->WriteTime : folder->WriteTime;
  switch (position) {
    case cpName:
      return ItemName(rec);
    case cpExt:
      return ExtensionOf(ItemName(rec));
    case cpSize:
      if (rec == UpItem()) return {};
      return SizeText(ItemBytes(rec), options.formattedSizes);
    case cpDate:
      return DateText(written);
    case cpTime:
      return TimeText(written);
    case cpAttr:
      return AttributeLetters(file ? file->Attributes : folder->Attributes);
    case cpDescription:
      return DescriptionCell(rec, options);
    case cpCategory:
      return CategoryName(NodeCatalog(rec->Node), file ? file->Category : folder->Category);
    case cpDiskName: {
      DBNode* disk = ItemDiskNode(rec);
      return disk ? util::DisplayText(disk->Text) : QString();
    }
    case cpMediaType:
      return MediaTypeOf(ItemDisk(rec));
    case cpPath:
      return util::DisplayText(ItemPath(rec, file != nullptr, false));
    default:
      return {};
  }
}

QString DiskText(TDiskRec* disk, int position, const TItemTextOptions& options) {
  switch (position) {
    case cpName:
      return ItemName(disk);
    case cpExt:
      return MediaTypeOf(disk);
    case cpSize:
      return util::DisplayText(disk->VolumeLabel);
    case cpDate:
    case cpMediaType:
      return DiskSizeText(disk, dsTotal);
    case cpTime:
    case cpPath:
      return DiskSizeText(disk, dsFree);
    case cpAttr:
      return CatalogedOnText(disk->CatalogedOn);
    case cpDescription:
    case cpDiskDescription:
      return DescriptionCell(disk, options);
    case cpDiskName:
      return disk->Node ? util::DisplayText(disk->Node->rootNode()->Text) : QString();
    default:
      return {};
  }
}

QString CatalogText(TItemHeader* rec, int position) {
  switch (position) {
    case cpName:
      return ItemName(rec);
    case cpSize:
      return FormatSize(static_cast<double>(CatalogBytes(rec->Node)));
    case cpDiskName:
      return QString::number(rec->Node ? rec->Node->childCount() : 0);
    default:
      return {};
  }
}

}  // namespace

QString ItemName(TItemHeader* rec) {
  if (auto* f = AsFile(rec)) return util::DisplayText(f->Name, f->NameLength);
  return rec->Node ? util::DisplayText(rec->Node->Text) : QString();
}

QString ExtensionOf(const QString& name) {
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? QString() : name.mid(dot + 1);
}

QString AttributeLetters(uint8_t attributes) {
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
  const uint8_t number = category & 31;
  if (!catalog || number == 0) return {};
  for (const TCategory& c : catalog->Categories)
    if (c.Number == number) return util::DisplayText(c.Name);
  return {};
}

QString CatalogedOnText(double catalogedOn) {
  if (catalogedOn == 0) return {};
  const QDateTime t = util::FromDayCount(catalogedOn);
  if (!t.isValid() || !t.date().isValid()) return QStringLiteral("(unknown)");
  const QLocale locale;
  const QString date = locale.toString(t.date(), QLocale::ShortFormat);
  if (t.time().msecsSinceStartOfDay() == 0) return date;
  return date + ", " + locale.toString(t.time(), QLocale::ShortFormat);
}

QString ItemDescription(TItemHeader* rec) {
  if (auto* f = AsFile(rec)) return util::DisplayText(PText(f->Description).toByteArray());
  if (auto* f = AsFolder(rec)) return util::DisplayText(PText(f->Description).toByteArray());
  if (auto* d = AsDisk(rec)) return util::DisplayText(d->Description);
  if (auto* c = AsCatalog(rec)) return util::DisplayText(c->Description);
  return {};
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
  if (catalogNode)
    for (DBNode* disk : catalogNode->children())
      if (auto* d = AsDisk(disk->Data)) sum += DiskSize(d, dsTotal) / 10000;
  return sum;
}

QString ItemText(TItemHeader* rec, int position, const TItemTextOptions& options) {
  if (!rec) return {};
  if (AsFile(rec) || AsFolder(rec)) return EntryText(rec, position, options);
  if (auto* d = AsDisk(rec)) return DiskText(d, position, options);
  if (AsCatalog(rec)) return CatalogText(rec, position);
  return {};
}

}  // namespace browse
