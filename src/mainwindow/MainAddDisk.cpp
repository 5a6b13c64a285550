// The add/update-disk command: the dialog, the serial question, the scan with its progress
// window, and the tree and list afterwards.
#include <QApplication>

#include "adddisk/AddDiskRun.h"
#include "adddisk/forms/TAddDiskForm.h"
#include "adddisk/forms/TSerialAskForm.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/ScanRun.h"
#include "util/Text.h"

void TMainForm::MenuAddDiskClick(adddisk::TAddDiskMode mode, DBNode* updateDisk,
                                 const QString& drive) {
  if (session_.RefusedWhileSearching(catalogio::TGuarded::Update)) return;
  if (session_.Tree().roots().empty() || scan_) return;
  const bool update = mode == adddisk::TAddDiskMode::amUpdateDisk;
  if (update && !(updateDisk && updateDisk->Data && AsDisk(updateDisk->Data))) return;
  // The dialog is kept for the program's life, unless the drives have changed since.
  if (!addDiskForm_ || addDiskForm_->DrivesChanged()) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    delete addDiskForm_;
    addDiskForm_ = new adddisk::forms::TAddDiskForm(session_.Tree(), settings_, this);
    addDiskForm_->ShowDiskProperties = [this](const properties::TSubject& s) { ShowProperties(s); };
    QApplication::restoreOverrideCursor();
  }
  if (!addDiskForm_->Execute(mode, updateDisk, SelectedNode(), drive)) return;

  adddisk::TAddDiskState& state = addDiskForm_->State();
  const bool changeSerial = state.DecideSerialChange([this] {
    adddisk::forms::TSerialAskForm ask(this);
    return ask.Ask();
  });
  RunScan(state.Request(changeSerial));
}

void TMainForm::RunScan(const scan::TScanRequest& request) {
  if (scan_) return;
  scan_ = std::make_unique<TRunningScan>(session_, request, this);
  scan_->job.OnFinished = [this] { ScanFinished(); };
  scan_->progress.Start();
  scan_->job.Start();
  RefreshCommands();
}

void TMainForm::ScanFinished() {
  const scan::TScanOutcome outcome = scan_->job.Outcome();
  DBNode* catalog = scan_->job.Request().catalog;
  scan_->progress.Finish();
  // The job goes once its own task, which called this, has returned.
  QMetaObject::invokeMethod(
      this,
      [this] {
        scan_.reset();
        RefreshCommands();
      },
      Qt::QueuedConnection);
  CatalogsChanged();
  adddisk::ReportScanEnd(outcome);
  if (outcome.succeeded && outcome.disk) {
    SortTreeChildren(catalog);
    SelectNode(outcome.disk);
  } else {
    DBTreeChange(SelectedNode(), true);
  }
}

bool TMainForm::ScanRunning() const { return scan_ != nullptr; }

void TMainForm::RefreshJobCommands(DBNode* target) {
  const DBNode* scanned = scan_ ? scan_->job.Request().catalog : nullptr;
  const QString reason =
      scanned ? QString("Waits for the disk scan into catalog \"%1\" to end")
                    .arg(util::DisplayText(scanned->Text))
              : QString();
  const bool here = scanned && target && target->rootNode() == scanned;
  // One scan at a time; the catalog manager and Close All reach every catalog.
  static const char* const kEveryCatalog[] = {"MenuAddDisk", "MenuCatManager", "MenuCloseAll",
                                              "TreeMenuNewDisk", "TreeMenuUpdateDisk",
                                              "ListMenuUpdateDisk", "TreeMenuCatManager"};
  // What changes, saves or closes the catalog being scanned into.
  static const char* const kScannedCatalog[] = {
      "MenuSave",         "MenuSaveAs",          "MenuClose",          "MenuRenameItem",
      "MenuEditDesc",     "MenuSetCat",          "MenuCategories",     "MenuExportDesc",
      "TreeMenuRename",   "TreeMenuDeleteDisk",  "TreeMenuSaveCat",    "TreeMenuCloseCat",
      "TreeMenuDescription", "TreeMenuEditGroups", "TreeMenuSetCat",   "ListMenuRename",
      "ListMenuDeleteDisk", "ListMenuDescription", "ListMenuSetCat"};
  auto apply = [&](const char* name, bool waits) {
    QAction* a = Action(name);
    a->setToolTip(waits ? reason : QString());
    if (waits) a->setEnabled(false);
  };
  for (const char* name : kEveryCatalog) apply(name, scanned);
  for (const char* name : kScannedCatalog) apply(name, here);
}
