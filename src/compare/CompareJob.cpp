/*
 * Runs a compare or a file check on a job's worker and keeps the outcome in the job object, for
 * the owner to take once it has finished.
 */
#include "compare/CompareJob.h"

namespace compare {

void TCompareJob::TRelayed::SetText(const QString& text) {
  // The text is captured by value, since the lambda may run after the caller's string is gone.
  relay_.Show(nullptr, [this, text] { shown_.SetText(text); });
}

void TCompareJob::TRelayed::SetCounts(int newFiles, int changed, int same, int deleted) {
  relay_.Show(&countsKey_, [this, newFiles, changed, same, deleted] {
    shown_.SetCounts(newFiles, changed, same, deleted);
  });
}

TCompareJob::TCompareJob(DBNode* node, scan::TScanOptions options, TCompareProgress& shown)
    : node_(node),
      options_(std::move(options)),
      progress_(*this, shown),
      hold_({ItemDiskNode(node->Data)}) {}

// Stopping comes first, as the worker's function reaches the members through this and they are
// destroyed right after this body.
TCompareJob::~TCompareJob() { Stop(); }

void TCompareJob::Start() {
  jobs::TJob::Start([this] { run_ = RunCompareCommand(node_, options_, progress_); });
}

TCheckJob::TCheckJob(QString folder, std::vector<DBNode*> disks, TCheckOptions options,
                     scan::TMediumRules rules, TFileMatches told)
    : folder_(std::move(folder)),
      disks_(std::move(disks)),
      options_(options),
      rules_(std::move(rules)),
      told_(std::move(told)),
      hold_(disks_) {}

TCheckJob::~TCheckJob() { Stop(); }

void TCheckJob::Start() {
  jobs::TJob::Start([this] { result_ = CheckFiles(folder_, disks_, options_, rules_, told_); });
}

}  // namespace compare
