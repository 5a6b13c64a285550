// The Quillbox import command: the question, the import dialog, the import, and the new
// catalog selected and expanded.
#include "descriptions/QuillboxImport.h"
#include "descriptions/forms/TImportForm.h"
#include "mainwindow/TCatalogTreeModel.h"
#include "mainwindow/TMainForm.h"

void TMainForm::MenuImportClick() {
  if (!descriptions::ConfirmQuillboxImport()) return;
  // Kept for the program's life, so it opens again in the folder chosen last.
  if (!importForm_) importForm_ = new descriptions::TImportForm(this);
  if (importForm_->exec() != QDialog::Accepted) return;
  auto catalog = std::make_shared<DBNode*>(nullptr);
  RunsAsJob("Quillbox import", {})(
      [this, catalog, file = importForm_->SelectedFile()] {
        *catalog = descriptions::ImportQuillbox(session_.Tree(), file);
      },
      [this, catalog] {
        if (!*catalog) return;
        SelectCatalog(*catalog);
        tree_->expand(treeModel_->IndexOf(*catalog));
        RefreshCommands();
      });
}
