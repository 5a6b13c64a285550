#pragma once
// The program's main window: the catalog tree on the left, the file list on the right,
// menus, toolbar, popups and status bar. The catalogs themselves live in the session.
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>
#include <optional>

#include "catalogio/AutoSave.h"
#include "catalogio/CatalogSession.h"
#include "jobs/Run.h"
#include "browse/ItemCompare.h"
#include "browse/MainWindowPos.h"
#include "lists/KeptUserList.h"
#include "mainwindow/ItemResolver.h"
#include "util/FileIdentity.h"

class QAction;
class QActionGroup;
class QLabel;
class QListView;
class QMenu;
class QModelIndex;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QTreeView;
class QAbstractItemView;
class QDialog;

namespace settings {
struct TSettingsValues;
namespace forms {
class TOptionsForm;
}
}  // namespace settings

namespace scan {
struct TScanRequest;
}
struct TRunningScan;
struct TRunningCompare;
struct TRunningCheck;
struct TRunningWork;

namespace adddisk {
enum class TAddDiskMode;
namespace forms {
class TAddDiskForm;
}
}  // namespace adddisk

namespace media {
class TMediaWatcher;
}
class TMediaNotice;
class TCatalogNotice;
class QFileSystemWatcher;

namespace diskmgmt::forms {
class TCatManagerForm;
}

namespace search::forms {
class TSearchForm;
}
namespace lists::forms {
class TUserListForm;
class TColumnsForm;
class TItemViews;
}

namespace descriptions {
class TImportForm;
}

namespace compare::forms {
class TCompareForm;
}

namespace properties {
struct TSubject;
namespace forms {
class TPropertiesForm;
}
}  // namespace properties

namespace categories::forms {
class TCategoriesForm;
class TSetCatForm;
}  // namespace categories::forms

namespace browse {
class TCatalogTreeModel;
class TDescriptionTips;
class TFileListModel;
class TIconCache;
}  // namespace browse

class TMainForm : public QMainWindow, private catalogio::TSessionListener {
  Q_OBJECT
 public:
  // `settingsExisted`: the revision check found settings (else the setup wizard is due).
  TMainForm(catalogio::TCatalogSession& session, bool settingsExisted, QWidget* parent = nullptr);
  ~TMainForm() override;

  // --- start-up and hand-overs
  // Catalogs named on the command line, opened at the first idle moment.
  void SetStartupFiles(const QStringList& files) { startupFiles_ = files; }
  // Text of the splash window while the deferred start-up runs.
  std::function<void(const QString&)> SplashText;
  // Closes the splash window at once (tips or the wizard follow).
  std::function<void()> CloseSplash;
  // Catalog files from a second start: the window comes to the front and opens them.
  void HandOver(const QStringList& files);
  // Files dropped on the window (or handed over by a test).
  void OpenDroppedFiles(const QStringList& paths);
  // Asks a running search to end (the search window sets it).
  std::function<void()> CancelSearch;

  // One idle moment's work; called from the main event loop when it runs dry.
  void RunIdle();
  bool StartupDone() const { return startupDone_; }

  // --- update suspension (long operations, navigation keys)
  void BeginBusy() override;
  void EndBusy() override;
  int BusyCount() const { return busy_; }

  // --- the tree and the list
  DBNode* SelectedNode() const;
  // Selects a node as the program does (the list is rebuilt for it).
  void SelectNode(DBNode* node);
  DBNode* ListedNode() const { return listed_; }
  browse::TFileListModel& ListModel() const { return *listModel_; }
  browse::TCatalogTreeModel& TreeModel() const { return *treeModel_; }
  TItemHeader* FocusedRecord() const;
  std::vector<TItemHeader*> SelectedRecords() const;
  // The view showing the list in the current style.
  QAbstractItemView* ListWidget() const;
  browse::TViewStyle ViewStyle() const { return viewStyle_; }
  const browse::TListSortState& SortState() const { return sort_; }
  // Disk mode: a catalog or nothing is selected (the sort commands name disk columns).
  bool DiskMode() const;

  // Fills the list for `node` (nothing when it is listed already).
  void FillList(DBNode* node);
  // Sorts the list: fully, or only reversed.
  void SortList(bool full);
  // Sets the sort key of the current mode (a column position), or with the same key
  // toggles the reverse order, as a header click does.
  void SortByPosition(int position);
  void SetSortKey(int key);
  void ToggleReverse();
  void SetViewStyle(browse::TViewStyle style);

  // Type-ahead: the first line from `start` on (wrapping once) whose name begins with
  // `text`, without regard to case; -1 when none.
  int FindItem(const QString& text, int start) const;

