// The main window's background jobs together: whether one runs, the catalogs they read,
// and the commands that wait for them.
#include "mainwindow/CompareRun.h"
#include "mainwindow/ScanRun.h"
#include "mainwindow/TMainForm.h"
#include "util/Text.h"

bool TMainForm::JobRunning() const { return scan_ || compare_ || check_; }

std::vector<std::pair<const DBNode*, QString>> TMainForm::JobCatalogs() const {
  std::vector<std::pair<const DBNode*, QString>> busy;
  if (scan_) busy.push_back({scan_->job.Request().catalog, "disk scan"});
  if (compare_) busy.push_back({compare_->job.Node()->rootNode(), "compare"});
  if (check_)
    for (DBNode* disk : check_->job.Disks()) busy.push_back({disk->rootNode(), "file check"});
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
