/*
 * Runs a TCopyRun on the worker thread of a job and passes each of its view calls through a relay
 * to the owner's view.
 */
#include "fileops/CopyJob.h"

namespace fileops {

void TCopyJob::TRelayed::ShowMedia(const QString& diskName) {
  relay_.Show(nullptr, [this, diskName] { shown_.ShowMedia(diskName); });
}

void TCopyJob::TRelayed::ShowStatus(const QString& text) {
  relay_.Show(nullptr, [this, text] { shown_.ShowStatus(text); });
}

void TCopyJob::TRelayed::ShowAnimation(bool running) {
  relay_.Show(nullptr, [this, running] { shown_.ShowAnimation(running); });
}

void TCopyJob::TRelayed::ShowProgress(double doneKB, double totalKB) {
  relay_.Show(&progressKey_, [this, doneKB, totalKB] { shown_.ShowProgress(doneKB, totalKB); });
}

void TCopyJob::TRelayed::ShowTotals(const QString& text) {
  relay_.Show(&totalsKey_, [this, text] { shown_.ShowTotals(text); });
}

// Members are built in declaration order: run_ keeps the address of view_, and hold_ reads list_,
// the parameter having been moved from.
TCopyJob::TCopyJob(QString destination, TCopyOptions options, std::vector<TItemHeader*> list,
                   TCopyView& shown)
    : list_(std::move(list)),
      view_(*this, shown),
      run_(std::move(destination), options, &view_),
      hold_(ItemDiskNodes(list_)) {}

// The worker uses list_, view_ and run_, so it has to end before they are destroyed.
TCopyJob::~TCopyJob() { Stop(); }

void TCopyJob::Start() {
  jobs::TJob::Start([this] { run_.Run(list_); });
}

}  // namespace fileops