  // --- commands
  void Back();
  // The F2 editor's text for a catalog or a disk, edited in `view` (the tree or the list).
  // A disk name another disk of the catalog has is refused and the editor opened again.
  void RenameNode(DBNode* node, const QString& text, QAbstractItemView* view);
  void EditNameAgain(DBNode* node, const QString& text, QAbstractItemView* view);
  void DeleteDiskFromTree(DBNode* diskNode);
  void DeleteDiskFromList();
  // Moves disks to a catalog as a drop does: the dragged tree node, or the selected disk
  // lines of the list.
  bool CanDropOn(DBNode* target, bool fromList) const;
  void DropDisks(DBNode* target, bool fromList);
  // Adds a new disk, or updates `updateDisk`, through the add/update-disk dialog and a scan.
  // `drive`: the mount point of the drive the dialog selects at once.
  void MenuAddDiskClick(adddisk::TAddDiskMode mode, DBNode* updateDisk = nullptr,
                        const QString& drive = {});
  // Scans the request's medium into its catalog with the progress window, then selects the
  // new disk (the add/update-disk command after its dialog).
  void RunScan(const scan::TScanRequest& request);
  // A disk scan started by RunScan is under way.
  bool ScanRunning() const;
  // A long command (scan, compare, copy, extract, report, export, import) runs as a
  // background job.
  bool JobRunning() const;
  // Offers to catalogue the removable media `watcher` reports mounted (MainInsertedMedia.cpp).
  void WatchInsertedMedia(media::TMediaWatcher* watcher);
  // The catalog manager for the open catalogs (refused while a search runs).
  void MenuCatManagerClick();
  diskmgmt::forms::TCatManagerForm* CatManagerForm() const;
  // "Search for Items" (and, later, "Scan for Duplicates"): the search window in a mode.
  void MenuSearchClick(bool duplicates);
  search::forms::TSearchForm* SearchForm() const;
  // The search window, created hidden when it does not exist yet.
  search::forms::TSearchForm* EnsureSearchForm();
  // The user list window (created hidden on first use) and "Add to User List" from a
  // source (MainUserList.cpp).
  lists::forms::TUserListForm* UserListForm();
  // The kept user list's items of the catalogs open now come back to the user list.
  void RestoreKeptUserList();
  // Keeps the user list, and the kept items not restored in this run, for the next run.
  void StoreKeptUserList();
  void ButtonUserListClick();
  void ButtonAddListClick(TItemSource source);
  bool CanAddToUserList(TItemSource source) const;
  // The column setup on a layout (MainUserList.cpp).
  void MenuColumnsSetupClick(int layout);
  // "Report Generator": reports the file list, or the search window's list when that window
  // is the active one (MainReport.cpp). `button` is the source whose window asked.
  void MenuReportGenClick();
  void OpenReportGenerator(int button);
  // The items a command acts on, by where it was given (MainSearch.cpp).
  TCommandItems CommandItems(TItemSource source) const;
  // Selects the node holding the item and shows the item in the list.
  void LocateItem(TItemHeader* rec);
  // Imports a Quillbox database, chosen in the import dialog, as a new catalog.
  void MenuImportClick();

