/*
 * Walks a medium and sorts the files met into new, same and changed by matching folder and folded
 * name against the collected catalog items. The walk hands its files to TCompareWalk, which marks
 * each matched item as taken; items still untaken after a complete walk are the deleted ones.
 * Matches are held as item indexes during the walk and become sorted record lists afterwards. A
 * walk that was cut short returns before the same, changed and deleted lists are made.
 */
#include "compare/MediaCompare.h"

#include <QElapsedTimer>
#include <algorithm>

#include "compare/CatalogItems.h"
#include "compare/ItemLookup.h"
#include "scan/MediumWalk.h"

namespace compare {

namespace {

// How often the walk lets the progress window breathe and refreshes its counters.
constexpr int kPollMilliseconds = 25;
constexpr int kCountsMilliseconds = 100;

// Keeps references to the catalog, the progress and the result, so all three must outlive it.
class TCompareWalk final : public scan::TMediumVisitor {
 public:
  TCompareWalk(TCatalogItems& catalog, TCompareProgress& progress, TCompareResult& result)
      : catalog_(catalog), lookup_(catalog, true), progress_(progress), result_(result) {
    poll_.start();
    counts_.start();
    // An unchanged medium finds every item.
    same_.reserve(catalog.items.size());
  }

  void File(const scan::TWalkFolder& folder, const QByteArray& name,
            const scan::TDirEntry& e) override {
    // The folder is looked up again only when the path differs from the last file's. inFolder_
    // covers the first file, whose path could equal the initially empty folderPath_.
    if (!inFolder_ || folder.fsPath != folderPath_) {
      inFolder_ = true;
      folderPath_ = folder.fsPath;
      lookup_.SetFolder(catalog_.FolderId(FoldedName(folder.catalogPath)));
      newFolder_ = -1;
    }
    // Skipping taken items pairs duplicates one to one: with two catalogued items of the same
    // folded name, a second such file takes the second item and a third counts as new.
    int i = lookup_.First(name);
    while (i >= 0 && catalog_.items[i].taken) i = lookup_.Next(i);
    if (i < 0) {
      // A folder is added at its first new file, so one without new files gets no entry.
      if (newFolder_ < 0) {
        newFolder_ = static_cast<int>(result_.newFiles.folders.size());
        result_.newFiles.folders.push_back({folder.fsPath, folder.catalogPath});
      }
      result_.newFiles.files.push_back({name, newFolder_, e.attributes, e.writeTime, e.size});
      return;
    }
    TCatalogItem& item = catalog_.items[i];
    item.taken = true;
    TItemHeader* rec = item.rec;
    const bool same = CatalogSize(rec) == e.size && CatalogWriteTime(rec) == e.writeTime;
    (same ? same_ : changed_).push_back({i, e.size, e.writeTime});
  }

  // Events are processed at most once in 25 ms and counts shown at most once in 100 ms, while a
  // cancel request is read on each call. Deleted stays 0 here, since an untaken item may still be
  // met later in the walk.
  bool Stop() override {
    if (poll_.elapsed() >= kPollMilliseconds) {
      poll_.restart();
      progress_.ProcessEvents();
      if (counts_.elapsed() >= kCountsMilliseconds) {
        counts_.restart();
        ShowCounts(0);
      }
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
  TCatalogItems& catalog_;
  TItemLookup lookup_;
  TCompareProgress& progress_;
  TCompareResult& result_;
  bool inFolder_ = false;
  QByteArray folderPath_;  // of the folder the last file was in
  int newFolder_ = -1;
  QElapsedTimer poll_, counts_;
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
  progress.ProcessEvents();
  TCatalogItems catalog;
  catalog.Collect(node);

  progress.SetText("Comparing to media, please wait...");
  // Must follow Collect: the lookup sizes and fills its arrays from the catalog in its
  // constructor.
  TCompareWalk walk(catalog, progress, result);
  const scan::TMediumWalkOutcome outcome =
      image.isEmpty() ? scan::WalkMedium(mediumFolder, rules, true, walk)
                      : scan::WalkImage(image, mediumFolder, rules, true, walk);
  result.unreadableFolders = outcome.unreadableFolders;
  // The order of the tests decides the outcome: a walk both lost and stopped ends as ceLost.
  if (!outcome.rootRead) result.end = TCompareEnd::ceUnreadable;
  else if (outcome.lost) result.end = TCompareEnd::ceLost;
  else if (outcome.stopped) result.end = TCompareEnd::ceCancelled;
  // After an incomplete walk, untaken items may still be on the medium, and going on would list
  // them as deleted.
  if (result.end != TCompareEnd::ceDone) return result;

  std::vector<int> deleted;
  for (size_t i = 0; i < catalog.items.size(); ++i)
    if (!catalog.items[i].taken) deleted.push_back(static_cast<int>(i));
  walk.ShowCounts(static_cast<int>(deleted.size()));

  progress.SetText("Sorting lists, please wait...");
  progress.ProcessEvents();
  result.newFiles.SortByName();
  result.same = SortedMatches(catalog, walk.same_);
  result.changed = SortedMatches(catalog, walk.changed_);
  catalog.Sort(deleted);
  for (int i : deleted) result.deleted.push_back(catalog.items[i].rec);
  return result;
}

}  // namespace compare
