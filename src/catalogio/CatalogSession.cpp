/*
 * Runs new catalogs, the save question and closing over the roots of tree_, and keeps closing
 * apart from a running search. A close first checks for a refusal, then holds a TOperation so that
 * Busy stays true while events are processed. A modified catalog goes through AskSave and
 * SaveCatalog before its node is deleted, and a cancel travels up as a result code that stops
 * Close All.
 */
#include "catalogio/CatalogSession.h"

#include <QDir>
#include <QFileInfo>

#include "catalogio/CatalogNames.h"
#include "catalogio/FileSteps.h"
#include "model/Model.h"
#include "settings/Folders.h"
#include "settings/TSettings.h"
#include "uiservices/UiServices.h"
#include "util/Text.h"

namespace catalogio {

TCatalogSession::TCatalogSession(DBTree& tree, settings::TSettings& settings)
    : tree_(tree), settings_(settings), recent_(settings.Store()), freeSpace_(FreeSpace) {}

// A null listener brings back the default one, whose members do nothing, so listener_ is never
// null and is called here without a check.
void TCatalogSession::SetListener(TSessionListener* listener) {
  listener_ = listener ? listener : &defaultListener_;
}

bool TCatalogSession::RefusedWhileSearching(TGuarded command) const {
  if (!searchRunning_) return false;
  struct Refusal {
    const char* caption;
    const char* text;
  };
  // Indexed by the value of TGuarded, so the entries keep the order of that enum: Close is 2 and
  // picks the third entry. A new command needs its entry at the same position.
  static const Refusal kRefusals[] = {
      {"Can't Open Catalog",
       "Sorry, opening catalog is not possible while search is in progress.\rPlease cancel the "
       "search or wait for search to finish."},
      {"Can't Save Catalog",
       "Sorry, can't save catalog while search is in progress.\rPlease cancel the search or "
       "wait for search to finish."},
      {"Can't close catalog",
       "You can not close catalog(s) because search for files is in progress.\rPlease cancel "
       "the search or wait for search to finish."},
      {"Can't Update Data",
       "Sorry, updating catalog is not possible while search is in progress.\rPlease cancel the "
       "search or wait for search to finish."},
      {"Can't Make Report",
       "Sorry, a custom report can't be made while search is in progress.\rPlease cancel the "
       "search or wait for search to finish."},
  };
  const Refusal& r = kRefusals[static_cast<int>(command)];
  ui::Ui().MessageBox(r.caption, r.text, ui::mbOK, ui::MsgIcon::Information);
  return true;
}

QString TCatalogSession::DialogFolder() const {
  if (settings::FolderExists(lastDialogFolder_)) return lastDialogFolder_;
  const QString& catalogs = settings_.CatalogPathEdit;
  // Only the default folder is made. A folder set by the user that is gone is not recreated, and
  // the home folder serves instead.
  if (settings::WithFinalSlash(catalogs) == settings::DefaultCatalogDir())
    settings::EnsureFolder(catalogs, false);
  return settings::FolderExists(catalogs) ? catalogs : QDir::homePath();
}

void TCatalogSession::RememberDialogFolder(const QString& chosenFile) {
  lastDialogFolder_ = QFileInfo(chosenFile).absolutePath();
}

// operations_ is a count because operations nest: Close All, the close, SaveCatalog and
// WriteCatalogFile raise it to 4, and a flag would be cleared by the first of them to return.
bool TCatalogSession::Busy() const {
  return searchRunning_ || operations_ > 0 || ui::Ui().WaitShowing() || ui::Ui().ModalShowing();
}

DBNode* TCatalogSession::OpenCatalogOf(const QString& file, const DBNode* except) const {
  for (DBNode* root : tree_.roots()) {
    const TCatalogRec* cat = AsCatalog(root->Data);
    if (root != except && cat && SameCatalogFile(cat->FileName, file)) return root;
  }
  return nullptr;
}

DBNode* TCatalogSession::NewCatalog() {
  const QByteArray proposal = ProposeCatalogName(tree_);
  QString name = QString::fromUtf8(proposal);
  if (!ui::Ui().Prompt("New Catalog", "Enter a name for the new catalog:", name)) return nullptr;
  // An emptied name field is not a cancel: the proposal is used then.
  DBNode* node = AddCatalogNode(tree_, name.isEmpty() ? proposal : name.toUtf8(), NewCatalogRec());
  listener_->CommandStatesChanged();
  listener_->SelectCatalog(node);
  return node;
}

// The result is the user's wish, not yet an outcome: crClosed (6) means Yes, and the caller still
// has to save. Anything but Yes or No counts as a cancel.
int TCatalogSession::AskSave(DBNode* catalogNode) const {
  switch (ui::Ui().MessageBox(
      "Confirm", "Save changes to catalog \"" + util::DisplayText(catalogNode->Text) + "\"?",
      ui::mbYes | ui::mbNo | ui::mbCancel, ui::MsgIcon::Question)) {
    case ui::mbYes:
      return crClosed;
    case ui::mbNo:
      return crClosedUnsaved;
    default:
      return crCancelled;
  }
}

int TCatalogSession::CloseCatalog(DBNode* catalogNode, bool ask) {
  if (RefusedWhileSearching(TGuarded::Close)) return crCancelled;
  TOperation closing(*this);
  ui::Ui().ProcessEvents();
  listener_->BeginBusy();
  // Whoever finds the status empty sets and clears it, so a close within Close All does not write
  // over the text already there.
  const bool ownStatus = ui::Ui().StatusText().isEmpty();
  if (ownStatus) ui::Ui().SetStatus("Wait, closing catalog...", true);
  listener_->ToolWindowsEnabled(false);

  int result = crCancelled;
  if (TCatalogRec* cat = catalogNode ? AsCatalog(catalogNode->Data) : nullptr) {
    // Yes followed by a failed save turns 6 into 2, and the node stays. A modified catalog with
    // ask false gives 7 without a question.
    result = !cat->Modified ? crClosed : ask ? AskSave(catalogNode) : crClosedUnsaved;
    // A save that failed or was cancelled keeps the catalog, and says so to Close All and
    // to shutdown, which would otherwise ask again.
    if (cat->Modified && result == crClosed && !SaveCatalog(catalogNode, false))
      result = crCancelled;
    if (result != crCancelled) {
      catalogNode->Expanded = false;
      ui::Ui().ProcessEvents();
      DeleteItemNode(catalogNode);
    }
  }

  if (tree_.roots().empty()) listener_->NoCatalogsLeft();
  listener_->EndBusy();
  listener_->ToolWindowsEnabled(true);
  if (!ShuttingDown()) {
    listener_->RefreshFileList();
    listener_->CatalogsChanged();
  }
  if (ownStatus) ui::Ui().SetStatus({}, false);
  return result;
}

int TCatalogSession::CloseCommand(DBNode* selected, bool walkUp) {
  if (RefusedWhileSearching(TGuarded::Close) || !selected) return crCancelled;
  const int result = CloseCatalog(walkUp ? selected->rootNode() : selected, true);
  listener_->CommandStatesChanged();
  return result;
}

int TCatalogSession::CloseAllCatalogs(bool ask) {
  if (RefusedWhileSearching(TGuarded::Close)) return crCancelled;
  TOperation closing(*this);
  const bool ownStatus = ui::Ui().StatusText().isEmpty();
  if (ownStatus) ui::Ui().SetStatus("Wait, closing all catalogs...", true);
  listener_->BeginBusy();
  int result = crClosed;
  while (!tree_.roots().empty()) {
    // The last result is the one returned: with A and B open, B closed unsaved (7) and A saved (6)
    // give 6, while a cancel at A gives 2 with B already gone. During shutdown no question is
    // asked, so modified catalogs close unsaved.
    result = CloseCatalog(tree_.roots().back(), ask && !ShuttingDown());
    if (result == crCancelled) break;
  }
  if (!ShuttingDown()) listener_->CatalogsChanged();
  listener_->CommandStatesChanged();
  listener_->EndBusy();
  if (ownStatus) ui::Ui().SetStatus({}, false);
  return result;
}

int TCatalogSession::CloseAllCommand() {
  if (RefusedWhileSearching(TGuarded::Close)) return crCancelled;
  if (ui::Ui().MessageBox("Confirm closing", "About to close all opened catalogs. Please confirm.",
                          ui::mbOK | ui::mbCancel, ui::MsgIcon::Question) != ui::mbOK)
    return crCancelled;
  return CloseAllCatalogs(true);
}

int TCatalogSession::AskSaveAll() {
  const std::vector<DBNode*> roots = tree_.roots();
  for (DBNode* root : roots) {
    if (!AsCatalog(root->Data)->Modified) continue;
    const int answer = AskSave(root);
    if (answer == crCancelled) return crCancelled;
    // Nothing is closed here, whatever the result is called. No leaves the catalog modified and
    // goes on to the next, and catalogs saved before a cancel stay saved.
    if (answer == crClosed && !SaveCatalog(root, false)) return crCancelled;
  }
  return crClosed;
}

}  // namespace catalogio
