#include "adddisk/CarryOver.h"

#include <algorithm>

#include "adddisk/LostDescriptions.h"
#include "catalogfile/CatalogReader.h"
#include "jobs/Job.h"
#include "util/Text.h"

namespace adddisk {

namespace {

// Folders walked between two fresh counts.
constexpr int kFoldersPerCount = 256;

QByteArray FoldedKey(QByteArrayView name) {
  return util::DisplayText(name.data(), name.size()).toCaseFolded().toUtf8();
}

// A file entry's name or a folder's node text.
QByteArrayView NameOf(const TItemHeader* rec) {
  if (ItemIs(rec, ikFile)) return static_cast<const TFileEntryRec*>(rec)->name();
  return rec->Node->Text;
}

QByteArrayView DescriptionOf(TItemHeader* rec) {
  if (TFileEntryRec* f = AsFile(rec)) return PText(f->Description);
  return PText(AsFolder(rec)->Description);
}

uint8_t CategoryOf(TItemHeader* rec) {
  if (TFileEntryRec* f = AsFile(rec)) return f->Category;
  return AsFolder(rec)->Category;
}

DosDateTime WriteTimeOf(const TItemHeader* rec) {
  if (ItemIs(rec, ikFile)) return static_cast<const TFileEntryRec*>(rec)->WriteTime;
  return static_cast<const TFolderRec*>(rec)->WriteTime;
}

// An old item with the very same name stands for the new one when the kind changed (a
// file became a folder or the reverse: the name alone says it) or when its write time,
// and for files the size, are unchanged.
bool SameThing(const TItemHeader* old, const TItemHeader* item) {
  if (ItemKind(old) != ItemKind(item)) return true;
  if (ItemIs(item, ikFile) &&
      static_cast<const TFileEntryRec*>(old)->Size != static_cast<const TFileEntryRec*>(item)->Size)
    return false;
  return WriteTimeOf(old) == WriteTimeOf(item);
}

// Categories and flag names give meaning to items without a description, which a folder
// without described files may hold; without them such folders have nothing to offer.
bool EveryFolderCounts(DBNode* disk) {
  const TCatalogRec* cat = NodeCatalog(disk);
  if (!cat) return false;
  return !cat->Categories.isEmpty() ||
         std::any_of(std::begin(cat->FlagNames), std::end(cat->FlagNames),
                     [](const QByteArray& n) { return !n.isEmpty(); });
}

// The old image's folder at the new folder's path, when it has anything to carry over; an
// archive listed as a folder changes with its file and keeps the rule of files.
TItemHeader* SamePathFolder(const TFolderRec* folder, DBNode* oldSamePath) {
  if (!oldSamePath || ItemIs(folder, ifArchive)) return nullptr;
  TFolderRec* old = AsFolder(oldSamePath->Data);
  if (!old || ItemIs(old, ifArchive)) return nullptr;
  return old->Description || old->Reserved || old->Category ? old : nullptr;
}

constexpr auto kByKey = [](const auto& a, const auto& b) { return a.key < b.key; };

QString FoundText(size_t n) { return QString("( Descriptions found so far: %1 )").arg(n); }

}  // namespace

void TCarryOverList::Collect(const std::vector<DBNode*>& disks, scan::TScanProgress& progress) {
  Clear();
  for (DBNode* disk : disks) {
    progress.SetPathLine(util::DisplayText(disk->Text));
    progress.SetFoundLine(FoundText(items_.size()));
    CollectNode(disk, EveryFolderCounts(disk), progress);
  }
  progress.SetFoundLine(QString());
  // Stable: among equal names the first in walk order is tried first.
  std::stable_sort(items_.begin(), items_.end(), kByKey);
}

// Depth-first, a node's sub-folders before its own record and file entries.
void TCarryOverList::CollectNode(DBNode* node, bool everyFolder, scan::TScanProgress& progress) {
  // Folders and chains are read in on the owner's thread, which alone changes the tree.
  std::vector<DBNode*> children;
  jobs::OnOwner([&] {
    EnsureSubfolders(node, false, false);
    children = node->children();
  });
  for (DBNode* child : children) CollectNode(child, everyFolder, progress);
  if (++visited_ % kFoldersPerCount == 0) progress.SetFoundLine(FoundText(items_.size()));
  if (TFolderRec* folder = AsFolder(node->Data)) {
    if (folder->Description || folder->Reserved || folder->Category) Add(folder, node->Text);
    if (!everyFolder && !ItemIs(folder, ifDescribedFiles)) return;
  }
  TItemHeader* holder = nullptr;
  jobs::OnOwner([&] { holder = EnsureFiles(node); });
  if (!holder) return;
  for (TFileEntryRec* e = holder->Next; e; e = e->Next)
    if (e->Description || e->Category) Add(e, e->name());
}

void TCarryOverList::Add(TItemHeader* rec, QByteArrayView name) {
  items_.push_back({FoldedKey(name), rec});
}

TItemHeader* TCarryOverList::Counterpart(const TItemHeader* item, QByteArrayView name) const {
  // The folded key narrows the search to every spelling of the name; only the exact bytes
  // make a counterpart (on case-sensitive media "README" and "readme" are two files).
  const auto range =
      std::equal_range(items_.begin(), items_.end(), TOldItem{FoldedKey(name), nullptr}, kByKey);
  for (auto it = range.first; it != range.second; ++it)
    if (NameOf(it->rec) == name && SameThing(it->rec, item)) return it->rec;
  return nullptr;
}

void TCarryOverList::CarryOver(TItemHeader* item, DBNode* holder, DBNode* oldSamePath) const {
  TFileEntryRec* file = AsFile(item);
  TFolderRec* folder = AsFolder(item);
  if ((!file && !folder) || (file ? file->Description : folder->Description)) return;
  TItemHeader* old = folder ? SamePathFolder(folder, oldSamePath) : nullptr;
  if (!old && !items_.empty()) old = Counterpart(item, NameOf(item));
  if (!old) return;
  const QByteArrayView description = DescriptionOf(old);
  if (file) {
    SetEntryDescription(file, description);
    file->Category = CategoryOf(old);
    // The disk's flag means the same as a folder's: its chain holds a description.
    if (!description.isEmpty()) SetItemKind(holder->Data, ifDescribedFiles, true);
    return;
  }
  SetFolderDescription(folder, description);
  folder->Category = CategoryOf(old);
  if (const TFolderRec* oldFolder = AsFolder(old)) folder->Reserved = oldFolder->Reserved;
}

void TCarryOverList::Clear() {
  items_.clear();
  items_.shrink_to_fit();
  visited_ = 0;
}

void TAddDiskHooks::CollectOldDescriptions(const scan::TScanRequest& request,
                                           scan::TScanProgress& progress) {
  std::vector<DBNode*> disks;
  if (request.updateDisk && !request.options.carryFromAllDisks)
    disks.push_back(request.updateDisk);
  else if (request.catalog)
    disks = request.catalog->children();
  list_.Collect(disks, progress);
}

void TAddDiskHooks::CarryOverDescription(TItemHeader* item, DBNode* holder,
                                         DBNode* oldSamePath) {
  list_.CarryOver(item, holder, oldSamePath);
}

void TAddDiskHooks::WalkComplete(DBNode* newDisk, DBNode* oldDisk) {
  lost_ = oldDisk ? LostDescriptions(oldDisk, newDisk) : 0;
}

void TAddDiskHooks::EndScan(bool succeeded) {
  list_.Clear();
  TArchiveListing::EndScan(succeeded);
}

}  // namespace adddisk
