// The main window's side of the search: opening the search window, following its state,
// locating found items, and the items a command acts on.
#include "compare/forms/TCompareForm.h"
#include "lists/forms/TUserListForm.h"
#include "mainwindow/TFileListModel.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TMediaNotice.h"
#include "model/Model.h"
#include "reports/ReportList.h"
#include "search/forms/TSearchForm.h"

search::forms::TSearchForm* TMainForm::SearchForm() const { return searchForm_; }

void TMainForm::MenuSearchClick(bool duplicates) { EnsureSearchForm()->ShowMode(duplicates); }

// The window is created at first use and the same one is returned from then on. It is a Qt child
// of the main window, which deletes it. The callbacks are set once, before any caller gets the
// window, and lead its requests back into this class.
search::forms::TSearchForm* TMainForm::EnsureSearchForm() {
  if (!searchForm_) {
    searchForm_ = new search::forms::TSearchForm(session_, *iconCache_, this);
    searchForm_->Locate = [this](TItemHeader* rec) { LocateItem(rec); };
    searchForm_->Forward = [this](const QString& command) { ForwardCommand(TItemSource::FoundList, command); };
    searchForm_->SetCommandIcons([this](const QString& command) { return Action(command)->icon(); });
    searchForm_->AddToUserList = [this] { ButtonAddListClick(TItemSource::FoundList); };
    searchForm_->CanAddToUserList = [this] { return CanAddToUserList(TItemSource::FoundList); };
    searchForm_->ColumnsSetup = [this] { MenuColumnsSetupClick(2); };
    searchForm_->GenerateReport = [this] { OpenReportGenerator(reports::rsSearch); };
    searchForm_->SearchStateChanged = [this](bool) {
      RefreshCommands();
      UpdateStatusBar();
    };
    // Set together with the search window, as there is no search to cancel through it before that.
    // The pointer is tested again at call time.
    CancelSearch = [this] {
      if (searchForm_) searchForm_->CancelSearch();
    };
  }
  return searchForm_;
}

void TMainForm::CatalogsChanged() {
  if (searchForm_) searchForm_->CatalogsChanged();
  RestoreKeptUserList();
  ScheduleCatalogCheck();  // the files to watch changed
}

void TMainForm::ToolWindowsEnabled(bool on) {
  if (searchForm_) searchForm_->setEnabled(on);
  if (userListForm_) userListForm_->setEnabled(on);
}

// The search window is hidden, not deleted, so EnsureSearchForm gives back the same one with its
// callbacks still set.
void TMainForm::NoCatalogsLeft() {
  if (searchForm_) searchForm_->hide();
  mediaNotice_->hide();  // its offer needs a catalog
}

// Collects the focused and the selected records of the list a command came from. A missing window,
// an unknown source or a tree node without data gives an empty result, which callers must expect.
TCommandItems TMainForm::CommandItems(TItemSource source) const {
  TCommandItems items;
  switch (source) {
    case TItemSource::Tree: {
      // The node a popup was opened on takes precedence over the selected one, since the two can
      // differ.
      DBNode* node = popupTarget_ ? popupTarget_ : SelectedNode();
      if (node && node->Data) items = {node->Data, {node->Data}};
      break;
    }
    case TItemSource::List:
      // The up item stands for going back and is no target for commands. With the lines up, a and
      // b selected and the focus on up, focused is null and selected holds a and b.
      items.focused = FocusedRecord() == UpItem() ? nullptr : FocusedRecord();
      for (TItemHeader* rec : SelectedRecords())
        if (rec && rec != UpItem()) items.selected.push_back(rec);
      break;
    case TItemSource::FoundList:
      if (searchForm_) items = {searchForm_->FocusedRecord(), searchForm_->SelectedRecords()};
      break;
    case TItemSource::UserList:
      if (userListForm_) items = {userListForm_->FocusedRecord(), userListForm_->SelectedRecords()};
      break;
    case TItemSource::CompareList:
      if (compareForm_) items = {compareForm_->FocusedRecord(), compareForm_->SelectedRecords()};
      break;
    default:
      break;
  }
  return items;
}

void TMainForm::LocateItem(TItemHeader* rec) {
  if (!rec || !rec->Node) return;
  // A file entry is shown in the list of the node holding its chain, a folder or disk
  // in the list of its parent.
  DBNode* holder = AsFile(rec) ? rec->Node : rec->Node->parent();
  // A record whose node has no parent has no list to appear in, so the call ends without changing
  // anything.
  if (!holder) return;
  // The tree goes first, then the list. If selecting the node has already filled the list,
  // FillList sees the same node and returns at once. The row can be looked up just after that, as
  // it belongs to the new list.
  SelectNode(holder);
  FillList(holder);
  const int row = listModel_->RowOf(rec);
  if (row >= 0) SetCurrentRow(row, true);
  activateWindow();
  ListWidget()->setFocus();
}
