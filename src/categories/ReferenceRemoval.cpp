#include "categories/ReferenceRemoval.h"

#include "catalogfile/CatalogReader.h"
#include "categories/CategoryBits.h"
#include "model/Model.h"

namespace categories {

namespace {

struct Remover {
  const QSet<uint8_t>& deleted;
  uint8_t flagBits;
  int changed = 0;

  // True when the byte changed.
  bool Clean(uint8_t& category) {
    uint8_t next = category & ~flagBits;
    if (deleted.contains(CategoryNumber(next))) next = WithNumber(next, 0);
    if (next == category) return false;
    category = next;
    ++changed;
    return true;
  }

  void Visit(DBNode* node) {
    EnsureSubfolders(node, false, false);
    TItemHeader* rec = node->Data;
    const bool wasLoaded = ChainLoaded(rec);
    EnsureFiles(node);
    bool chainChanged = false;
    for (TFileEntryRec* e = rec->Next; e; e = e->Next) chainChanged |= Clean(e->Category);
    bool anyChanged = chainChanged;
    if (auto* f = AsFolder(rec)) anyChanged |= Clean(f->Category);
    if (anyChanged) MarkDiskModified(node, true);
    // A chain read only to be looked at goes again (the search does the same); unloading
    // refuses on its own while the disk has unsaved changes.
    if (!wasLoaded && !chainChanged) ReleaseItems(node, false, true);
    for (DBNode* child : node->children()) Visit(child);
  }
};

}  // namespace

int RemoveReferences(DBNode* catalogNode, const QSet<uint8_t>& deleted, uint8_t flagBits) {
  Remover r{deleted, flagBits};
  if (deleted.isEmpty() && flagBits == 0) return 0;
  for (DBNode* disk : catalogNode->children())
    if (AsDisk(disk->Data)) r.Visit(disk);
  return r.changed;
}

}  // namespace categories
