// The catalog manager opened from the main window, and what the window does after the
// manager changed its catalogs.
#include "diskmgmt/forms/TCatManagerForm.h"
#include "mainwindow/TFileListModel.h"
#include "mainwindow/TMainForm.h"

void TMainForm::MenuCatManagerClick() {
  // Moving, copying and deleting disks frees records a running search may be reading.
  if (session_.RefusedWhileSearching(catalogio::TGuarded::Update)) return;
  if (session_.Tree().roots().empty()) return;
  if (!catManagerForm_) {
    catManagerForm_ = new diskmgmt::forms::TCatManagerForm(session_.Tree(), this);
    catManagerForm_->CatalogChanged = [this](DBNode* catalog) {
      SortTreeChildren(catalog);
      // Disks came, went or were renamed: a list of the catalog's disks is made anew at
      // once, any other list shows the new names.
      if (listed_ == catalog)
        RefreshFileList();
      else
        listModel_->RefreshTexts();
      UpdateStatusBar();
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
