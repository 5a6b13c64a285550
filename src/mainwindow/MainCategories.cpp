// The main window's categories commands: Categories Setup and Set Category and Flags.
#include "categories/forms/TCategoriesForm.h"
#include "categories/forms/TSetCatForm.h"
#include "mainwindow/TMainForm.h"

bool TMainForm::CategoriesSetup(DBNode* node) {
  // Taking deleted categories off the items reads and releases chains a running search
  // may be walking.
  if (session_.RefusedWhileSearching(catalogio::TGuarded::Update)) return false;
  if (session_.Tree().roots().empty()) return false;
  if (!categoriesForm_) categoriesForm_ = new categories::forms::TCategoriesForm(this);
  const bool ok = categoriesForm_->Execute(session_.Tree(), node);
  // The search window's category lists follow the definitions, whatever the answer.
  CatalogsChanged();
  if (ok) ItemsEdited();
  return ok;
}

void TMainForm::SetCategoryClick(TItemSource source) {
  std::vector<TItemHeader*> items;
  DBNode* node = nullptr;
  if (source == TItemSource::Tree) {
    if (TItemHeader* t = CommandTarget(source)) {
      items.push_back(t);
      node = t->Node;
    }
  } else {
    const TCommandItems selected = CommandItems(source);
    items = selected.selected;
    if (items.empty() && selected.focused) items.push_back(selected.focused);
    if (selected.focused) node = TargetOf(selected.focused).node;
  }
  if (items.empty()) return;
  if (!setCatForm_) setCatForm_ = new categories::forms::TSetCatForm(this);
  const categories::forms::TSetCatResult result = setCatForm_->Execute(std::move(items));
  ItemsEdited();
  if (result == categories::forms::TSetCatResult::SetupRequested) CategoriesSetup(node);
}

categories::forms::TCategoriesForm* TMainForm::CategoriesForm() const { return categoriesForm_; }
categories::forms::TSetCatForm* TMainForm::SetCatForm() const { return setCatForm_; }
