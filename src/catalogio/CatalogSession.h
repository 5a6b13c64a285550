#pragma once
// The open catalogs (the roots of the catalog tree) and everything around their files:
// new catalogs, opening, saving through a temporary file, closing with the save question,
// and the refusals while a search runs. The desktop program and ondrak-cli both work
// through one session; every message goes through the Ui services.
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

#include "catalogio/CatalogLock.h"
#include "catalogio/RecentFiles.h"
#include "model/DBTree.h"
#include "model/Records.h"

namespace settings {
class TSettings;
}

namespace catalogio {

// Silent: start-up lists (command line, autoload): no "already opened" notice, no
// recent-files entries. Interactive: the dialog, the recent-files list, dropped files and
// a second start's command line.
enum class TOpenMode { Silent, Interactive };

// How a close ended: the answers of the save question.
enum TCloseResult : int {
  crCancelled = 2,      // nothing closed (cancelled, or the save failed)
  crClosed = 6,         // saved, or nothing to save, and closed
  crClosedUnsaved = 7,  // closed without saving
};

// The commands that are refused while a search runs.
// Report: a custom report reads chains that the search may unload under it.
enum class TGuarded { Open, Save, Close, Update, Report };

// What the desktop does around the session's operations; every member does nothing
// unless overridden (ondrak-cli needs none of it).
class TSessionListener {
 public:
  virtual ~TSessionListener() = default;
  // The enabled state of the commands may have changed.
  virtual void CommandStatesChanged() {}
  // Focus the tree and select this catalog: a new one, or the last one opened.
  virtual void SelectCatalog(DBNode*) {}
  // Catalogs came or went: the search form rebuilds its catalog tree and category list.
  virtual void CatalogsChanged() {}
  // Sort the file list again (after an open from the dialog or the recent-files list).
  virtual void SortFileList() {}
  // The main window's update suspension during a close.
  virtual void BeginBusy() {}
  virtual void EndBusy() {}
  // The search and user list windows are disabled while a catalog closes.
  virtual void ToolWindowsEnabled(bool) {}
  // The last catalog was closed: hide the user list and search windows.
  virtual void NoCatalogsLeft() {}
  // Refill the file list for the selected tree node.
  virtual void RefreshFileList() {}
};

// Whether the file at `target`, the catalog's own, is no longer the version the catalog
// was read from or last saved to: another program put its own there. A file that is gone
// loses nothing and counts as unchanged.
bool ChangedByAnother(const TCatalogRec* cat, const QString& target);

class TCatalogSession {
 public:
  TCatalogSession(DBTree& tree, settings::TSettings& settings);
  TCatalogSession(const TCatalogSession&) = delete;
  TCatalogSession& operator=(const TCatalogSession&) = delete;

  DBTree& Tree() const { return tree_; }
  settings::TSettings& Settings() const { return settings_; }
  TRecentFiles& RecentFiles() { return recent_; }
  void SetListener(TSessionListener* listener);

  // --- the search in progress (set by the search while its thread runs)
  void SetSearchRunning(bool running) { searchRunning_ = running; }
  bool SearchRunning() const { return searchRunning_; }
  // While a search runs: shows the refusal of `command` and returns true.
  bool RefusedWhileSearching(TGuarded command) const;
  // Deferred work (autosave, hand-overs, dropped files) waits while this is true: a
  // search, an open, save or close, a wait window or a modal dialog is under way.
  bool Busy() const;

  // --- new and open
  // Asks for the name ("Catalog" + n proposed) and appends the catalog; nullptr on Cancel.
  DBNode* NewCatalog();
  // Opens the files in order, skipping those already open. Without a list the open
  // dialog chooses them (interactive). Entries that do not exist, and in silent mode
  // entries that are not catalogs, are removed from `files`.
  void OpenCatalogFiles(QStringList* files, TOpenMode mode);
  // The autoload list at start-up; broken entries leave the setting.
  void OpenAutoloadCatalogs();
  // A recent-files entry.
  void ReopenCatalog(const QString& file);
  // When a save of `file` that had room for one copy only was interrupted (the file is
  // missing, the complete copy elsewhere): says where the copy is and offers to put it in
  // place. True when it is in place now.
  bool OfferInterruptedSave(const QString& file);

  // Reads the catalog's file anew in place of the catalog (what was changed in it is
  // dropped), at its place among the catalogs, with the folders that were expanded read
  // and expanded again. Returns the new catalog node; nullptr, after the load error, when
  // the file cannot be read (the catalog stays as it was), or while a search runs.
  DBNode* ReloadCatalog(DBNode* catalogNode);

