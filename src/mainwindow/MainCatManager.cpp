// The catalog manager opened from the main window, and what the window does after the
// manager changed its catalogs.
#include "diskmgmt/forms/TCatManagerForm.h"
#include "mainwindow/TMainForm.h"

void TMainForm::MenuCatManagerClick() {
  // Moving, copying and deleting disks frees records a running search may be reading.
  if (session_.RefusedWhileSearching(catalogio::TGuarded::Update)) return;
  if (session_.Tree().roots().empty()) return;
  if (!catManagerForm_) {
    catManagerForm_ = new diskmgmt::forms::TCatManagerForm(session_.Tree(), this);
    catManagerForm_->CatalogChanged = [this](DBNode* catalog) {
      SortTreeChildren(catalog);
      RefreshCommands();
    };
    catManagerForm_->DisksDeleted = [this] { CatalogsChanged(); };
  }
  catManagerForm_->Execute(SelectedNode());
  // The tree's current node may have gone or changed catalog: list it afresh.
  CatalogsChanged();
  listed_ = nullptr;
  if (DBNode* selected = SelectedNode()) SelectNode(selected);
  UpdateStatusBar();
  RefreshCommands();
}

diskmgmt::forms::TCatManagerForm* TMainForm::CatManagerForm() const { return catManagerForm_; }