  // --- properties, categories and flags (MainProperties.cpp, MainCategories.cpp)
  // The item of a one-item command: a catalog, disk or folder node, or a file entry with
  // the node holding it.
  struct TItemTarget {
    DBNode* node = nullptr;
    TFileEntryRec* entry = nullptr;
  };
  static TItemTarget TargetOf(TItemHeader* rec);
  // The properties dialog for an item; its edits are written back on OK and the lists
  // show them.
  void ShowProperties(DBNode* node, TFileEntryRec* entry);
  void ShowProperties(const properties::TSubject& subject);
  void PropertiesClick(TItemSource source);
  // "Set Category and Flags" for the items of a source, then Categories Setup if asked.
  void SetCategoryClick(TItemSource source);
  // Categories Setup with the catalog of `node` first; true after OK.
  bool CategoriesSetup(DBNode* node);
  properties::forms::TPropertiesForm* PropertiesForm() const;
  categories::forms::TCategoriesForm* CategoriesForm() const;
  categories::forms::TSetCatForm* SetCatForm() const;
  // Getting files back from the media (MainFileOps.cpp), for the items of any list.
  void MenuCopyToClick(const TCommandItems& items);
  void MenuExtractToClick(const TCommandItems& items);
  void MenuLaunchClick(TItemHeader* item);
  void MenuViewClick(TItemHeader* item);
  void MenuOpenExplorerClick(TItemHeader* item);
  // Toolbar buttons and the Item menu act on the list when a line is focused and the tree
  // is not the active control, else on the tree.
  TItemSource CommandSource() const;
  // The record a single-item command acts on (the list's up item stands for the parent
  // of the selected node).
  TItemHeader* CommandTarget(TItemSource source) const;
  // The description assistant for an item (its node, and for a file the entry); the
  // description is written back on OK (MainDescriptions.cpp).
  void EditDescription(DBNode* node, TFileEntryRec* entry);
  // Exports the descriptions of the target folder to the medium.
  void MenuExportDescClick();
  // The folder holding a disk's root on its medium, if present (interactive: the user is
  // asked to insert it). Tests point it at a folder.
  std::function<std::optional<QString>(DBNode* node, bool interactive)> FindDiskRoot;
  // "Compare to Media" and "Compare Files to Catalog" (MainCompare.cpp).
  void ButtonCompareClick();
  void MenuCheckCatClick();
  // The compare window while it is shown.
  compare::forms::TCompareForm* CompareForm() const { return compareForm_; }
  // Shows a compare's results (modal) with the item commands hooked in.
  void ShowCompareForm(compare::forms::TCompareForm& form);
  // Every list shows the edited items' new texts (properties, descriptions, categories).
  void ItemsEdited();
  // The mime type and the per-run token that mark drags of this window's disks.
  static QString DiskDragMimeType();
  QByteArray DragToken() const { return dragToken_; }
  void ArmTreeDrag(DBNode* source) { dragSource_ = source; }

  QString StatusPanelText(int panel) const;
  // Shows a working text in the status bar (Ui services), or the idle description.
  void ShowWorkingStatus(const QString& text, bool busy);
  void UpdateStatusBar();
  void RefreshCommands();

  // The main window geometry record as it would be stored now.
  browse::TMainWindowPos CurrentWindowPos() const;
  void ApplyWindowPos(const browse::TMainWindowPos& pos);

  // The named commands (menus, toolbar buttons and popups share them).
  QAction* Action(const QString& name) const;
  QMenu* TreeViewPopup() const { return treePopup_; }
  QMenu* ListViewPopup() const { return listPopup_; }
  QToolBar* MainToolbar() const { return toolbar_; }
  QTreeView* TreeView() const { return tree_; }
  QTreeView* ListDetails() const { return details_; }
  QListView* ListIcons() const { return icons_; }
  // Shows the tree popup for a node (nullptr: no target) as a right click does.
  void PrepareTreePopup(DBNode* target);
  void PrepareListPopup();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The scan's end: its outcome shown, the new disk selected.
  void ScanFinished();
  // The compares' ends: their lists shown.
  void CompareFinished();
  void CheckFinished();
  // Runs a command's long part as a background job (while another runs: right here);
  // `what` names it in the tips of the commands that wait, `disks` are what it reads.
  jobs::TRun RunsAsJob(const QString& what, const std::vector<DBNode*>& disks);
  void WorkFinished();
  // The catalogs the running jobs read, each with what reads it.
  std::vector<std::pair<const DBNode*, QString>> JobCatalogs() const;
  // Commands that would conflict with a running scan are disabled with the reason as their
  // tip; `target` is the node the commands act on.
  void RefreshJobCommands(DBNode* target);
  // TSessionListener
  void CommandStatesChanged() override { RefreshCommands(); }
  void SelectCatalog(DBNode* node) override;
  void SortFileList() override { SortList(true); }
  void RefreshFileList() override;
  void CatalogsChanged() override;
  void ToolWindowsEnabled(bool on) override;
  void NoCatalogsLeft() override;

  // The description commands (MainDescriptions.cpp).
  void ConnectDescriptionCommands();
  void RefreshDescriptionCommands(bool anyCatalog);

  // Construction (MainActions.cpp).
  void CreateActions();
  void CreateMenus();
  void CreateToolbar();
  void CreatePopups();
  QAction* NewAction(const QString& name, const QString& caption, const QString& hint = {},
                     const QKeySequence& shortcut = {}, const QString& shortcutText = {});
  // A command's tooltip: its hint, with its shortcut when the settings show them.
  QString ButtonHint(QAction* action) const;
  void UpdateButtonHints();
  void UpdateSortCaptions();
  void FillReopenMenu();

