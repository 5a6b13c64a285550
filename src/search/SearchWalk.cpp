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
  v.skipsUndescribed = c.DescriptionOnly && cat && cat->FileOffsetsValid;
  v.examineFiles = ExaminesFiles(c, rec->Kind, v.skipsUndescribed);
  const bool chain = use != TChainUse::Level && v.examineFiles;
  const bool loaded = ChainLoaded(rec);
  // Only a read failure needs the path, for its message.
  const auto path = [rec] { return util::DisplayText(ItemPath(rec, true, true)); };
  if (chain && !loaded && use == TChainUse::Look) v.section = ChainSection(node);
  if (chain && !loaded && !v.section.file) {
    bool damaged = false;
    try {
      EnsureFiles(node, section, &damaged);
    } catch (const EStreamError& e) {
      v.unreadable = e.message();
    }
    if (damaged && v.unreadable.isEmpty())
      v.unreadable = "The files of \"" + path() + "\" could not all be read: the catalog file may be damaged.";
    // The search tells the damage in its own words: the window does not tell it again.
    if (damaged) TakeReadProblems(node);
    v.loadedBySearch = ChainLoaded(rec);
  }
  if (use == TChainUse::Look) v.subtree = SubtreeSection(node);
  if (use != TChainUse::Files && !v.subtree.file) {
    try {
      EnsureSubfolders(node, false, false);
    } catch (const EStreamError& e) {
      v.unreadable += QString(v.unreadable.isEmpty() ? "" : "\n") + "The sub-folders of \"" +
                      path() + "\" could not be read: " + e.message();
    }
  }
  v.rec = rec;
  v.kind = rec->Kind;
  v.name = node->Text;
  v.first = chain ? rec->Next : nullptr;
  v.fileCount = folder ? folder->FileCount : disk->RootFileCount;
  v.children = node->children();
  return v;
}

std::vector<TNodeVisit> VisitFound(DBNode* node, const TSectionLook& look, const TEnter& enter) {
  const std::vector<int32_t>& found = look.found;
  std::vector<TNodeVisit> visits;
  // The levels read so far on the way to the found folders: levels[d] are the children of
  // the folder at depth d - 1 (of `node` for d = 0).
  std::vector<std::vector<DBNode*>> levels;
  std::vector<int32_t> path;  // the child index taken at each depth
  for (size_t p = 0; p < found.size();) {
    const size_t depth = size_t(found[p]);
    const int32_t* steps = &found[p + 1];
    const int32_t bytesAt = found[p + depth + 2], bytesSize = found[p + depth + 3];
    p += 1 + depth + 1 + 2;
    // Levels below the first step that differs from the previous path are read anew.
    size_t same = 0;
    while (same < path.size() && same <= depth && path[same] == steps[same]) ++same;
    levels.resize(std::min(levels.size(), same + 1));
    path.assign(steps, steps + depth + 1);
    DBNode* at = node;
    for (size_t d = 0; d <= depth && at; ++d) {
      if (levels.size() <= d) {
        TNodeVisit level = enter(at, TChainUse::Level, {});
        // A level that could not all be read is told as a visit without a record.
        if (!level.unreadable.isEmpty()) {
          TNodeVisit told;
          told.unreadable = std::move(level.unreadable);
          visits.push_back(std::move(told));
        }
        levels.push_back(std::move(level.children));
      }
      const std::vector<DBNode*>& level = levels[d];
      // A level that is not what the look saw (the file changed since): nothing to take.
      at = size_t(path[d]) < level.size() ? level[size_t(path[d])] : nullptr;
    }
    const QByteArrayView section =
        bytesAt < 0 ? QByteArrayView() : QByteArrayView(look.foundBytes.data() + bytesAt, bytesSize);
    visits.push_back(at ? enter(at, TChainUse::Files, section) : TNodeVisit());
  }
  return visits;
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

// Counts as Run does for its shares: a disk with 40 folders and 1000 files gives 1041 when all
// three kinds are searched.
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
  return ItemKind(v.kind) == ikFolder && MembersLeftOut(c_, v.kind);
}

struct TSearchWalk::TEntered {
  DBNode* node;
  TNodeVisit visit;
  std::shared_ptr<TSectionLook> look;  // its chain's section, being looked at
  int part = -1;                       // with the sections of its siblings: its part
  std::shared_ptr<TSectionLook> subtreeLook;  // its subtree, being looked at in the file
};

bool TSearchWalk::LooksAtSection(const TNodeVisit& v) const {
  return v.examineFiles && v.section.file && !SkippedArchive(v);
}

