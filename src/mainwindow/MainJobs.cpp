// The main window's background jobs together: whether one runs, the catalogs they read,
// and the commands that wait for them.
#include "mainwindow/CompareRun.h"
#include "mainwindow/ScanRun.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/WorkRun.h"
#include "util/Text.h"

bool TMainForm::JobRunning() const { return scan_ || compare_ || check_ || work_; }

jobs::TRun TMainForm::RunsAsJob(const QString& what, const std::vector<DBNode*>& disks) {
  return [this, what, disks](std::function<void()> work, std::function<void()> then) {
    // One job at a time: with another under way this one runs here, as it did before jobs.
    if (JobRunning()) return jobs::RunHere(work, then);
    work_ = std::make_unique<TRunningWork>(session_, what, disks);
    work_->then = std::move(then);
    // The job goes in the window's own event, not inside the job's task that ends it.
    work_->job.OnFinished = [this] {
      QMetaObject::invokeMethod(this, &TMainForm::WorkFinished, Qt::QueuedConnection);
    };
    work_->job.Start(std::move(work));
    RefreshCommands();
  };
}

void TMainForm::WorkFinished() {
  const std::function<void()> then = std::move(work_->then);
  const std::exception_ptr failure = work_->job.Failure();
  work_.reset();
  RefreshCommands();
  // What the work threw reaches the command, as when it ran here.
  if (failure) std::rethrow_exception(failure);
  then();
}

std::vector<std::pair<const DBNode*, QString>> TMainForm::JobCatalogs() const {
  std::vector<std::pair<const DBNode*, QString>> busy;
  if (scan_) busy.push_back({scan_->job.Request().catalog, "disk scan"});
  if (compare_) busy.push_back({compare_->job.Node()->rootNode(), "compare"});
  if (check_)
    for (DBNode* disk : check_->job.Disks()) busy.push_back({disk->rootNode(), "file check"});
  if (work_)
    for (DBNode* disk : work_->disks) busy.push_back({disk->rootNode(), work_->what});
  return busy;
}

void TMainForm::RefreshJobCommands(DBNode* target) {
  QString running, here;
  for (const auto& [catalog, what] : JobCatalogs()) {
    const QString reason = QString("Waits for the %1 in catalog \"%2\" to end")
                               .arg(what, util::DisplayText(catalog->Text));
    if (running.isEmpty()) running = reason;
    if (here.isEmpty() && target && target->rootNode() == catalog) here = reason;
  }
  // One long command at a time; the catalog manager and Close All reach every catalog.
  static const char* const kEveryCatalog[] = {
      "MenuAddDisk",     "MenuCatManager",     "MenuCloseAll",       "MenuCompare",
      "MenuCheckCat",    "TreeMenuNewDisk",    "TreeMenuUpdateDisk", "ListMenuUpdateDisk",
      "TreeMenuCatManager"};
  // What changes, saves or closes a catalog a job reads.
  static const char* const kJobCatalog[] = {
      "MenuSave",         "MenuSaveAs",          "MenuClose",          "MenuRenameItem",
      "MenuEditDesc",     "MenuSetCat",          "MenuCategories",     "MenuExportDesc",
      "TreeMenuRename",   "TreeMenuDeleteDisk",  "TreeMenuSaveCat",    "TreeMenuCloseCat",
      "TreeMenuDescription", "TreeMenuEditGroups", "TreeMenuSetCat",   "ListMenuRename",
      "ListMenuDeleteDisk", "ListMenuDescription", "ListMenuSetCat"};
  auto apply = [&](const char* name, const QString& reason) {
    QAction* a = Action(name);
    a->setToolTip(reason.isEmpty() ? ButtonHint(a) : reason);
    if (!reason.isEmpty()) a->setEnabled(false);
  };
  for (const char* name : kEveryCatalog) apply(name, running);
  for (const char* name : kJobCatalog) apply(name, here);
}