  // The toolbar (MainToolbar.cpp).
  void ApplyToolbarLayout();
  void ApplyToolbarSettings(const settings::TSettingsValues& previous, bool all);
  void DockToolbar(int side);
  void FloatToolbar(bool floating);
  void ShowToolbar(bool shown);
  // Keeps the floating toolbar's place for the next time it floats.
  void StoreToolbarPos();
  void UpdateToolbarHint();

  // The tree (MainTree.cpp).
  void DBTreeChange(DBNode* node, bool byProgram);
  void OnTreeCurrentChanged(const QModelIndex& current);
  void OnExpanding(DBNode* node);
  void ListUpdateTimerFired();
  void FlushListUpdate();
  bool TreeKey(QKeyEvent* event, bool press);
  void OnNodeAboutToBeRemoved(DBNode* node);
  void OnNodeRemoved(DBNode* parent);
  void SortTreeChildren(DBNode* parent);
  void ShowTreePopup(const QPoint& globalPos, DBNode* target);
  void DeleteKeyInTree();

  // The list (MainList.cpp).
  void OpenLine(int row);
  bool ListKey(QKeyEvent* event);
  void ListFocused(bool byMouse);
  void OnListEdited(TItemHeader* rec, const QString& text);
  void ShowListPopup(const QPoint& globalPos);
  int CurrentRow() const;
  void SetCurrentRow(int row, bool select);
  void SortRecords(std::vector<TItemHeader*>& records, bool full);
  // The header's sort indicator on the column of the current key, in its direction.
  void ShowSortIndicator();
  bool AskHaltSort();

  // The notices of a medium just mounted and of catalog files changed, above `panes`
  // (MainInsertedMedia.cpp).
  QWidget* WithNotices(QWidget* panes);
  void MediumMounted(const QString& mountPoint);
  void TakeMediumOffer(const QString& mountPoint);
  TMediaNotice* mediaNotice_ = nullptr;

  // Catalog files changed by other programs (MainCatalogChanges.cpp): their files and
  // folders are watched (a save puts a new file in place by a rename), and looked at again
  // whenever the window becomes active, for file systems that tell nothing.
 public:
  // Looks at every open catalog's file now: an unmodified catalog whose file changed is
  // read again, a modified one gets the notice bar.
  void CheckCatalogFiles();
  TCatalogNotice* CatalogNotice() const { return catalogNotice_; }

 private:
  void WatchCatalogFiles();
  void ScheduleCatalogCheck();
  // False when the file could not be read (the catalog stays).
  bool ReloadChangedCatalog(DBNode* catalogNode);
  DBNode* CatalogOfFile(const QString& file) const;
  TCatalogNotice* catalogNotice_ = nullptr;
  QFileSystemWatcher* fileWatcher_ = nullptr;
  QTimer catalogCheck_;
  // The versions the user chose to keep their own changes over, by catalog file.
  std::map<QString, TFileIdentity> keptOver_;

  // The compare commands (MainCompare.cpp).
  TItemHeader* CompareItem() const;
  void RefreshCompareCommands(bool anyCatalog);

  // Drag and drop, the status bar and the settings (MainDrag.cpp, MainStatus.cpp).
  bool DragEvent(QObject* watched, QEvent* event, bool tree);
  void StartDrag(bool fromList);
  void CreateStatusBar();
  void ApplySettings(const settings::TSettingsValues& previous);
  void ApplyFirstSettings();

  // File operations (MainFileOps.cpp).
  void CreateFileCommands();
  void RefreshFileCommands();
  TCommandItems FileCommandItems(TItemSource source) const;
  void OpenExplorerCommand(TItemSource source);
  void ViewCommand(TItemSource source);
  void LaunchCommand(TItemSource source);
  void CopyToCommand(TItemSource source);
  void ExtractToCommand(TItemSource source);

  // Start-up, idle work and shutdown (TMainForm.cpp).
  void DeferredStartup();
  bool IdleWorkPending() const;
  // Opens the handed-over and dropped catalogs unless the session is busy (they wait).
  void OpenPending();
  void OnAboutToBlock();
  bool CloseQuery();
  void StoreWindowPos();
  void OpenSettingsAt(int page);
  // The settings dialog, made on first use (MainWizard.cpp).
  settings::forms::TOptionsForm* SettingsForm();
  // The setup wizard; `firstStart` when the start-up of a fresh installation opens it.
  void MenuSetupWizardClick(bool firstStart);
  void ShowAbout();
  void ShowTips();
  // Runs `then` once the window is shown and exposed (placed by the window manager), or
  // after `triesLeft` polls at the latest.
  void WhenPlaced(const std::function<void()>& then, int triesLeft = 40);
  void EnterHelpMode();
  // The properties and categories commands (MainProperties.cpp).
  void ConnectItemCommands();
  void RefreshItemCommands(bool anyCatalog);

