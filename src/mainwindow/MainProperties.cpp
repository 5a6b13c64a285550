// The main window's properties commands: Properties and Catalog Info open the properties
// dialog for the item the command acts on.
#include <QAction>
#include <QTreeView>

#include "mainwindow/TFileListModel.h"
#include "mainwindow/TMainForm.h"
#include "compare/forms/TCompareForm.h"
#include "lists/forms/TUserListForm.h"
#include "properties/forms/TPropertiesForm.h"
#include "search/forms/TSearchForm.h"
#include "settings/TSettings.h"
#include "settings/forms/FontConvert.h"

// Takes the item commands of the main window to the properties dialog and keeps the other views in
// step with what is edited there. A menu action picks the source window, the record found there
// becomes a pair of node and file entry, and a single dialog, created on first use, is run for it.
// After an edit ItemsEdited refreshes the list, the tool windows that exist, the status bar and
// the commands. A null record or the up item gives an empty target, and ShowProperties then opens
// nothing.
TMainForm::TItemTarget TMainForm::TargetOf(TItemHeader* rec) {
  if (!rec || rec == UpItem()) return {};
  // A file entry's node is the folder or disk holding its chain.
  if (auto* e = AsFile(rec)) return {rec->Node, e};
  return {rec->Node, nullptr};
}

void TMainForm::ShowProperties(DBNode* node, TFileEntryRec* entry) {
  if (node) ShowProperties(properties::TSubject(node, entry));
}

void TMainForm::ShowProperties(const properties::TSubject& subject) {
  const QFont font = settings::forms::ToQFont(settings_.FontOfSlot(2));
  if (!propertiesForm_) {
    propertiesForm_ = new properties::forms::TPropertiesForm(*iconCache_, font, this);
    // The callback asks for the selected node when it runs, so it follows the selection of that
    // moment and not the one at creation.
    propertiesForm_->EditCategories = [this] { return CategoriesSetup(SelectedNode()); };
  }
  // The dialog is kept between calls, so the font is set each time to pick up a change in the
  // settings.
  propertiesForm_->SetDescriptionFont(font);
  if (propertiesForm_->Execute(subject)) ItemsEdited();
}

void TMainForm::PropertiesClick(TItemSource source) {
  // The other windows' lists give their focused item.
  const bool own = source == TItemSource::Tree || source == TItemSource::List;
  const TItemTarget t = TargetOf(own ? CommandTarget(source) : CommandItems(source).focused);
  ShowProperties(t.node, t.entry);
}

void TMainForm::ItemsEdited() {
  listModel_->RefreshTexts();
  if (searchForm_) searchForm_->ItemsEdited();
  if (userListForm_) userListForm_->ItemsEdited();
  if (compareForm_) compareForm_->ItemsEdited();
  UpdateStatusBar();
  RefreshCommands();
}

properties::forms::TPropertiesForm* TMainForm::PropertiesForm() const { return propertiesForm_; }

void TMainForm::ConnectItemCommands() {
  connect(Action("MenuProperties"), &QAction::triggered, this,
          [this] { PropertiesClick(CommandSource()); });
  connect(Action("MenuCatalogInfo"), &QAction::triggered, this, [this] {
    // The root of the selected node is passed without a file entry, so the command works from any
    // depth of the tree.
    if (DBNode* n = SelectedNode()) ShowProperties(n->rootNode(), nullptr);
  });
  connect(Action("MenuCategories"), &QAction::triggered, this,
          [this] { CategoriesSetup(SelectedNode()); });
  connect(Action("MenuSetCat"), &QAction::triggered, this,
          [this] { SetCategoryClick(CommandSource()); });
}

void TMainForm::RefreshItemCommands(bool anyCatalog) {
  for (const char* name : {"MenuProperties", "MenuCategories", "MenuCatalogInfo"})
    Action(name)->setEnabled(anyCatalog);
  bool setCat = false;
  if (CommandSource() == TItemSource::Tree) {
    TItemHeader* t = CommandTarget(TItemSource::Tree);
    setCat = t && AsFolder(t);
  } else {
    // For any source but the tree the main list decides, and one file or folder among the selected
    // lines is enough.
    for (TItemHeader* rec : CommandItems(TItemSource::List).selected)
      if (AsFile(rec) || AsFolder(rec)) setCat = true;
  }
  Action("MenuSetCat")->setEnabled(setCat);
}
