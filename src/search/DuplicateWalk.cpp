/*
 * Runs the duplicate search in two steps on one host: Collect walks the scope and fills items_ and
 * disks_, then Group hands both to GroupDuplicates and sends the resulting groups out as hits.
 * Files, folders and disks draw their collection numbers from the same order_ counter. position_
 * runs against the scope's total while collecting; grouping reports against the number of
 * candidates instead. Both steps poll cancelled_ and can end early.
 */
#include "search/DuplicateWalk.h"

#include "util/Abort.h"

namespace search {

namespace {
constexpr int64_t kProgressStep = 1024;
}  // namespace

QString NoDuplicateCriterionText() {
  return "Please select at least one criterion for duplicate files.";
}

TDuplicateWalk::TDuplicateWalk(TDuplicateCriteria criteria, TSearchScope scope,
                               QSet<const TItemHeader*> listed, TSearchHost& host)
    : c_(std::move(criteria)), scope_(std::move(scope)), listed_(std::move(listed)), host_(host) {}

void TDuplicateWalk::Run() {
  if (!c_.AnyKey()) return;
  // A failure or a cancel ends the search; groups already reported stay.
  Guarded([&] {
    host_.Phase(true);
    Collect();
    if (cancelled_) return;
    Group();
  });
}

void TDuplicateWalk::Collect() {
  const TSearchCriteria& f = c_.Filter;
  total_ = ScopeTotal(scope_, f);
  // Every item of the scope is a candidate unless names filter them: room for all at once
  // spares the copies (and twice the memory) of growing.
  if (!f.ByName) items_.reserve(size_t(total_));
  for (const TScopeCatalog& cat : scope_) {
    for (const TScopeDisk& d : cat.disks) {
      if (cancelled_) return;
      // The nodes walked may add up to less than the disk's share, for instance when one yields no
      // record, so after each disk the position is set to start plus share. From 5000, a disk with
      // 20 folders and 300 files ends at 5321 when all three kinds are searched.
      const int64_t start = position_;
      int64_t share = 0;
      if (f.ForDisks) {
        share = 1;
        Advance(1);
        if (!listed_.contains(d.disk)) {
          TDupDisk disk;
          disk.rec = d.disk;
          disk.label = d.disk->VolumeLabel;
          disk.size = d.bytes * 10000;
          disk.serial = d.disk->SerialNumber;
          disk.order = order_++;
          disk.bucket = NameBucket(d.name);
          disk.mediaKind = d.disk->MediaKind;
          disks_.push_back(std::move(disk));
        }
      }
      if (f.ForFiles || f.ForFolders) WalkNode(d.node);
      if (f.ForFolders) share += d.folders;
      if (f.ForFiles) share += d.files;
      position_ = start;
      Advance(share);
    }
  }
}

void TDuplicateWalk::WalkNode(DBNode* node) {
  const TSearchCriteria& f = c_.Filter;
  const TNodeVisit v = host_.Enter(node, f, TChainUse::Load, {});
  NoteUnreadable(v.unreadable);
  if (!v.rec) return;
  const bool isFolder = ItemKind(v.kind) == ikFolder;
  const bool archive = isFolder && (v.kind & ifArchive);
  // An archive has a folder's record but is selected by ForFiles; kindClass 2 then places it among
  // the files.
  if (isFolder && (archive ? f.ForFiles : f.ForFolders)) {
    Advance(1);
    auto* folder = static_cast<TFolderRec*>(v.rec);
    AddItem(folder, v.name, folder->TotalSize, folder->WriteTime, folder->Attributes,
            archive && c_.ArchivesAsFiles ? 2 : 1);
  }
  if (v.examineFiles) {
    if (archive && !f.InsideArchives) {
      Advance(v.fileCount);
    } else {
      int64_t examined = 0;
      for (TFileEntryRec* e = v.first; e && !cancelled_; e = e->Next, ++examined)
        AddItem(e, e->name(), e->Size * 10000, e->WriteTime, e->Attributes, 2);
      Advance(examined);
    }
  }
  for (DBNode* child : v.children) {
    if (cancelled_) break;
    WalkNode(child);
  }
}

void TDuplicateWalk::AddItem(TItemHeader* rec, QByteArrayView name, ScaledBytes size,
                             DosDateTime date, uint8_t attributes, uint8_t kindClass) {
  if (listed_.contains(rec)) return;
  if (c_.Filter.ByName && !NameMatches(c_.Filter, name)) return;
  TDupCandidate item;
  item.rec = rec;
  // Stays 0 for every item when names are not compared, so the hash tells no two apart.
  if (c_.Keys.name) item.nameHash = NameHash(name);
  item.size = size;
  item.date = date;
  item.order = order_++;
  item.bucket = NameBucket(name);
  item.kindClass = kindClass;
  item.attributes = attributes;
  items_.push_back(std::move(item));
}

void TDuplicateWalk::Advance(int64_t n) {
  const int64_t before = position_;
  position_ += n;
  // Reports only when a multiple of 1024 is crossed or n is itself that large: 1000 plus 30
  // reports, 1030 plus 30 does not.
  if (n < kProgressStep && before / kProgressStep == position_ / kProgressStep) return;
  host_.Progress(position_, total_, Collected());
}

void TDuplicateWalk::Group() {
  // Taken before the vectors are moved away, because Collected() counts their elements.
  const int64_t collected = Collected();
  host_.Phase(false);
  host_.Progress(0, collected, 0);
  const auto groups = GroupDuplicates(std::move(items_), std::move(disks_), c_.Keys, cancelled_,
                                      [&](int64_t done) { host_.Progress(done, collected, 0); });
  items_.clear();
  disks_.clear();
  std::vector<TItemHeader*> hits;
  for (const auto& group : groups) {
    if (cancelled_) break;
    if (OnGroup) OnGroup(group);
    hits.insert(hits.end(), group.begin(), group.end());
    found_ += int(group.size());
    // Tested after a whole group, so a batch never splits one and may exceed 4096.
    if (hits.size() >= 4096) {
      host_.Hits(std::move(hits));
      hits.clear();
      host_.Progress(collected, collected, found_);
    }
  }
  // Reached after a cancel too: groups already passed to OnGroup still go out.
  if (!hits.empty()) host_.Hits(std::move(hits));
  host_.Progress(collected, collected, found_);
}

}  // namespace search
