// The main window's side of the user list and the column setup: showing the user list,
// "Add to User List" from every source, the commands the user list forwards, and the
// column layouts of the main list.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QTreeView>

#include "compare/forms/TCompareForm.h"
#include "lists/ColumnLayout.h"
#include "lists/UserList.h"
#include "lists/forms/ColumnView.h"
#include "lists/forms/TColumnsForm.h"
#include "lists/forms/TUserListForm.h"
#include "mainwindow/TFileListModel.h"
#include "mainwindow/TMainForm.h"
#include "search/forms/TSearchForm.h"
#include "settings/TSettings.h"

// Creates the user list window on first use and wires its callbacks back into the main window.
// Items enter the list through ButtonAddListClick, which takes them from a source, and through
// RestoreKeptUserList, which looks up remembered ones in the open catalogs. Commands go the other
// way: ForwardCommand runs a main window action with forwardedFrom_ set meanwhile. Column layouts
// are shared through lists::ColumnLayouts(): ApplyMainColumns has to run before ReadMainColumns
// copies the header back, and SaveMainColumns then stores them.
lists::forms::TUserListForm* TMainForm::UserListForm() {
  if (userListForm_) return userListForm_;
  userListForm_ = new lists::forms::TUserListForm(*iconCache_, settings_.Store(), this);
  userListForm_->Locate = [this](TItemHeader* rec) { LocateItem(rec); };
  userListForm_->SetCommandIcons([this](const QString& command) { return Action(command)->icon(); });
  userListForm_->Forward = [this](const QString& command) {
    ForwardCommand(TItemSource::UserList, command);
  };
  userListForm_->ColumnsSetup = [this] { MenuColumnsSetupClick(lists::liUser); };
  userListForm_->CanAddFrom = [this](TItemSource source) { return CanAddToUserList(source); };
  userListForm_->AddFrom = [this](TItemSource source) { ButtonAddListClick(source); };
  userListForm_->Changed = [this] {
    RefreshCommands();
    if (searchForm_) searchForm_->UpdateButtons();
  };
  return userListForm_;
}

void TMainForm::ButtonUserListClick() {
  lists::forms::TUserListForm* form = UserListForm();
  form->show();
  // show() alone does not bring an already open window forward, so it is also raised and
  // activated.
  form->raise();
  form->activateWindow();
}

// For the tree only the focused item counts: it must exist, must not be a catalog and must have -1
// in its user list slot. Other sources are judged by their selected items.
bool TMainForm::CanAddToUserList(TItemSource source) const {
  const TCommandItems items = CommandItems(source);
  if (source == TItemSource::Tree)
    return items.focused && !AsCatalog(items.focused) && items.focused->ListSlot[ilUserList] == -1;
  return lists::AnyNotInUserList(items.selected);
}

void TMainForm::ButtonAddListClick(TItemSource source) {
  // The main window's command given while the search window is active adds its items.
  if ((source == TItemSource::Tree || source == TItemSource::List) && searchForm_ &&
      searchForm_->isActiveWindow())
    source = TItemSource::FoundList;
  // Tested after the source may have been redirected, so that the test and the items taken below
  // belong to the same list. For the tree it also ensures that items.focused is not null.
  if (!CanAddToUserList(source)) return;
  const TCommandItems items = CommandItems(source);
  UserListForm()->AddItems(source == TItemSource::Tree ? std::vector{items.focused} : items.selected);
  if (searchForm_) searchForm_->UpdateButtons();
  RefreshCommands();
}

void TMainForm::ForwardCommand(TItemSource source, const QString& command) {
  QAction* action = Action(command);
  if (!action) return;
  // The command's enabled state and its items are those of the forwarding list while it runs.
  forwardedFrom_ = source;
  RefreshCommands();
  action->trigger();
  // Directly connected slots have run by the time trigger() returns, so the source can be dropped
  // here. The refresh must follow the reset, or the commands would keep the state of the
  // forwarding list.
  forwardedFrom_.reset();
  RefreshCommands();
}

