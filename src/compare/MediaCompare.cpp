#include "compare/MediaCompare.h"

#include <QElapsedTimer>
#include <algorithm>

#include "compare/CatalogItems.h"
#include "compare/ItemLookup.h"
#include "scan/MediumWalk.h"
#include "scan/TidyName.h"

namespace compare {

namespace {

// How often the walk refreshes the progress window's counters.
constexpr int kCountsMilliseconds = 100;

class TCompareWalk final : public scan::TMediumVisitor {
 public:
  TCompareWalk(TCatalogItems& catalog, bool namesIgnoreCase, TCompareProgress& progress,
               TCompareResult& result)
      : catalog_(catalog), lookup_(catalog, true), ignoreCase_(namesIgnoreCase),
        progress_(progress), result_(result) {
    counts_.start();
    // An unchanged medium finds every item.
    same_.reserve(catalog.items.size());
  }

  void File(const scan::TWalkFolder& folder, const QByteArray& name,
            const scan::TDirEntry& e) override {
    if (!inFolder_ || folder.fsPath != folder_.fsPath) {
      Settle();
      inFolder_ = true;
      folder_ = folder;
      lookup_.SetFolder(catalog_.FolderId(FoldedName(folder.catalogPath)));
      newFolder_ = -1;
    }
    const TMet met{name, e.attributes, e.writeTime, e.size};
    // Names that differ only in case are two files where lookups heed case: an exact
    // name is paired first, whatever the listing order.
    if (const int exact = Untaken(name, true); exact >= 0) return Take(exact, met);
    if (!ignoreCase_) {
      pending_.push_back(met);
      return;
    }
    if (const int folded = Untaken(name, false); folded >= 0) return Take(folded, met);
    AddNew(met);
  }

  // The files of the folder last met that matched no catalogued name exactly: each pairs
  // with a catalogued item the naming rule of a case-insensitive medium made of its name
  // (a catalog made under that rule), else it is new; a case-only rename is new.
  void Settle() {
    for (const TMet& met : pending_) {
      const QByteArray tidied = scan::TidyName(met.name);
      const int i = tidied != met.name ? Untaken(tidied, true) : -1;
      if (i >= 0) Take(i, met);
      else AddNew(met);
    }
    pending_.clear();
  }

  bool Stop() override {
    if (counts_.elapsed() >= kCountsMilliseconds) {
      counts_.restart();
      ShowCounts(0);
    }
    return progress_.CancelRequested();
  }

  void ShowCounts(int deleted) {
    progress_.SetCounts(result_.newFiles.count(), static_cast<int>(changed_.size()),
                        static_cast<int>(same_.size()), deleted);
  }

  struct TFound {
    int item;
    int64_t size;
    DosDateTime writeTime;
  };
  std::vector<TFound> same_, changed_;

 private:
  // A file met on the medium.
  struct TMet {
    QByteArray name;
    uint8_t attributes;
    DosDateTime writeTime;
    int64_t size;
  };

  // The first item of the folder not yet taken whose name is `name` (`exact`) or folds
  // as it does; -1 when none.
  int Untaken(const QByteArray& name, bool exact) const {
    for (int i = lookup_.First(name); i >= 0; i = lookup_.Next(i)) {
      const TCatalogItem& item = catalog_.items[i];
      if (item.taken) continue;
      if (!exact || ItemName(item.rec) == name) return i;
    }
    return -1;
  }
  static QByteArrayView ItemName(TItemHeader* rec) {
    if (const TFileEntryRec* e = AsFile(rec)) return e->name();
    return rec->Node->Text;
  }
  void Take(int i, const TMet& met) {
    TCatalogItem& item = catalog_.items[i];
    item.taken = true;
    const bool same = CatalogSize(item.rec) == met.size && CatalogWriteTime(item.rec) == met.writeTime;
    (same ? same_ : changed_).push_back({i, met.size, met.writeTime});
  }
  void AddNew(const TMet& met) {
    if (newFolder_ < 0) {
      newFolder_ = static_cast<int>(result_.newFiles.folders.size());
      result_.newFiles.folders.push_back({folder_.fsPath, folder_.catalogPath});
    }
    result_.newFiles.files.push_back({met.name, newFolder_, met.attributes, met.writeTime, met.size});
  }

  TCatalogItems& catalog_;
  TItemLookup lookup_;
  const bool ignoreCase_;
  TCompareProgress& progress_;
  TCompareResult& result_;
  bool inFolder_ = false;
  scan::TWalkFolder folder_;  // the folder the last file was in
  int newFolder_ = -1;
  std::vector<TMet> pending_;
  QElapsedTimer counts_;
};

std::vector<TMatch> SortedMatches(const TCatalogItems& catalog,
                                  const std::vector<TCompareWalk::TFound>& found) {
  std::vector<int> items;
  items.reserve(found.size());
  for (const TCompareWalk::TFound& f : found) items.push_back(f.item);
  std::vector<TMatch> out;
  out.reserve(found.size());
  // Order's results are used as positions in `found`, not as item numbers, so each medium size and
  // stamp stays with its own record.
  for (int at : catalog.Order(items))
    out.push_back({catalog.items[found[at].item].rec, found[at].size, found[at].writeTime});
  return out;
}

}  // namespace

int TCompareResult::Count(int list) const {
  switch (list) {
    case clNew: return newFiles.count();
    case clSame: return static_cast<int>(same.size());
    case clChanged: return static_cast<int>(changed.size());
    default: return static_cast<int>(deleted.size());
  }
}

std::vector<TItemHeader*> TCompareResult::Records(int list) const {
  if (list == clDeleted) return deleted;
  std::vector<TItemHeader*> out;
  for (const TMatch& m : list == clSame ? same : changed) out.push_back(m.rec);
  return out;
}

TCompareResult CompareWithMedium(DBNode* node, const QByteArray& mediumFolder,
                                 const scan::TMediumRules& rules, TCompareProgress& progress,
                                 const QString& image) {
  TCompareResult result;
  progress.SetText("Loading catalog data, please wait...");
  TCatalogItems catalog;
  catalog.Collect(node);

  progress.SetText("Comparing to media, please wait...");
  TCompareWalk walk(catalog, rules.tidyNames, progress, result);
  const scan::TMediumWalkOutcome outcome =
      image.isEmpty() ? scan::WalkMedium(mediumFolder, rules, true, walk)
                      : scan::WalkImage(image, mediumFolder, rules, true, walk, &result.imageError);
  walk.Settle();
  result.unreadableFolders = outcome.unreadableFolders;
  if (!outcome.rootRead) result.end = TCompareEnd::ceUnreadable;
  else if (outcome.lost) result.end = TCompareEnd::ceLost;
  else if (outcome.stopped) result.end = TCompareEnd::ceCancelled;
  if (result.end != TCompareEnd::ceDone) return result;

  std::vector<int> deleted;
  for (size_t i = 0; i < catalog.items.size(); ++i)
    if (!catalog.items[i].taken) deleted.push_back(static_cast<int>(i));
  walk.ShowCounts(static_cast<int>(deleted.size()));

  progress.SetText("Sorting lists, please wait...");
  result.newFiles.SortByName();
  result.same = SortedMatches(catalog, walk.same_);
  result.changed = SortedMatches(catalog, walk.changed_);
  catalog.Sort(deleted);
  for (int i : deleted) result.deleted.push_back(catalog.items[i].rec);
  return result;
}

}  // namespace compare