  catalogio::TCatalogSession& session_;
  settings::TSettings& settings_;
  bool settingsExisted_;
  catalogio::TAutoSave autoSave_;

  browse::TIconCache* iconCache_ = nullptr;
  browse::TCatalogTreeModel* treeModel_ = nullptr;
  browse::TFileListModel* listModel_ = nullptr;
  browse::TDescriptionTips* tips_ = nullptr;

  QSplitter* splitter_ = nullptr;
  QTreeView* tree_ = nullptr;
  lists::forms::TItemViews* listStack_ = nullptr;
  QTreeView* details_ = nullptr;
  QListView* icons_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  QMenu* treePopup_ = nullptr;
  QMenu* listPopup_ = nullptr;
  QMenu* toolbarPopup_ = nullptr;
  QActionGroup* dockSides_ = nullptr;
  QMenu* reopenMenu_ = nullptr;
  QActionGroup* styleGroup_ = nullptr;
  QActionGroup* sortGroup_ = nullptr;
  std::map<QString, QAction*> actions_;
  std::map<QAction*, QString> hints_;          // tooltip hint without the shortcut
  std::map<QAction*, QString> shortcutTexts_;  // as the tooltips name them
  std::map<QAction*, int> helpContexts_;
  QLabel* statusPanels_[4] = {};

  QStringList startupFiles_;
  QStringList pendingOpens_;  // hand-overs and drops waiting for the session
  bool startupDone_ = false;
  bool idleQueued_ = false;
  bool closing_ = false;
  int busy_ = 0;

  DBNode* listed_ = nullptr;           // the node the list shows
  int removing_ = 0;                   // nodes on their way out of the tree
  TItemHeader* backRecord_ = nullptr;  // the record the list came back from
  DBNode* popupTarget_ = nullptr;
  DBNode* dragSource_ = nullptr;
  bool dragFromList_ = false;
  QPoint dragStart_;
  bool dragArmed_ = false;
  QByteArray dragToken_;
  QTimer listUpdateTimer_;
  bool listRefreshRan_ = false;
  bool statusDirty_ = false;
  bool inIdle_ = false;
  bool firstApply_ = true;
  bool sorting_ = false;
  bool sortHaltRequested_ = false;
  QElapsedTimer sortPoll_;
  QWidget* lastFocus_ = nullptr;  // tree or list, whichever had the focus last

  QList<int> columnWidths_[2];  // per column set (disks, files)
  browse::TViewStyle viewStyle_ = browse::vsReport;
  browse::TListSortState sort_;
  QString workingStatus_;
  QString lastCheckFolder_;  // where "Compare Files to Catalog" checked last
  QPointer<QDialog> optionsForm_;
  QPointer<adddisk::forms::TAddDiskForm> addDiskForm_;
  std::unique_ptr<TRunningScan> scan_;
  std::unique_ptr<TRunningCompare> compare_;
  std::unique_ptr<TRunningCheck> check_;
  std::unique_ptr<TRunningWork> work_;
  QPointer<diskmgmt::forms::TCatManagerForm> catManagerForm_;
  QPointer<search::forms::TSearchForm> searchForm_;
  QPointer<lists::forms::TUserListForm> userListForm_;
  // The user list of the last run whose catalogs are not open yet.
  std::vector<lists::TKeptItem> keptUserList_;
  lists::forms::TColumnsForm* columnsForm_ = nullptr;
  // The tool window whose items a forwarded command acts on, while it runs.
  std::optional<TItemSource> forwardedFrom_;
  void RefreshListCommands(bool anyCatalog);
  void ForwardCommand(TItemSource source, const QString& command);
  // The main list's column layout (disks or files) applied to it, or read back from it.
  void ApplyMainColumns();
  void ReadMainColumns();
  void SaveMainColumns();
  bool mainColumnsApplied_ = false;  // the header shows a layout that can be read back
  QPointer<descriptions::TImportForm> importForm_;
  QPointer<properties::forms::TPropertiesForm> propertiesForm_;
  QPointer<categories::forms::TCategoriesForm> categoriesForm_;
  QPointer<categories::forms::TSetCatForm> setCatForm_;

  // The lists this window offers the report generator (MainReport.cpp).
  void RegisterReportSources();
  void RegisterUserListReportSource();
  void RegisterCompareReportSources();
  void UnregisterReportSources();
  compare::forms::TCompareForm* compareForm_ = nullptr;
};