void TMainForm::RefreshListCommands(bool anyCatalog) {
  // Only a running search that is not a duplicate search disables the duplicates command.
  const bool normalSearch = searchForm_ && searchForm_->Searching() && !searchForm_->DuplicateMode();
  Action("MenuDuplicates")->setEnabled(anyCatalog && !normalSearch);
  Action("MenuUserList")->setEnabled(anyCatalog);
  Action("MenuAddUser")->setEnabled(CanAddToUserList(CommandSource()));
  Action("MenuColumnsSetup")->setEnabled(true);
}

// ------------------------------------------------------------------ column setup

void TMainForm::MenuColumnsSetupClick(int layout) {
  if (!columnsForm_) {
    columnsForm_ = new lists::forms::TColumnsForm(this);
    columnsForm_->HeaderOf = [this](int index) -> QHeaderView* {
      switch (index) {
        case lists::liDisks:
        case lists::liFiles: {
          // Two layouts share one header, so only the layout of the column set now shown has a
          // live one. With disks shown, liDisks compares true == true and gets the header, while
          // liFiles compares false == true and gets null.
          const bool disks = listModel_->ColumnSetShown() == browse::TColumnSet::Disks;
          return (index == lists::liDisks) == disks ? details_->header() : nullptr;
        }
        case lists::liFound:
          return EnsureSearchForm()->FoundView()->header();
        case lists::liUser:
          // Unlike the compare window below, the user list window is created if it does not exist
          // yet.
          return UserListForm()->View()->header();
        case lists::liCompare:  // only while its window is shown
          return compareForm_ ? compareForm_->ListView()->header() : nullptr;
        default:
          return nullptr;
      }
    };
    columnsForm_->HiddenColumnOf = [this](int index) {
      return index == lists::liCompare && compareForm_ ? compareForm_->HiddenColumns()
                                                       : QList<int>();
    };
  }
  columnsForm_->Open(layout);
}

void TMainForm::ApplyMainColumns() {
  const bool disks = listModel_->ColumnSetShown() == browse::TColumnSet::Disks;
  lists::forms::ApplyLayout(details_->header(),
                            lists::ColumnLayouts()[disks ? lists::liDisks : lists::liFiles], {}, false);
  mainColumnsApplied_ = true;
}

// The column set shown at the moment of the call decides which layout is overwritten, so this has
// to run before a switch to the other set. Without an applied layout or without columns the header
// holds nothing worth keeping, and the stored layout is left alone.
void TMainForm::ReadMainColumns() {
  if (!mainColumnsApplied_ || listModel_->columnCount() == 0) return;
  const int index = listModel_->ColumnSetShown() == browse::TColumnSet::Disks ? lists::liDisks : lists::liFiles;
  lists::ColumnLayouts()[index] = lists::forms::ReadLayout(details_->header(), lists::ColumnLayouts()[index]);
}

void TMainForm::SaveMainColumns() {
  ReadMainColumns();
  for (int index : {lists::liDisks, lists::liFiles}) lists::ColumnLayouts().Save(index, settings_.Store());
}

// Matches from all open catalogs are gathered first and added in one call; if there are none, the
// window is not created.
void TMainForm::RestoreKeptUserList() {
  if (keptUserList_.empty() || ShuttingDown()) return;
  std::vector<TItemHeader*> found;
  for (DBNode* catalog : session_.Tree().roots()) {
    std::vector<TItemHeader*> items = lists::TakeKeptItems(keptUserList_, catalog);
    found.insert(found.end(), items.begin(), items.end());
  }
  if (!found.empty()) UserListForm()->AddItems(found);
}

// Entries still waiting in keptUserList_ are written after the listed items, so they are not lost
// by saving. With two listed and three waiting, five are stored; without a user list window, just
// the three.
void TMainForm::StoreKeptUserList() {
  std::vector<lists::TKeptItem> kept;
  if (userListForm_) kept = lists::KeptItems(userListForm_->State().list.items());
  kept.insert(kept.end(), keptUserList_.begin(), keptUserList_.end());
  lists::SaveKeptItems(settings_.Store(), kept);
}
