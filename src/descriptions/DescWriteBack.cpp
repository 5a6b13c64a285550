/*
 * Reads and stores the description of a catalog, disk, folder or file entry. When an entry is
 * given it decides the target and the node's own record is left alone. Storing also updates the
 * holder's described-files flag and marks the owner modified.
 */
#include "descriptions/DescWriteBack.h"

#include "descfiles/DescTargets.h"
#include "descfiles/DescText.h"
#include "util/Text.h"

namespace descriptions {

namespace {

QByteArrayView StoredDescription(DBNode* node, TFileEntryRec* entry) {
  if (entry) return descfiles::DescriptionOf(entry);
  if (TCatalogRec* c = AsCatalog(node->Data)) return c->Description;
  return descfiles::DescriptionOf(node->Data);
}

// Whether any entry of the holder's chain has a description.
bool AnyDescribed(TItemHeader* holder) {
  for (TFileEntryRec* e = holder->Next; e; e = e->Next)
    if (e->Description) return true;
  return false;
}

}  // namespace

QString ItemDescription(DBNode* node, TFileEntryRec* entry) {
  const QByteArrayView stored = StoredDescription(node, entry);
  return util::DisplayText(stored.data(), stored.size());
}

bool WriteBackDescription(DBNode* node, TFileEntryRec* entry, const QString& text) {
  // Compared before cleaning, so unedited text changes nothing, even where normalising would alter
  // it.
  if (text == ItemDescription(node, entry)) return false;
  // The cut counts characters and comes before the UTF-8 conversion, so it cannot split a byte
  // sequence.
  const QByteArray cleaned =
      descfiles::LeftChars(descfiles::NormalizeDescription(text), kMaxDescriptionChars).toUtf8();
  if (entry) {
    descfiles::SetDescriptionOf(entry, cleaned);
    // The holder of the chain, a folder or (for files in the root) the disk.
    TItemHeader* holder = entry->Node->Data;
    // Worked out after the new text is stored: clearing one description must leave the flag set
    // while another entry still has one. The description export relies on this flag to skip
    // folders.
    SetItemKind(holder, ifDescribedFiles, AnyDescribed(holder));
  } else if (TCatalogRec* c = AsCatalog(node->Data)) {
    c->Description = cleaned;
  } else {
    descfiles::SetDescriptionOf(node->Data, cleaned);
  }
  if (!entry && AsCatalog(node->Data))
    MarkCatalogModified(node, true);
  else
    MarkDiskModified(entry ? entry->Node : node, true);
  return true;
}

}  // namespace descriptions
