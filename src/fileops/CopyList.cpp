/*
 * Turns a selection into an ordered copy list free of duplicates. PrepareCopyList first collects
 * the copyable items together with the nodes of the selected plain folders, then sorts them by
 * precomputed keys, and last drops what Covered finds below one of those folders. The folder set
 * must be complete before that check, since a folder may follow its contents in the selection.
 */
#include "fileops/CopyList.h"

#include <QSet>
#include <algorithm>

#include "util/Text.h"

namespace fileops {

bool IsPlainFolder(TItemHeader* rec) {
  return rec && rec != UpItem() && AsFolder(rec) && !ItemIs(rec, ifArchive);
}

bool IsCopyable(TItemHeader* rec) {
  if (!rec || rec == UpItem()) return false;
  if (AsFolder(rec)) return true;
  return AsFile(rec) && !ItemIs(rec, ifArchive);
}

namespace {

// Case-folded texts are computed once per item, so the comparisons in the sort need not rebuild
// them.
struct TSortKey {
  DBNode* diskNode;
  QString disk;
  QString path;
  bool folder;
  TItemHeader* rec;
};

QString Folded(const QByteArray& text) { return util::DisplayText(text).toCaseFolded(); }

TSortKey KeyOf(TItemHeader* rec) {
  DBNode* disk = ItemDiskNode(rec);
  const bool folder = IsPlainFolder(rec);
  // A plain folder is keyed by its own path and a file by its holder's, so "\DOC" and the files
  // directly in it share a key path.
  return {disk, disk ? Folded(disk->Text) : QString(), Folded(ItemPath(rec, folder, true)), folder, rec};
}

// Whether the copy of a selected folder includes `rec`: its files always, the rest below
// it only with sub-folders.
bool Covered(TItemHeader* rec, const QSet<DBNode*>& folders, bool withSubfolders) {
  if (!withSubfolders && !AsFile(rec)) return false;
  // A folder's search starts at its parent, otherwise each selected folder would cover itself and
  // vanish from the list.
  DBNode* holder = AsFile(rec) ? rec->Node : (rec->Node ? rec->Node->parent() : nullptr);
  for (DBNode* n = holder; n; n = n->parent()) {
    if (folders.contains(n)) return true;
    // Without sub-folders only the direct holder counts, so the climb ends after one step.
    if (!withSubfolders) break;
  }
  return false;
}

}  // namespace

std::vector<TItemHeader*> PrepareCopyList(const std::vector<TItemHeader*>& items,
                                          bool withSubfolders) {
  QSet<DBNode*> folders;
  QSet<TItemHeader*> seen;
  std::vector<TSortKey> keys;
  for (TItemHeader* rec : items) {
    if (!IsCopyable(rec) || seen.contains(rec)) continue;
    seen.insert(rec);
    if (IsPlainFolder(rec)) folders.insert(rec->Node);
    keys.push_back(KeyOf(rec));
  }
  std::stable_sort(keys.begin(), keys.end(), [](const TSortKey& a, const TSortKey& b) {
    if (int c = a.disk.compare(b.disk)) return c < 0;
    // Disks of the same name in two catalogs stay apart: one medium is asked for at a time.
    if (a.diskNode != b.diskNode) return std::less<DBNode*>()(a.diskNode, b.diskNode);
    if (int c = a.path.compare(b.path)) return c < 0;
    // On equal paths the folder goes first; the stable sort leaves files of one folder in the
    // order they were selected.
    return a.folder && !b.folder;
  });
  std::vector<TItemHeader*> out;
  for (const TSortKey& k : keys)
    if (!Covered(k.rec, folders, withSubfolders)) out.push_back(k.rec);
  return out;
}

}  // namespace fileops
