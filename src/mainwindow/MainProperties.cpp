// The main window's properties commands: Properties, Catalog Info and Edit Description
// open the properties dialog for the item the command acts on.
#include <QAction>
#include <QTreeView>

#include "mainwindow/TFileListModel.h"
#include "mainwindow/TMainForm.h"
#include "properties/forms/TPropertiesForm.h"
#include "search/forms/TSearchForm.h"
#include "settings/TSettings.h"
#include "settings/forms/FontConvert.h"

TMainForm::TItemTarget TMainForm::TargetOf(TItemHeader* rec) {
  if (!rec || rec == UpItem()) return {};
  // A file entry's node is the folder or disk holding its chain.
  if (auto* e = AsFile(rec)) return {rec->Node, e};
  return {rec->Node, nullptr};
}

TItemSource TMainForm::ButtonSource() const {
  const bool treeActive = lastFocus_ == static_cast<QWidget*>(tree_) || !lastFocus_;
  return treeActive || CurrentRow() < 0 ? TItemSource::Tree : TItemSource::List;
}

TMainForm::TItemTarget TMainForm::CommandTarget(TItemSource source) const {
  switch (source) {
    case TItemSource::Tree:
      // A right click selects the node it opens the popup for; the popup's target is kept
      // after the popup closed, so the selection is the one to trust.
      return {SelectedNode(), nullptr};
    case TItemSource::List: {
      // The up line stands for the parent of the listed node.
      TItemHeader* rec = FocusedRecord();
      if (rec == UpItem()) return {SelectedNode() ? SelectedNode()->parent() : nullptr, nullptr};
      return TargetOf(rec);
    }
    default:
      return TargetOf(CommandItems(source).focused);
  }
}

void TMainForm::ShowProperties(DBNode* node, TFileEntryRec* entry) {
  if (node) ShowProperties(properties::TSubject(node, entry));
}

void TMainForm::ShowProperties(const properties::TSubject& subject) {
  const QFont font = settings::forms::ToQFont(settings_.FontOfSlot(2));
  if (!propertiesForm_) {
    propertiesForm_ = new properties::forms::TPropertiesForm(*iconCache_, font, this);
    propertiesForm_->EditCategories = [this] { return CategoriesSetup(SelectedNode()); };
  }
  propertiesForm_->SetDescriptionFont(font);
  if (propertiesForm_->Execute(subject)) ItemsEdited();
}

void TMainForm::PropertiesClick(TItemSource source) {
  const TItemTarget t = CommandTarget(source);
  ShowProperties(t.node, t.entry);
}

void TMainForm::ItemsEdited() {
  listModel_->RefreshTexts();
  if (searchForm_) searchForm_->update();
  UpdateStatusBar();
  RefreshCommands();
}

properties::forms::TPropertiesForm* TMainForm::PropertiesForm() const { return propertiesForm_; }

void TMainForm::ConnectItemCommands() {
  connect(Action("MenuProperties"), &QAction::triggered, this,
          [this] { PropertiesClick(ButtonSource()); });
  // The description editor of the properties dialog serves until the description
  // assistant comes.
  connect(Action("MenuEditDesc"), &QAction::triggered, this,
          [this] { PropertiesClick(ButtonSource()); });
  connect(Action("MenuCatalogInfo"), &QAction::triggered, this, [this] {
    if (DBNode* n = SelectedNode()) ShowProperties(n->rootNode(), nullptr);
  });
  connect(Action("MenuCategories"), &QAction::triggered, this,
          [this] { CategoriesSetup(SelectedNode()); });
  connect(Action("MenuSetCat"), &QAction::triggered, this,
          [this] { SetCategoryClick(ButtonSource()); });
}

void TMainForm::RefreshItemCommands(bool anyCatalog) {
  for (const char* name : {"MenuProperties", "MenuEditDesc", "MenuCategories", "MenuCatalogInfo"})
    Action(name)->setEnabled(anyCatalog);
  bool setCat = false;
  if (ButtonSource() == TItemSource::Tree) {
    const TItemTarget t = CommandTarget(TItemSource::Tree);
    setCat = t.node && AsFolder(t.node->Data);
  } else {
    for (TItemHeader* rec : CommandItems(TItemSource::List).selected)
      if (AsFile(rec) || AsFolder(rec)) setCat = true;
  }
  Action("MenuSetCat")->setEnabled(setCat);
}