void TSearchWalk::WalkTree(DBNode* root, const TScopeCatalog& cat, TSectionLooker& looker) {
  // Entered, not handed to the looker yet: the next one last.
  std::vector<TEntered> toLook;
  toLook.push_back({root, host_.Enter(root, c_, TChainUse::Look, {}), nullptr, -1, nullptr});
  std::deque<TEntered> entered;
  while (!cancelled_) {
    const bool room = entered.empty() || (entered.size() < kEnterAhead && looker.HasRoom());
    if (!toLook.empty() && room) {
      TEntered at = std::move(toLook.back());
      toLook.pop_back();
      const TNodeVisit& v = at.visit;
      NoteUnreadable(v.unreadable);
      if (!v.rec) continue;
      if (!v.children.empty()) {
        std::vector<TNodeVisit> visits = host_.EnterAll(v.children, c_, TChainUse::Look);
        // The children's sections are looked at together: one look for the whole level.
        std::vector<TSectionPart> parts;
        std::vector<int> partOf(visits.size(), -1);
        for (size_t i = 0; i < visits.size(); ++i)
          if (visits[i].rec && LooksAtSection(visits[i])) {
            partOf[i] = int(parts.size());
            parts.push_back({visits[i].section, 0, {}, 0, false});
          }
        std::shared_ptr<TSectionLook> level;
        if (!parts.empty()) {
          const int count = int(parts.size());
          level = looker.Submit(std::move(parts), cat.catalog);
          level->unfinished = count;
        }
        for (size_t i = visits.size(); i-- > 0;)
          toLook.push_back({v.children[i], std::move(visits[i]), partOf[i] >= 0 ? level : nullptr,
                            partOf[i], nullptr});
      }
      if (!at.look && LooksAtSection(v)) {
        at.look = looker.Submit({{v.section, 0, {}, 0, false}}, cat.catalog);
        at.look->unfinished = 1;
        at.part = 0;
      }
      if (v.subtree.file) at.subtreeLook = looker.Submit(v.subtree, v.skipsUndescribed, cat.catalog);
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
  for (const TEntered& at : toLook)
    if (at.visit.loadedBySearch) host_.Release(at.node);
}

void TSearchWalk::Finish(TEntered& at, const TScopeCatalog& cat, TSectionLooker& looker) {
  TNodeVisit& v = at.visit;
  const int before = found_;
  const bool isFolder = ItemKind(v.kind) == ikFolder;
  if (isFolder && FolderIsCandidate(c_, v.kind)) {
    Advance(1);
    Consider(v.rec, FolderValues(static_cast<TFolderRec*>(v.rec), v.kind, v.name, cat.catalog));
  }
  if (v.examineFiles) {
    if (SkippedArchive(v)) {
      Advance(v.fileCount);
    } else if (at.look) {
      looker.Wait(*at.look);
      FinishSection(at.node, v, *at.look, at.look->parts[size_t(at.part)], cat);
      if (--at.look->unfinished == 0)
        looker.Recycle(std::move(at.look));
      else
        at.look.reset();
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
  if (at.subtreeLook) {
    looker.Wait(*at.subtreeLook);
    FinishSubtree(at.node, *at.subtreeLook, cat, looker);
    looker.Recycle(std::move(at.subtreeLook));
  }
}

void TSearchWalk::FinishSubtree(DBNode* node, TSectionLook& look, const TScopeCatalog& cat,
                                TSectionLooker& looker) {
  if (cancelled_) return;
  if (look.irregular) {
    // The level reading is the judge of such a subtree: walked as records, level by level.
    const TNodeVisit level = host_.Enter(node, c_, TChainUse::Level, {});
    NoteUnreadable(level.unreadable);
    for (DBNode* child : level.children) {
      if (cancelled_) break;
      WalkTree(child, cat, looker);
    }
    return;
  }
  Advance(look.entries);
  if (look.found.empty()) return;
  const int64_t start = position_;
  for (TNodeVisit& v : host_.EnterFound(node, look, c_)) {
    NoteUnreadable(v.unreadable);
    if (!v.rec) continue;
    TEntered at{v.rec->Node, std::move(v), nullptr, -1, nullptr};
    if (!cancelled_)
      Finish(at, cat, looker);
    else if (at.visit.loadedBySearch)  // cancelled meanwhile: given back all the same
      host_.Release(at.node);
  }
  // Their entries were counted with the subtree's.
  position_ = start;
}

void TSearchWalk::FinishSection(DBNode* node, TNodeVisit& v, const TSectionLook& look,
                                const TSectionPart& part, const TScopeCatalog& cat) {
  const int64_t start = position_;
  Advance(part.entries);
  if (cancelled_ || (part.hits.empty() && !part.damaged)) return;
  // A whole section read here is not read again for its records.
  const QByteArrayView read = part.damaged ? QByteArrayView(look.bytes.data(), 0) : look.Bytes(part);
  const TNodeVisit loaded = host_.Enter(node, c_, TChainUse::Files, read);
  NoteUnreadable(loaded.unreadable);
  v.loadedBySearch = loaded.loadedBySearch;
  if (part.damaged) {
    position_ = start;
    WalkChain(loaded.first, cat);
    return;
  }
  // The records are matched again: the chain may have been loaded meanwhile by someone
  // else, from a file changed since the walk read it.
  TFileEntryRec* e = loaded.first;
  int32_t at = 0;
  for (const int32_t hit : part.hits) {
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
  // Records already listed neither count towards the limit nor are reported again.
  if (cancelled_ || listed_.contains(rec)) return;
  ++found_;
  pending_.push_back(rec);
  if (c_.MaxFound > 0 && found_ >= c_.MaxFound) {
    // Set before cancelled_, because TSearchRun::Cancelled reads both and could otherwise take the
    // limit for a cancel by the user.
    limitReached_ = true;
    cancelled_ = true;
  }
}

void TSearchWalk::Advance(int64_t n) {
  position_ += n;
  // Steps of two or more report every time, since they may jump over a multiple of 128.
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
