#include "search/SearchWalk.h"

#include <deque>

#include "catalogfile/CatalogFormat.h"
#include "catalogfile/CatalogReader.h"
#include "util/Abort.h"
#include "util/SharedFile.h"
#include "util/StreamErrors.h"
#include "util/Text.h"

namespace search {

namespace {
// Progress is reported once per this many single steps.
constexpr int64_t kProgressStep = 128;
// Nodes entered ahead of the one being finished (a chain without a section to look at is
// loaded when its node is entered).
constexpr size_t kEnterAhead = 16;
}  // namespace

TNodeVisit VisitNode(DBNode* node, const TSearchCriteria& c, TChainUse use,
                     QByteArrayView section) {
  TNodeVisit v;
  TItemHeader* rec = node->Data;
  TFolderRec* folder = rec ? AsFolder(rec) : nullptr;
  TDiskRec* disk = rec ? AsDisk(rec) : nullptr;
  if (!folder && !disk) return v;
  const TCatalogRec* cat = NodeCatalog(node);
  // A description-only search skips chains the file marks as holding no description.
  const bool undescribed = c.DescriptionOnly && cat && cat->FileOffsetsValid &&
                           !ItemIs(rec, ifDescribedFiles);
  v.examineFiles = c.ForFiles && !undescribed;
  const bool loaded = ChainLoaded(rec);
  const QString path = util::DisplayText(ItemPath(rec, true, true));
  if (v.examineFiles && !loaded && use == TChainUse::Look) v.section = ChainSection(node);
  if (v.examineFiles && !loaded && !v.section.file) {
    bool damaged = false;
    try {
      EnsureFiles(node, section, &damaged);
    } catch (const EStreamError& e) {
      v.unreadable = e.message();
    }
    if (damaged && v.unreadable.isEmpty())
      v.unreadable = "The files of \"" + path + "\" could not all be read: the catalog file may be damaged.";
    // The search tells the damage in its own words: the window does not tell it again.
    if (damaged) TakeReadProblems(node);
    v.loadedBySearch = ChainLoaded(rec);
  }
  try {
    EnsureSubfolders(node, false, false);
  } catch (const EStreamError& e) {
    v.unreadable += QString(v.unreadable.isEmpty() ? "" : "\n") + "The sub-folders of \"" +
                    path + "\" could not be read: " + e.message();
  }
  v.rec = rec;
  v.kind = rec->Kind;
  v.name = node->Text;
  v.first = v.examineFiles ? rec->Next : nullptr;
  v.fileCount = folder ? folder->FileCount : disk->RootFileCount;
  v.children = node->children();
  return v;
}

void ReleaseVisited(DBNode* node) { ReleaseItems(node, false, true); }

QString IncompleteSearchText() {
  return "The search could not read all of the catalog: items that match may be missing.";
}

void TWalk::NoteUnreadable(const QString& why) {
  if (!why.isEmpty() && !unreadable_.contains(why)) unreadable_ << why;
}

void TWalk::Guarded(const std::function<void()>& walk) {
  try {
    walk();
  } catch (const EAbort&) {
    // A cancel: what was found stays, nothing was left unread for a fault.
  } catch (const EStreamError& e) {
    NoteUnreadable(e.message());
  } catch (const std::exception& e) {
    NoteUnreadable("The search ended early: " + QString::fromLocal8Bit(e.what()));
  }
}

int64_t ScopeTotal(const TSearchScope& scope, const TSearchCriteria& c) {
  int64_t total = 0;
  for (const TScopeCatalog& cat : scope)
    for (const TScopeDisk& d : cat.disks) {
      if (c.ForDisks) total += 1;
      if (c.ForFolders) total += d.folders;
      if (c.ForFiles) total += d.files;
    }
  return total;
}

TSearchWalk::TSearchWalk(TSearchCriteria criteria, TSearchScope scope,
                         QSet<const TItemHeader*> listed, TSearchHost& host)
    : c_(std::move(criteria)),
      nameOnly_(NameIsOnlyCondition(c_)),
      scope_(std::move(scope)),
      listed_(std::move(listed)),
      host_(host) {}

void TSearchWalk::Run() {
  total_ = ScopeTotal(scope_, c_);
  TSectionLooker looker(c_, cancelled_);
  Guarded([&] {
    for (const TScopeCatalog& cat : scope_) {
      if (cancelled_) break;
      for (const TScopeDisk& d : cat.disks) {
        if (cancelled_) break;
        const int64_t start = position_;
        int64_t share = 0;
        if (c_.ForDisks) {
          share = 1;
          Consider(d.disk, DiskValues(d.disk, d.kind, d.name, d.bytes, cat.catalog));
        }
        if (c_.ForFiles || c_.ForFolders) WalkTree(d.node, cat, looker);
        if (c_.ForFolders) share += d.folders;
        if (c_.ForFiles) share += d.files;
        // Each disk ends at its share however many items the walk really met.
        position_ = start;
        Advance(share);
      }
    }
  });
  Flush();
}

bool TSearchWalk::SkippedArchive(const TNodeVisit& v) const {
  return ItemKind(v.kind) == ikFolder && (v.kind & ifArchive) && !c_.InsideArchives;
}

struct TSearchWalk::TEntered {
  DBNode* node;
  TNodeVisit visit;
  std::shared_ptr<TSectionLook> look;  // its chain's section, being looked at
};

void TSearchWalk::WalkTree(DBNode* root, const TScopeCatalog& cat, TSectionLooker& looker) {
  std::vector<DBNode*> toEnter{root};
  std::deque<TEntered> entered;
  while (!cancelled_) {
    const bool room = entered.empty() || (entered.size() < kEnterAhead && looker.HasRoom());
    if (!toEnter.empty() && room) {
      DBNode* node = toEnter.back();
      toEnter.pop_back();
      TEntered at{node, host_.Enter(node, c_, TChainUse::Look, {}), nullptr};
      const TNodeVisit& v = at.visit;
      NoteUnreadable(v.unreadable);
      if (!v.rec) continue;
      toEnter.insert(toEnter.end(), v.children.rbegin(), v.children.rend());
      if (v.examineFiles && v.section.file && !SkippedArchive(v))
        at.look = looker.Submit(v.section, cat.catalog);
      entered.push_back(std::move(at));
    } else if (!entered.empty()) {
      Finish(entered.front(), cat, looker);
      entered.pop_front();
    } else {
      break;
    }
  }
  // Cancelled: chains read for nodes entered but not finished are given back all the same.
  for (const TEntered& at : entered)
    if (at.visit.loadedBySearch) host_.Release(at.node);
}

void TSearchWalk::Finish(TEntered& at, const TScopeCatalog& cat, TSectionLooker& looker) {
  TNodeVisit& v = at.visit;
  const int before = found_;
  const bool isFolder = ItemKind(v.kind) == ikFolder;
  const bool archive = isFolder && (v.kind & ifArchive);
  if (isFolder && (archive ? c_.ForFiles : c_.ForFolders)) {
    Advance(1);
    Consider(v.rec, FolderValues(static_cast<TFolderRec*>(v.rec), v.kind, v.name, cat.catalog));
  }
  if (v.examineFiles) {
    if (SkippedArchive(v)) {
      Advance(v.fileCount);
    } else if (at.look) {
      looker.Wait(*at.look);
      FinishSection(at.node, v, *at.look, cat);
      looker.Recycle(std::move(at.look));
    } else {
      WalkChain(v.first, cat);
    }
  }
  if (v.loadedBySearch && found_ == before) {
    host_.Release(at.node);
  } else if (v.loadedBySearch && !host_.KeepsHits()) {
    Flush();
    host_.Release(at.node);
  }
}

void TSearchWalk::FinishSection(DBNode* node, TNodeVisit& v, TSectionLook& look,
                                const TScopeCatalog& cat) {
  const int64_t start = position_;
  Advance(look.entries);
  if (cancelled_ || (look.hits.empty() && !look.damaged)) return;
  // A whole section read here is not read again for its records.
  const QByteArrayView read(look.bytes.data(), look.damaged ? 0 : v.section.size);
  const TNodeVisit loaded = host_.Enter(node, c_, TChainUse::Load, read);
  NoteUnreadable(loaded.unreadable);
  v.loadedBySearch = loaded.loadedBySearch;
  if (look.damaged) {
    position_ = start;
    WalkChain(loaded.first, cat);
    return;
  }
  // The records are matched again: the chain may have been loaded meanwhile by someone
  // else, from a file changed since the walk read it.
  TFileEntryRec* e = loaded.first;
  int32_t at = 0;
  for (const int32_t hit : look.hits) {
    for (; e && at < hit; ++at) e = e->Next;
    if (!e) break;
    if (FileMatches(e, cat)) Take(e);
  }
}

void TSearchWalk::WalkChain(TFileEntryRec* first, const TScopeCatalog& cat) {
  for (TFileEntryRec* e = first; e && !cancelled_; e = e->Next) {
    Advance(1);
    if (FileMatches(e, cat)) Take(e);
  }
}

bool TSearchWalk::FileMatches(const TFileEntryRec* e, const TScopeCatalog& cat) const {
  return nameOnly_ ? NameMatches(c_, e->name()) : ItemMatches(c_, FileValues(e, cat.catalog));
}

void TSearchWalk::Consider(TItemHeader* rec, const TItemValues& values) {
  if (ItemMatches(c_, values)) Take(rec);
}

void TSearchWalk::Take(TItemHeader* rec) {
  if (cancelled_ || listed_.contains(rec)) return;
  ++found_;
  pending_.push_back(rec);
  if (c_.MaxFound > 0 && found_ >= c_.MaxFound) {
    limitReached_ = true;
    cancelled_ = true;
  }
}

void TSearchWalk::Advance(int64_t n) {
  position_ += n;
  if (n < 2 && position_ % kProgressStep != 0) return;
  Flush();
  host_.Progress(position_, total_, found_);
}

void TSearchWalk::Flush() {
  if (pending_.empty()) return;
  host_.Hits(std::move(pending_));
  pending_.clear();
}

}  // namespace search