  // --- save and close
  // True when the catalog is saved or needed no saving.
  bool SaveCatalog(DBNode* catalogNode, bool saveAs);
  // Closes a catalog, asking first when `ask` and it is modified (TCloseResult).
  int CloseCatalog(DBNode* catalogNode, bool ask);
  // The Close command: the selected catalog, or with `walkUp` the catalog above the node.
  int CloseCommand(DBNode* selected, bool walkUp);
  // Closes the catalogs from the last to the first until one is not closed; returns the
  // last result (crClosed when none was open).
  int CloseAllCatalogs(bool ask);
  // The Close All command: confirms first.
  int CloseAllCommand();
  // Offers to save every modified catalog in tree order: crCancelled when the user
  // cancelled or a save failed, else crClosed.
  int AskSaveAll();

  // --- one writer at a time (CatalogLock.h)
  // How long a save, or LockCatalogFiles, waits for another program's lock (0: not at
  // all), and what it says once it has waited a second (by default the status bar and the
  // wait window show it).
  static constexpr int kDefaultLockWaitSeconds = 30;
  void SetLockWait(int seconds) { lockWaitSeconds_ = seconds; }
  void SetLockNotice(std::function<void(const QString&)> notice) { lockNotice_ = std::move(notice); }
  // Locks these catalog files (in one fixed order, so that two programs locking the same
  // pair never wait for each other) and holds the locks until the session ends: a command
  // that reads, changes and saves them keeps every other writer out from the reading on.
  // False, after showing why, when one of them cannot be locked (none is held then).
  bool LockCatalogFiles(const QStringList& files);

  // Where free space is measured (tests give their own figures).
  using TFreeSpaceProbe = std::function<std::optional<int64_t>(const QString& folder)>;
  void SetFreeSpaceProbe(TFreeSpaceProbe probe) { freeSpace_ = std::move(probe); }

  // Marks an operation under way (open, save, close; a scan too) for as long as it
  // lives, so that deferred work waits for it (Busy).
  class TOperation;

 private:
  // The one open catalog other than `except` whose file is `file`, or nullptr.
  DBNode* OpenCatalogOf(const QString& file, const DBNode* except = nullptr) const;
  // Opens the list; false when nothing was tried (refused, or the dialog was cancelled).
  bool OpenFiles(QStringList* files, TOpenMode mode);
  // The "Save changes to catalog" question.
  int AskSave(DBNode* catalogNode) const;
  // The save dialog loop; empty on Cancel.
  QString ChooseSaveName(DBNode* catalogNode, bool saveAs);
  // Where the catalog file dialogs start: the folder last chosen in one of them, else the
  // catalog folder of the settings (the default one is made), else the home folder.
  QString DialogFolder() const;
  void RememberDialogFolder(const QString& chosenFile);
  // Why the chosen file cannot take the catalog, or empty.
  QString SaveNameError(DBNode* catalogNode, const QString& chosen) const;
  // Writes the catalog through a temporary file and puts it in place at `target`.
  bool WriteCatalogFile(DBNode* catalogNode, const QString& target);
  // The lock of `file` held by the session, or nullptr.
  const TCatalogLock* HeldLock(const QString& file) const;
  // Waits for the lock of `file` as SetLockWait says; nullptr (after showing why) when it
  // cannot be had.
  std::unique_ptr<TCatalogLock> AcquireLock(const QString& file) const;

  DBTree& tree_;
  settings::TSettings& settings_;
  TRecentFiles recent_;
  TSessionListener defaultListener_;
  TSessionListener* listener_ = &defaultListener_;
  TFreeSpaceProbe freeSpace_;
  bool searchRunning_ = false;
  int operations_ = 0;
  QString lastDialogFolder_;
  int lockWaitSeconds_ = kDefaultLockWaitSeconds;
  std::function<void(const QString&)> lockNotice_;
  std::vector<std::unique_ptr<TCatalogLock>> heldLocks_;
};

class TCatalogSession::TOperation {
 public:
  explicit TOperation(TCatalogSession& session) : session_(session) { ++session_.operations_; }
  ~TOperation() { --session_.operations_; }
  TOperation(const TOperation&) = delete;
  TOperation& operator=(const TOperation&) = delete;

 private:
  TCatalogSession& session_;
};

}  // namespace catalogio
