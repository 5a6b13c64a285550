/*
 * Builds the three status bar texts from catalog records already in memory. The item text picks
 * its wording by record type, leaving folders and archives to a helper that counts the node's
 * children; the totals text sums bytes over the given records.
 */
#include "browse/StatusTexts.h"

#include <QLocale>

#include "browse/ItemTexts.h"
#include "browse/SizeText.h"
#include "media/MediaKinds.h"
#include "util/DateTime.h"
#include "util/Text.h"

namespace browse {

namespace {

QString FolderStatus(TFolderRec* folder) {
  const bool archive = ItemIs(folder, ifArchive);
  QString s = ItemName(folder) + " (" + (archive ? "compressed archive file" : "folder") + "), " +
              FormatSize(static_cast<double>(folder->TotalSize / 10000));
  // A zero total ends the text here, without counts, even when the node has children.
  if (folder->TotalSize == 0) return s;
  // Child nodes that are archives count as files, the others as subfolders. With three children,
  // one an archive, and a FileCount of 5, the counts are 2 subfolders and 6 files.
  int folders = 0, archives = 0;
  if (folder->Node)
    for (DBNode* child : folder->Node->children())
      (child->Data && ItemIs(child->Data, ifArchive) ? archives : folders) += 1;
  return s + (archive ? " includes " : " in ") + util::CountText(folders, "subfolder") + ", " +
         util::CountText(int64_t(folder->FileCount) + archives, "file");
}

}  // namespace

QString CatalogStateText(DBNode* selected) {
  const TCatalogRec* cat = NodeCatalog(selected);
  if (!cat) return QStringLiteral("Empty");
  return cat->Modified ? QStringLiteral("Modified") : QStringLiteral("Loaded");
}

QString ItemStatusText(TItemHeader* rec) {
  if (!rec) return {};
  // Tested before the types: the up item is itself a folder record and would otherwise be
  // described as one.
  if (rec == UpItem()) return QStringLiteral("Previous folder...");
  if (auto* f = AsFile(rec)) {
    const QDateTime written = util::UnpackDosDateTime(f->WriteTime);
    return ShownPath(ItemName(rec)) + (ItemIs(rec, ifArchive) ? " (compressed file)" : "") + ", " +
           FormatSize(static_cast<double>(f->Size)) + ", " +
           (written.isValid() ? QLocale().toString(written.date(), QLocale::ShortFormat)
                              : QStringLiteral("(unknown)"));
  }
  // Archives held as folder records come here too, and FolderStatus words them differently.
  if (auto* f = AsFolder(rec)) return FolderStatus(f);
  if (auto* d = AsDisk(rec))
    return ItemName(rec) + " (" + media::MediaKindName(d->MediaKind, d->Kind) + "), " +
           FormatSize(static_cast<double>(DiskSize(d, dsTotal) / 10000)) + ", free " +
           FormatSize(static_cast<double>(DiskSize(d, dsFree) / 10000));
  if (auto* c = AsCatalog(rec))
    return ItemName(rec) + " (" +
           (c->FileName.isEmpty() ? QStringLiteral("no filename") : c->FileName) +
           "), total disks: " + QString::number(rec->Node ? rec->Node->childCount() : 0);
  return {};
}

QString TotalsText(const std::vector<TItemHeader*>& records, bool selection) {
  int64_t bytes = 0;
  for (TItemHeader* rec : records) bytes += ItemBytes(rec);
  // Counts records, not bytes, so one that adds 0 bytes is still an item.
  const int64_t n = static_cast<int64_t>(records.size());
  return QString(selection ? "Selected: " : "Total: ") + util::CountText(n, "item") + ", " +
         FormatSize(static_cast<double>(bytes));
}

}  // namespace browse
