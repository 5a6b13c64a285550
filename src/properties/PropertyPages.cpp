/*
 * Turns catalog records into the captions and texts of the properties pages, with no widgets
 * involved. Pages picks the builders that fit the subject, and each builder returns a filled TPage
 * by value. The builders lean on small formatters for dates, sizes, percentages and file types,
 * and on SubjectDiskNode and SubjectDisk to find the disk a subject belongs to. AdvancedPage
 * stands apart: Pages does not call it, so a caller asks for it directly. In a field the key
 * serves lookups, while the control names the label that is to show the text.
 */
#include "properties/PropertyPages.h"

#include <QLocale>
#include <QMimeDatabase>
#include <cmath>

#include "browse/ItemTexts.h"
#include "browse/SizeText.h"
#include "media/MediaKinds.h"
#include "media/VolumeSerial.h"
#include "properties/DiskUsage.h"
#include "util/DateTime.h"
#include "util/Text.h"

namespace properties {

namespace {

const QString kUnknown = QStringLiteral("(unknown)");
const QString kNotInCatalog = QStringLiteral("(not in catalog yet)");

// ScaledBytes counts ten-thousandths of a byte, so the division brings it back to bytes:
// 15,000,000 becomes 1500.
QString Short(ScaledBytes c) { return browse::FormatSize(static_cast<double>(c / 10000)); }

// "Disk Name:": the disk's name and its media kind.
QString DiskNameText(DBNode* diskNode) {
  // A missing node, or one that holds no disk record, gives an empty text.
  const TDiskRec* d = diskNode ? AsDisk(diskNode->Data) : nullptr;
  if (!d) return {};
  return util::DisplayText(diskNode->Text) + " (" + media::MediaKindName(d->MediaKind, d->Kind) +
         ")";
}

QString PathText(const QByteArray& path) { return util::DisplayText(path); }

}  // namespace

// The pointer leads into the fields list, so it is good only until that list changes or the page
// goes away.
const TField* TPage::Field(const QString& key) const {
  for (const TField& f : fields)
    if (f.key == key) return &f;
  return nullptr;
}

// An unknown key gives an empty string, just like a field whose text is empty; Field tells the two
// apart.
QString TPage::Text(const QString& key) const {
  const TField* f = Field(key);
  return f ? f->text : QString();
}

int RoundedPercent(long double part, long double whole) {
  // An empty whole counts as 100 percent, which also keeps zero out of the division.
  if (whole == 0) return 100;
  // nearbyint follows the current rounding mode, by default halves to even: 1 of 8 is 12.5 and
  // gives 12, 3 of 8 is 37.5 and gives 38.
  return static_cast<int>(std::nearbyint(static_cast<double>(part * 100 / whole)));
}

QString FileTypeText(const QString& fileName, bool member) {
  const QString prefix = member ? QStringLiteral("Compressed ") : QString();
  const QString ext = browse::ExtensionOf(fileName);
  if (ext.isEmpty()) return prefix + QStringLiteral("unknown file type");
  static const QMimeDatabase db;
  // MatchExtension goes by the name alone, so no such file has to exist; the base name "X" is a
  // mere carrier for the extension.
  const QMimeType type = db.mimeTypeForFile("X." + ext, QMimeDatabase::MatchExtension);
  // The default type means that the database does not know the extension. If "qqq" is such a one,
  // "abc.qqq" ends up as "QQQ file".
  if (type.isValid() && !type.isDefault() && !type.comment().isEmpty())
    return prefix + type.comment();
  return prefix + ext.toUpper() + QStringLiteral(" file");
}

QString DateTimeText(DosDateTime t) {
  const QDateTime d = util::UnpackDosDateTime(t);
  if (!d.isValid()) return kUnknown;
  const QLocale locale;
  return locale.toString(d.date(), QLocale::ShortFormat) + ", " +
         locale.toString(d.time(), QLocale::ShortFormat);
}

QString DateOnlyText(DosDateTime t) {
  const QDateTime d = util::UnpackDosDateTime(t);
  return d.isValid() ? QLocale().toString(d.date(), QLocale::ShortFormat) : kUnknown;
}

QString SizeWithBytes(int64_t bytes) {
  return browse::FormatSize(static_cast<double>(bytes)) + "  (" + browse::FormatBytes(bytes) +
         " Bytes)";
}

QString CompressedSizeText(uint32_t packed, int64_t size) {
  // A packed size of zero is taken as not known, even for an empty member.
  if (packed == 0) return kUnknown;
  // The saving is what is left of 100: 250 packed bytes out of 1000 are 25 percent, so 75 is
  // shown. A member that grew, say from 1000 to 1100, shows -10, and a size of zero or less shows
  // 0.
  const int saved = size > 0 ? 100 - RoundedPercent(packed, size) : 0;
  return browse::FormatSize(packed) + QStringLiteral("  (ratio: %1 %)").arg(saved);
}

// Climbs from the subject's node, which may be the disk itself, to the nearest node with a disk
// record. The result is null without a node or when no disk lies on the way up, as for a catalog.
DBNode* SubjectDiskNode(const TSubject& s) {
  DBNode* n = s.node;
  while (n && !AsDisk(n->Data)) n = n->parent();
  return n;
}

const TDiskRec* SubjectDisk(const TSubject& s) {
  // Without a node the medium stands in. It may be null too, so callers check the result.
  if (!s.node) return s.medium;
  DBNode* n = SubjectDiskNode(s);
  return n ? AsDisk(n->Data) : nullptr;
}

// Both arguments must be non-null. The holder decides the layout: Label13 to Label15 take packed
// size, modification time and CRC for an archive member, but three dates for other files, so look
// a value up by key and not by control.
TPage FilePage(DBNode* holder, TFileEntryRec* e) {
  const TFolderRec* folder = AsFolder(holder->Data);
  const bool member = folder && ItemIs(folder, ifArchive);
  TPage p{TPageKind::File, QStringLiteral("Properties")};
  p.name = util::DisplayText(e->Name, e->NameLength);
  p.descriptionCaption = QStringLiteral("File D&escription:");
  p.description = browse::ItemDescription(e);
  p.hasAttributes = true;
  p.attributes = e->Attributes;
  p.fields = {{"file_type", "Label11", "File Type:", FileTypeText(p.name, member)},
              {"file_size", "Label12", "File Size:", SizeWithBytes(e->Size)}};
  if (member) {
    // The CRC is padded to eight hex digits and put in capitals: 0x1A2B reads "00001A2B".
    p.fields += {{"compressed_size", "Label13", "Compressed Size:",
                  CompressedSizeText(e->PackedSize(), e->Size)},
                 {"modified", "Label14", "Last Modified on:", DateTimeText(e->WriteTime)},
                 {"crc", "Label15", "File CRC:",
                  QStringLiteral("%1").arg(e->Crc(), 8, 16, QLatin1Char('0')).toUpper()}};
  } else {
    p.fields += {{"created", "Label13", "Created on:", DateTimeText(e->CreationTime)},
                 {"modified", "Label14", "Last Modified on:", DateTimeText(e->WriteTime)},
                 {"accessed", "Label15", "Last Accessed on:", DateOnlyText(e->AccessTime)}};
  }
  p.fields += {{"disk_name", "Label16", "Disk Name:", DiskNameText(ItemDiskNode(e))},
               {"location", "Label17", "Location on Disk:", PathText(ItemPath(holder->Data, true, false))}};
  return p;
}

// The node must hold a folder record, as the result of AsFolder is used unchecked. An archive is a
// folder record with ifArchive set, so both share one layout and differ in title, captions and
// item type.
TPage FolderPage(DBNode* node) {
  TFolderRec* f = AsFolder(node->Data);
  const bool archive = ItemIs(f, ifArchive);
  TPage p{TPageKind::Folder, archive ? QStringLiteral("Archive file") : QStringLiteral("Folder info")};
  p.name = util::DisplayText(node->Text);
  p.descriptionCaption =
      archive ? QStringLiteral("Archive File Description:") : QStringLiteral("Folder Description:");
  p.description = browse::ItemDescription(f);
  p.hasAttributes = true;
  p.attributes = f->Attributes;
  QString type = QStringLiteral("Folder");
  if (archive) {
    // The kind of archive is read from its name only: "setup.exe" counts as self-extracted,
    // "a.zip" gives "Compressed file (ZIP)".
    const QString ext = browse::ExtensionOf(p.name).toUpper();
    type = ext == QLatin1String("EXE") ? QStringLiteral("Self-extracted compressed file")
                                       : "Compressed file (" + ext + ")";
  }
  // TotalSize is scaled by 10000 like ScaledBytes, so it is divided before being printed as bytes.
  p.fields = {
      {"item_type", "Label21", "Item Type:", type},
      {"size", "Label22", archive ? "File Size:" : "Folder Size:", SizeWithBytes(f->TotalSize / 10000)},
      {"created", "Label23", "Created on:", DateTimeText(f->CreationTime)},
      {"modified", "Label24", "Last Modified on:", DateTimeText(f->WriteTime)},
      {"accessed", "Label25", "Last Accessed on:", DateOnlyText(f->AccessTime)},
      {"disk_name", "Label26", "Disk Name:", DiskNameText(f->DiskNode)},
      {"location", "Label27", "Location on Disk:", PathText(ItemPath(f, true, false))},
  };
  return p;
}

// Serves both a disk in the tree and a medium still in a drive: the figures come from the record,
// the name and catalog from the node or, failing that, from the subject's drive and targetCatalog.
TPage DiskPage(const TSubject& s) {
  const TDiskRec* d = SubjectDisk(s);
  DBNode* diskNode = SubjectDiskNode(s);
  TPage p{TPageKind::Disk, QStringLiteral("Disk info")};
  p.name = diskNode ? util::DisplayText(diskNode->Text) : "Drive " + s.drive + ":";
  p.descriptionCaption = QStringLiteral("Disk D&escription:");
  // Without a record the page still has its name and caption, but no fields.
  if (!d) return p;
  p.description = util::DisplayText(d->Description);
  p.fields = {
      {"volume_label", "Label31", "Volume Label:", util::DisplayText(d->VolumeLabel)},
      {"media_type", "Label32", "Media Type:", media::MediaKindName(d->MediaKind, d->Kind)},
      {"serial_number", "Label33", "Serial No.:", media::FormatSerial(d->SerialNumber)},
      {"total_capacity", "Label34", "Total Capacity:", Short(DiskSize(d, dsTotal))},
      {"free_space", "Label35", "Free Space:", Short(DiskSize(d, dsFree))},
  };
  // This row goes in ahead of the catalog rows, so the order of the fields is not that of the
  // Label numbers.
  if (d->Kind & ifVirtualRoot)
    p.fields += {"virtual_root", "Label38", "Virtual Root Folder:", util::DisplayText(d->RootPath)};
  DBNode* catalog = diskNode ? diskNode->rootNode() : s.targetCatalog;
  p.fields += {{"catalog_name", "Label36", "Catalog Name:",
                catalog ? util::DisplayText(catalog->Text) : kNotInCatalog},
               {"updated", "Label37", "Updated in Catalog:",
                catalog ? browse::CatalogedOnText(d->CatalogedOn) : kNotInCatalog}};
  return p;
}

TPage AdvancedPage(const TSubject& s) {
  const TDiskRec* d = SubjectDisk(s);
  DBNode* diskNode = SubjectDiskNode(s);
  TPage p{TPageKind::Advanced, QStringLiteral("Advanced Disk Info")};
  // Taken from the disk page, so that both pages name the disk alike.
  p.name = DiskPage(s).name;
  if (!d) return p;
  const std::optional<int64_t> lost = LostBytes(diskNode);
  const QString unknownCount = QStringLiteral("?");
  // The file and folder counts read "?" for a medium without a node. The cluster size is widened
  // to 64 bits before multiplying; 512 bytes times 8 sectors gives "4096 B". For the lost bytes
  // the optional's presence is tested, so a known 0 is still printed as a size.
  p.fields = {
      {"file_system", "Label1", "File System:", util::DisplayText(d->FileSystem)},
      {"max_name_length", "Label2", "Max. Filename Length:", QString::number(d->MaxNameLength)},
      {"total_files", "Label3", "Total Files:", diskNode ? QString::number(d->FileCount) : unknownCount},
      {"total_folders", "Label4", "Total Folders:",
       diskNode ? QString::number(d->FolderCount) : unknownCount},
      {"bytes_per_sector", "Label5", "Bytes per Sector:", QString::number(d->BytesPerSector)},
      {"sectors_per_cluster", "Label6", "Sectors per Cluster:", QString::number(d->SectorsPerCluster)},
      {"cluster_size", "Label7", "Cluster Size:",
       QString::number(int64_t(d->BytesPerSector) * d->SectorsPerCluster) + " B"},
      {"lost", "Label8", "Lost in File System:",
       lost ? browse::FormatSize(static_cast<double>(*lost)) : kUnknown},
  };
  return p;
}

// One pass over the direct children puts each disk into exactly one class, so the class counts add
// up to the number of disks. Children without a disk record are skipped.
TPage CatalogPage(DBNode* catalog) {
  TCatalogRec* c = AsCatalog(catalog->Data);
  TPage p{TPageKind::Catalog, QStringLiteral("Catalog info")};
  p.name = util::DisplayText(catalog->Text);
  p.descriptionCaption = QStringLiteral("Catalog D&escription:");
  p.description = util::DisplayText(c->Description);
  // Classes comes last, so its value is the number of real classes and sizes both arrays.
  enum { CdRom, Hard, Floppy, Removable, Virtual, Other, Classes };
  int count[Classes] = {};
  ScaledBytes capacity[Classes] = {};
  ScaledBytes total = 0, used = 0;
  int64_t files = 0, folders = 0, disks = 0;
  for (DBNode* n : catalog->children()) {
    const TDiskRec* d = AsDisk(n->Data);
    if (!d) continue;
    int cls = Other;
    // The virtual root test must come first: such a disk has a media kind as well and would
    // otherwise be counted under it. What matches no test stays in Other.
    if (d->Kind & ifVirtualRoot)
      cls = Virtual;
    else if (d->MediaKind == media::mkCdRom)
      cls = CdRom;
    else if (d->MediaKind == media::mkHardDisk)
      cls = Hard;
    else if (media::IsFloppyKind(d->MediaKind))
      cls = Floppy;
    else if (d->MediaKind == media::mkRemovable)
      cls = Removable;
    ++count[cls];
    capacity[cls] += DiskSize(d, dsTotal);
    total += DiskSize(d, dsTotal);
    used += DiskSize(d, dsUsed);
    files += d->FileCount;
    folders += d->FolderCount;
    ++disks;
  }
  auto classText = [&](int cls) {
    QString t = QString::number(count[cls]);
    // A class without disks shows a bare "0", with no total.
    if (count[cls] > 0) t += " (total " + Short(capacity[cls]) + ")";
    return t;
  };
  p.fields = {
      {"disks", "Label42", "Disks in Catalog:", QString::number(disks)},
      {"total_storage", "Label43", "Total Storage Space:", Short(total)},
      {"total_used", "Label44", "Total Used Space:", Short(used)},
      {"cd_roms", "Label45", "CD-ROMs:", classText(CdRom)},
      {"hard_disks", "Label46", "Hard disks:", classText(Hard)},
      {"floppy_disks", "Label47", "Floppy disks:", classText(Floppy)},
      {"removable", "Label48", "Removable:", classText(Removable)},
      {"virtual_disks", "Label49", "Virtual disks:", classText(Virtual)},
      {"other", "Label50", "Other:", classText(Other)},
      {"total_files", "Label51", "Total Files:", QString::number(files)},
      {"total_folders", "Label52", "Total Folders:", QString::number(folders)},
  };
  return p;
}

QList<TPage> Pages(const TSubject& s) {
  QList<TPage> pages;
  if (s.entry && s.node) pages << FilePage(s.node, s.entry);
  // For an entry this is the folder holding it. An entry in a folder thus gives file, folder and
  // disk pages, one whose holder is no folder gives file and disk.
  const bool folder = s.node && AsFolder(s.node->Data);
  if (folder) pages << FolderPage(s.node);
  // A subject without a node lands here as well and gets the disk page of its medium.
  if (!s.node || !AsCatalog(s.node->Data)) {
    pages << DiskPage(s);
  } else if (pages.isEmpty()) {
    pages << CatalogPage(s.node);
  }
  return pages;
}

}  // namespace properties
