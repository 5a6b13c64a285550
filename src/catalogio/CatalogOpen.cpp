// Opening catalog files: the dialog, the already-open rule, the recent-files list and
// the messages for files that cannot be read; and reading a file again that another
// program changed.
#include <QFileInfo>

#include "catalogfile/CatalogErrors.h"
#include "catalogfile/CatalogReader.h"
#include "catalogio/CatalogNames.h"
#include "catalogio/CatalogSession.h"
#include "catalogio/FileSteps.h"
#include "catalogio/InterruptedSave.h"
#include "catalogio/TreeState.h"
#include "settings/TSettings.h"
#include "uiservices/UiServices.h"
#include "util/Abort.h"

namespace catalogio {

namespace {

void ShowLoadError(const QString& text) {
  ui::Ui().CloseWait();
  ui::Ui().MessageBox("Load error", text, ui::mbOK, ui::MsgIcon::Error);
}

QString LoadErrorText(const QString& entry, const QString& reason) {
  return "An error occurred while trying to load catalog file " + entry + "." + "\r" + reason;
}

}  // namespace

// True only when both identities are known and differ. A catalog without a recorded identity, a
// target other than its own file and a target that cannot be identified all give false.
bool ChangedByAnother(const TCatalogRec* cat, const QString& target) {
  if (cat->FileIdentity == TFileIdentity() || !SameCatalogFile(target, cat->FileName))
    return false;
  const std::optional<TFileIdentity> now = IdentityOfPath(target);
  return now && *now != cat->FileIdentity;
}

// Reads the file into a second root first and deletes the old root only after that succeeded, so a
// failed read returns null with the old catalog still in the tree. On success the old node is gone
// and callers must go on with the returned one.
DBNode* TCatalogSession::ReloadCatalog(DBNode* catalogNode) {
  TCatalogRec* cat = catalogNode ? AsCatalog(catalogNode->Data) : nullptr;
  if (!cat || searchRunning_ || cat->FileName.isEmpty()) return nullptr;
  TOperation reloading(*this);
  const QString file = cat->FileName;
  DBNode* fresh = nullptr;
  try {
    fresh = ReadCatalogFile(tree_, file);
  } catch (const EStreamError& e) {
    ShowLoadError(LoadErrorText(file, e.message()));
    return nullptr;
  } catch (const std::exception& e) {
    ShowLoadError(LoadErrorText(file, QString::fromLocal8Bit(e.what())));
    return nullptr;
  }
  listener_->BeginBusy();
  // The expanded paths and the position must be taken before the old node is deleted. They are
  // kept as paths because the new tree has different nodes.
  const std::vector<TNodePath> expanded = ExpandedPaths(catalogNode);
  const int place = catalogNode->index();
  DeleteItemNode(catalogNode);
  // The new root stands last and has to move to the old place. With roots A, B, C and B reloaded,
  // place is 1 and the roots after the deletion are A, C, B'; dropping the last and inserting it
  // at 1 gives A, B', C.
  std::vector<DBNode*> order = tree_.roots();
  order.pop_back();
  order.insert(order.begin() + place, fresh);
  tree_.Reorder(nullptr, order);
  ExpandPaths(fresh, expanded);
  listener_->EndBusy();
  listener_->RefreshFileList();
  listener_->CatalogsChanged();
  listener_->CommandStatesChanged();
  return fresh;
}

// True only when the user agreed, no lock or restore error came up and the file exists afterwards.
// Declining leaves the copy where it is.
bool TCatalogSession::OfferInterruptedSave(const QString& file) {
  const std::optional<QString> copy = InterruptedSaveCopy(file);
  if (!copy) return false;
  // A wait window on show is hidden while the question is up and shown again after it.
  if (ui::Ui().WaitShowing()) ui::Ui().HideWait(true);
  const ui::MsgButton answer = ui::Ui().MessageBox(
      "Interrupted save",
      "The last save of " + file + " was interrupted. The complete catalog is in the file " +
          *copy + ".\rPut it in place now?",
      ui::mbYes | ui::mbNo, ui::MsgIcon::Warning);
  if (ui::Ui().WaitShowing()) ui::Ui().HideWait(false);
  if (answer != ui::mbYes) return false;
  std::unique_ptr<TCatalogLock> own;
  // A lock the session already holds on this file is used as it is. Otherwise one is taken here
  // and released on return, when `own` goes out of scope.
  if (!HeldLock(file) && !(own = AcquireLock(file))) return false;
  try {
    // Judged again under the lock: another program may have put it in place meanwhile.
    if (InterruptedSaveCopy(file) == copy) RestoreInterruptedSave(file, *copy);
  } catch (const EStreamError& e) {
    ui::Ui().MessageBox("Interrupted save", e.message(), ui::mbOK, ui::MsgIcon::Error);
    return false;
  }
  return QFileInfo::exists(file);
}

void TCatalogSession::OpenCatalogFiles(QStringList* files, TOpenMode mode) {
  if (OpenFiles(files, mode) && !files) listener_->SortFileList();
}

void TCatalogSession::ReopenCatalog(const QString& file) {
  QStringList files{file};
  if (OpenFiles(&files, TOpenMode::Interactive)) listener_->SortFileList();
}

void TCatalogSession::OpenAutoloadCatalogs() {
  // OpenFiles removes entries from the settings' own list, so a copy is needed to tell whether the
  // settings must be marked as modified.
  const QStringList before = settings_.AutoloadList;
  OpenFiles(&settings_.AutoloadList, TOpenMode::Silent);
  if (settings_.AutoloadList != before) settings_.SettingsModified = true;
}

// Shared by all the open commands. A null `files` means asking with the dialog, which also forces
// interactive mode. Returns false when refused or cancelled, and true once the list has been
// worked through, even if some files failed. Entries that are dropped disappear from the caller's
// list.
bool TCatalogSession::OpenFiles(QStringList* files, TOpenMode mode) {
  if (RefusedWhileSearching(TGuarded::Open)) return false;
  QStringList chosen;
  if (!files) {
    ui::FileDialogOptions options;
    options.title = "Open Catalog";
    options.filter = kCatalogFilter;
    options.defaultExt = kCatalogExtension;
    options.initialDir = DialogFolder();
    options.mustExist = true;
    options.multiSelect = true;
    chosen = ui::Ui().OpenFiles(options);
    if (chosen.isEmpty()) return false;
    RememberDialogFolder(chosen.front());
    files = &chosen;
    mode = TOpenMode::Interactive;
  }
  TOperation opening(*this);
  const bool interactive = mode == TOpenMode::Interactive;
  const QString plural = files->size() >= 2 ? "s" : "";
  const bool single = files->size() == 1;
  ui::Ui().SetStatus("Loading catalog" + plural + "...", true);

  // The index advances only when the entry stays. After a removal the next entry has moved to the
  // same index: dropping index 1 of three leaves the former third one at 1.
  for (qsizetype i = 0; i < files->size();) {
    const QString entry = (*files)[i];
    const bool last = i == files->size() - 1;
    // An open catalog is not read twice. The user is told only when it was the single file asked
    // for; in a larger selection or in silent mode it is passed over.
    if (OpenCatalogOf(entry)) {
      if (interactive && single) {
        if (ui::Ui().WaitShowing()) ui::Ui().HideWait(true);
        ui::Ui().MessageBox("Catalog is opened",
                            "Catalog file \"" + entry + "\" is already opened.", ui::mbOK,
                            ui::MsgIcon::Information);
      }
      ++i;
      continue;
    }
    // Tested for each file, because the error messages close the wait window and the next file
    // needs it again.
    if (interactive && !ui::Ui().WaitShowing())
      ui::Ui().ShowWait("Loading catalog" + plural + ", please wait...", false, false);
    // The answer does not matter here: the read below is tried either way and reports a file that
    // is still absent.
    OfferInterruptedSave(entry);
    bool dropEntry = false;
    try {
      DBNode* node = ReadCatalogFile(tree_, entry);
      if (interactive) recent_.Add(entry);
      node->Expanded = true;
      // Selecting waits for the last entry, so that opening several files does not move the
      // selection with each one.
      if (last) {
        listener_->SelectCatalog(node);
        listener_->CatalogsChanged();
      }
    } catch (const EInvalidCatalog& e) {
      ui::Ui().CloseWait();
      ui::Ui().MessageBox("Catalog error", entry + "\n\r" + e.message(), ui::mbOK,
                          ui::MsgIcon::Error);
      recent_.Remove(entry);
      // In silent mode a file with invalid content leaves the list, so autoload does not try it
      // again.
      dropEntry = !interactive;
    } catch (const EStreamError& e) {
      recent_.Remove(entry);
      // Only a file that no longer exists is dropped. One that exists but could not be read keeps
      // its place in the list, though it leaves the recent files in both cases.
      dropEntry = !QFileInfo::exists(entry);
      ShowLoadError(dropEntry ? "Can't open catalog file " + entry + "." + "\r" +
                                    "This file does not exist."
                              : LoadErrorText(entry, e.message()));
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
      // Other exceptions cost the entry neither its place in the list nor its place among the
      // recent files.
      ShowLoadError(LoadErrorText(entry, QString::fromLocal8Bit(e.what())));
    }
    if (dropEntry)
      files->removeAt(i);
    else
      ++i;
  }

  ui::Ui().SetStatus({}, false);
  listener_->CommandStatesChanged();
  if (interactive) ui::Ui().CloseWait();
  return true;
}

}  // namespace catalogio
