// The add/update-disk command: the dialog, the serial question, the scan with its progress
// window, and the tree and list afterwards.
#include <QApplication>

#include "adddisk/AddDiskRun.h"
#include "adddisk/forms/TAddDiskForm.h"
#include "adddisk/forms/TSerialAskForm.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/ScanRun.h"

void TMainForm::MenuAddDiskClick(adddisk::TAddDiskMode mode, DBNode* updateDisk,
                                 const QString& drive) {
  if (session_.RefusedWhileSearching(catalogio::TGuarded::Update)) return;
  if (session_.Tree().roots().empty() || JobRunning()) return;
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
  if (JobRunning()) return;
  scan_ = std::make_unique<TRunningScan>(session_, request, this);
  // The job goes in the window's own event, not inside the job's task that ends it.
  scan_->job.OnFinished = [this] {
    QMetaObject::invokeMethod(this, &TMainForm::ScanFinished, Qt::QueuedConnection);
  };
  scan_->progress.Start();
  scan_->job.Start();
  RefreshCommands();
}

void TMainForm::ScanFinished() {
  const scan::TScanOutcome outcome = scan_->job.Outcome();
  DBNode* catalog = scan_->job.Request().catalog;
  scan_->progress.Finish();
  scan_.reset();
  RefreshCommands();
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
