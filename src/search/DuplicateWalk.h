#pragma once
// The duplicate search: the walk collects every candidate of the scope (through the same
// host as the normal search), then groups them and reports the groups one after the
// other as hits.
#include <QString>

#include "search/DuplicateGrouping.h"
#include "search/SearchWalk.h"

namespace search {

struct TDuplicateCriteria {
  // The name group as a filter (ByName and the name fields), the kinds searched, and
  // InsideArchives (not "Don't search for duplicates inside compressed files").
  TSearchCriteria Filter;
  TDupKeys Keys;
  bool ArchivesAsFiles = true;  // not ArchivesSortCheck: archives meet files of their size
  bool AnyKey() const { return Keys.name || Keys.size || Keys.date || Keys.attributes; }
};

// The message when no criterion is checked.
QString NoDuplicateCriterionText();

class TDuplicateWalk : public TWalk {
 public:
  TDuplicateWalk(TDuplicateCriteria criteria, TSearchScope scope,
                 QSet<const TItemHeader*> listed, TSearchHost& host);

  void Run() override;
  // Called on the walk's thread for each group before its members go out as hits.
  std::function<void(const std::vector<TItemHeader*>& group)> OnGroup;
  int Collected() const { return int(items_.size() + disks_.size()); }

 private:
  void Collect();
  void WalkNode(DBNode* node);
  void AddItem(TItemHeader* rec, QByteArrayView name, ScaledBytes size, DosDateTime date,
               uint8_t attributes, uint8_t kindClass);
  void Advance(int64_t n);
  void Group();

  TDuplicateCriteria c_;
  TSearchScope scope_;
  QSet<const TItemHeader*> listed_;
  TSearchHost& host_;
  int64_t position_ = 0, total_ = 0;
  uint32_t order_ = 0;
  std::vector<TDupCandidate> items_;
  std::vector<TDupDisk> disks_;
};

}  // namespace search
