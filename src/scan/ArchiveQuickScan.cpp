#include "scan/ArchiveQuickScan.h"

#include <algorithm>

#include "settings/ArchiveTypeCodes.h"
#include "catalogfile/CatalogReader.h"
#include "scan/Clusters.h"
#include "util/Text.h"

namespace scan {

namespace {

constexpr size_t kOldNamesRoom = 1024;

constexpr auto kByText = [](const DBNode* a, const DBNode* b) { return a->Text < b->Text; };

// Points the record and its members at `node` (the chain's holder).
void Rehome(TFolderRec* rec, DBNode* node, DBNode* diskNode) {
  rec->Node = node;
  rec->DiskNode = diskNode;
  // The cached path was made for the record's former place in the tree.
  FreePText(rec->PathCache);
  rec->PathCache = nullptr;
  for (TFileEntryRec* e = rec->Next; e; e = e->Next) e->Node = node;
}

// The old child named `name`, from the directory's sorted list (made on first use).
DBNode* OldChild(TScanDirectory& dir, DBNode* oldNode, const QByteArray& name) {
  if (!dir.oldChildrenSorted) {
    EnsureSubfolders(oldNode, false, false);
    dir.oldChildren.reserve(std::max(kOldNamesRoom, oldNode->children().size()));
    dir.oldChildren.assign(oldNode->children().begin(), oldNode->children().end());
    std::sort(dir.oldChildren.begin(), dir.oldChildren.end(), kByText);
    dir.oldChildrenSorted = true;
  }
  // A node on the stack serves as the search key, since the comparison looks at nothing but Text.
  DBNode key;
  key.Text = name;
  auto it = std::lower_bound(dir.oldChildren.begin(), dir.oldChildren.end(), &key, kByText);
  return it != dir.oldChildren.end() && (*it)->Text == name ? *it : nullptr;
}

// A GZIP file holding a tar was once listed as its one member, the tar; it is read again
// to list the tar's members.
bool ListedAsOneTar(const QByteArray& name, TFolderRec* rec) {
  if (settings::ArchiveTypeOf(util::DisplayText(name)) != settings::acGZ || rec->FileCount != 1)
    return false;
  const QByteArrayView only = rec->Next ? rec->Next->name() : QByteArrayView();
  return only.size() >= 4 && only.last(4).compare(".tar", Qt::CaseInsensitive) == 0;
}

}  // namespace

bool TReusedArchives::TakeOver(TScanDirectory& dir, const TArchiveFile& file, DBNode* oldNode) {
  DBNode* old = OldChild(dir, oldNode, file.name);
  TFolderRec* rec = old ? AsFolder(old->Data) : nullptr;
  // A record already taken over (its node is another) is not taken twice.
  if (!rec || !ItemIs(rec, ifArchive) || rec->Node != old || rec->WriteTime != file.writeTime ||
      rec->TotalSize != ScaledBytes(file.size) * 10000)
    return false;
  if (!EnsureFiles(old) || ListedAsOneTar(file.name, rec)) return false;
  DBNode* node = dir.node->tree()->AddChild(dir.node, old->Text, rec);
  node->ImageIndex = old->ImageIndex;
  node->SelectedIndex = old->SelectedIndex;
  reused_.push_back({old, node, rec->DiskNode});
  Rehome(rec, node, dir.diskNode);
  dir.clusters += ClustersOf(file.size, dir.clusterSize);
  dir.disk->ArchivedFileCount += rec->FileCount;
  ++dir.disk->FileCount;
  if (dir.folder) dir.folder->TotalSize += rec->TotalSize;
  return true;
}

void TReusedArchives::Settle(bool succeeded) {
  for (const TReused& r : reused_) {
    if (succeeded) {
      // Keeps the later deletion of the old disk from reaching the record.
      r.oldNode->Data = nullptr;
      continue;
    }
    // Must come before the new node's pointer is cleared, because the record is reached through
    // it.
    Rehome(AsFolder(r.newNode->Data), r.oldNode, r.oldDiskNode);
    r.newNode->Data = nullptr;
  }
  reused_.clear();
}

}  // namespace scan
