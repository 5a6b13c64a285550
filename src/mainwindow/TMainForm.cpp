/*
 * Builds the main window around a tree and a list, keeps both in step with the catalog session and
 * the settings, and sees the program through from start to close. The constructor makes the models
 * and views and connects them; the first showEvent applies the settings. Work that can wait is
 * noted in flags such as statusDirty_ and done by RunIdle when the main event loop is about to
 * sleep, beginning with the deferred startup. closeEvent asks through CloseQuery, then lets go of
 * borrowed records before the session closes its catalogs.
 */
#include "mainwindow/TMainForm.h"
#include "lists/ColumnLayout.h"

#include "fileops/TempFiles.h"
#include "search/forms/TSearchForm.h"

#include <malloc.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QRandomGenerator>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

#include "browse/ItemTexts.h"
#include "browse/ListContents.h"
#include "browse/SizeText.h"
#include "mainwindow/HelpMode.h"
#include "mainwindow/CompareRun.h"
#include "mainwindow/ScanRun.h"
#include "mainwindow/WorkRun.h"
#include "mainwindow/TAboutForm.h"
#include "mainwindow/TCatalogTreeModel.h"
#include "mainwindow/TDescriptionTips.h"
#include "mainwindow/TFileListModel.h"
#include "lists/forms/ItemViews.h"
#include "lists/forms/TUserListForm.h"
#include "mainwindow/TIconCache.h"
#include "mainwindow/TTipsForm.h"
#include "model/ItemLists.h"
#include "settings/SettingsMeasures.h"
#include "settings/TSettings.h"
#include "settings/forms/FontConvert.h"
#include "settings/forms/TOptionsForm.h"
#include "settings/forms/WindowPlacement.h"
#include "uiservices/UiServices.h"

namespace {

// Heap in use above which a small window keeps the user company while the program closes.
constexpr size_t kClosingWindowHeap = 614400;
// The smallest window in which the menus, the panes and the status bar stay usable.
constexpr int kMinWindowWidth = 560;
constexpr int kMinWindowHeight = 360;
constexpr int kMinTreeWidth = 120;
constexpr int kMinListWidth = 220;
// How often, and how long at most, a window waits for the main window to be placed.
constexpr int kPlacementPollMs = 50;

// A null record gives an empty text, which TDescriptionTips takes as no tip. CR LF pairs become
// single line feeds for the label.
QString TipOf(TItemHeader* rec) {
  return rec ? browse::DescriptionTipText(browse::ItemDescription(rec)).replace("\r\n", "\n")
             : QString();
}

}  // namespace

TMainForm::TMainForm(catalogio::TCatalogSession& session, bool settingsExisted, QWidget* parent)
    : QMainWindow(parent),
      session_(session),
      settings_(session.Settings()),
      settingsExisted_(settingsExisted),
      autoSave_(session, session.Settings(), this) {
  setObjectName("MainForm");
  setWindowTitle("Ondrak");
  setWindowIcon(browse::TIconCache::Resource("MAINICON"));
  setAcceptDrops(true);
  dragToken_.resize(16);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(dragToken_.data()), 4);

  lists::ColumnLayouts().Load(settings_.Store());
  // The list model keeps a reference to the cache, which is no QObject and so has no parent: the
  // destructor deletes it, once nothing paints from it.
  iconCache_ = new browse::TIconCache;
  treeModel_ = new browse::TCatalogTreeModel(session.Tree(), *iconCache_, this);
  listModel_ = new browse::TFileListModel(*iconCache_, this);

  tree_ = new QTreeView;
  tree_->setObjectName("DBTree");
  tree_->setModel(treeModel_);
  tree_->setHeaderHidden(true);
  tree_->setUniformRowHeights(true);
  tree_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  tree_->setAcceptDrops(true);
  tree_->viewport()->setAcceptDrops(true);
  tree_->setDropIndicatorShown(false);
  // Long names scroll sideways instead of being cut at the pane's edge.
  tree_->header()->setStretchLastSection(false);
  tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

  details_ = new QTreeView;
  details_->setObjectName("ListView");
  details_->setModel(listModel_);
  details_->setRootIsDecorated(false);
  details_->setItemsExpandable(false);
  details_->setUniformRowHeights(true);
  details_->setAllColumnsShowFocus(true);
  details_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  details_->setSelectionBehavior(QAbstractItemView::SelectRows);
  details_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  details_->setContextMenuPolicy(Qt::CustomContextMenu);
  details_->header()->setSectionsClickable(true);
  details_->header()->setSectionsMovable(false);
  details_->header()->setStretchLastSection(false);
  // About 200 rows at most are measured when a column is fitted to its contents, so a large folder
  // does not hold it up.
  details_->header()->setResizeContentsPrecision(200);
  details_->header()->setSortIndicatorShown(true);

  listStack_ = new lists::forms::TItemViews(details_);
  icons_ = listStack_->Icons();
  icons_->setObjectName("ListIcons");
  listStack_->NameAt = [this](int row) {
    TItemHeader* rec = listModel_->RecordAt(row);
    return rec ? browse::ItemName(rec) : QString();
  };
  splitter_ = new QSplitter(Qt::Horizontal);
  splitter_->setObjectName("Splitter");
  splitter_->addWidget(tree_);
  splitter_->addWidget(listStack_);
  // Both panes grow and shrink with the window, the list the more.
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 3);
  splitter_->setChildrenCollapsible(false);
  tree_->setMinimumWidth(kMinTreeWidth);
  listStack_->setMinimumWidth(kMinListWidth);
  setMinimumSize(kMinWindowWidth, kMinWindowHeight);
  // 240 + 660 = 900, the default width of the window; a stored tree width replaces this in
  // ApplyWindowPos.
  splitter_->setSizes({240, 660});
  setCentralWidget(WithNotices(splitter_));

  listUpdateTimer_.setObjectName("ListUpdateTimer");
  listUpdateTimer_.setSingleShot(true);
  connect(&listUpdateTimer_, &QTimer::timeout, this, &TMainForm::ListUpdateTimerFired);

  CreateActions();
  CreateMenus();
  CreateToolbar();
  CreatePopups();
  ConnectDescriptionCommands();
  CreateStatusBar();
  CreateFileCommands();
  // Commands whose windows come later are there, with their places, and stay disabled.
  for (const char* name :
       {"MenuReportGen",  "MenuExportDesc",  "MenuSearch",
        "MenuDuplicates", "MenuUserList",    "MenuOpenExplorer", "MenuViewFile",
        "MenuLaunchFile", "MenuCopyTo",      "MenuExtractTo",    "MenuAddUser",
        "MenuSetCat",     "MenuEditDesc",    "MenuProperties",   "MenuColumnsSetup",
        "MenuAddDisk",    "MenuCompare",     "MenuCheckCat",     "MenuCategories",
        "MenuCatalogInfo"})
    Action(name)->setEnabled(false);
  ConnectItemCommands();
  RegisterReportSources();

  // The tree.
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { OnTreeCurrentChanged(current); });
  treeModel_->OnExpanding = [this](DBNode* node) { OnExpanding(node); };
  treeModel_->OnEdited = [this](DBNode* node, const QString& text) { RenameNode(node, text, tree_); };
  connect(treeModel_, &browse::TCatalogTreeModel::NodeAboutToBeRemoved, this,
          &TMainForm::OnNodeAboutToBeRemoved);
  connect(treeModel_, &browse::TCatalogTreeModel::NodeRemoved, this, &TMainForm::OnNodeRemoved);
  connect(tree_, &QTreeView::expanded, this, [this](const QModelIndex& i) {
    if (DBNode* n = treeModel_->NodeOf(i)) n->Expanded = true;
  });
  connect(tree_, &QTreeView::collapsed, this, [this](const QModelIndex& i) {
    if (DBNode* n = treeModel_->NodeOf(i)) n->Expanded = false;
  });
  connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    const QModelIndex at = tree_->indexAt(pos);
    // The menu acts on the line under the mouse, so that line is made current first; processEvents
    // then lets the events this set off run before the menu opens.
    if (at.isValid()) tree_->setCurrentIndex(at);
    QApplication::processEvents();
    ShowTreePopup(tree_->viewport()->mapToGlobal(pos), treeModel_->NodeOf(at));
  });

  // The list.
  listModel_->OnEdited = [this](TItemHeader* rec, const QString& text) { OnListEdited(rec, text); };
  for (QAbstractItemView* view :
       {static_cast<QAbstractItemView*>(details_), static_cast<QAbstractItemView*>(icons_)}) {
    connect(view, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { OpenLine(i.row()); });
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& pos) {
      if (view->indexAt(pos).isValid()) ShowListPopup(view->viewport()->mapToGlobal(pos));
    });
    // Keys and focus changes arrive at the view, mouse and drag events at its viewport, so both
    // are filtered.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
  }
  connect(details_->header(), &QHeaderView::sectionClicked, this,
          [this](int section) { SortByPosition(listModel_->PositionOfColumn(section)); });
  // A click makes its line current before it selects it: the commands that act on the
  // selection are brought up to date when it has changed, not only with the current line.
  connect(details_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    RefreshCommands();
    // With nothing selected the status bar waits for the next idle pass, so a selection that is
    // cleared and set again does not redraw it in between.
    if (details_->selectionModel()->hasSelection())
      UpdateStatusBar();
    else
      statusDirty_ = true;
  });
  connect(details_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { RefreshCommands(); });
  tree_->installEventFilter(this);
  tree_->viewport()->installEventFilter(this);

  tips_ = new browse::TDescriptionTips(this);
  tips_->Watch(tree_, [this](const QPoint& pos, QRect* rect) {
    const QModelIndex at = tree_->indexAt(pos);
    *rect = tree_->visualRect(at);
    DBNode* node = treeModel_->NodeOf(at);
    return TipOf(node ? node->Data : nullptr);
  });
  for (QAbstractItemView* view :
       {static_cast<QAbstractItemView*>(details_), static_cast<QAbstractItemView*>(icons_)}) {
    // In the details view the rectangle spans the whole line: moving from column to column then
    // gives Arm the same rectangle, and the tip stays up instead of starting over.
    tips_->Watch(view, [this, view](const QPoint& pos, QRect* rect) {
      const QModelIndex at = view->indexAt(pos);
      *rect = view == details_ ? QRect(0, view->visualRect(at).top(), view->viewport()->width(),
                                       view->visualRect(at).height())
                               : view->visualRect(at);
      return TipOf(listModel_->RecordAt(at.isValid() ? at.row() : -1));
    });
  }

  // The hooks and the listener lead back to this window, so the destructor takes each of them away
  // again.
  SetCatalogStateHook([this](DBNode*) {
    RefreshCommands();
    UpdateStatusBar();
  });
  SetNodeShownHook([this](DBNode* node) { return node == listed_; });
  session_.SetListener(this);
  connect(&settings_, &settings::TSettings::Applied, this,
          [this](const settings::TSettingsValues& previous) { ApplySettings(previous); });
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          &TMainForm::OnAboutToBlock);

  // The stored geometry and list state; without a whole record the list shows details.
  if (std::optional<browse::TMainWindowPos> pos = browse::ReadMainWindowPos(settings_.Store()))
    ApplyWindowPos(*pos);
  else
    resize(900, 600);
  SetViewStyle(viewStyle_);
  UpdateSortCaptions();
  RefreshCommands();
  UpdateStatusBar();
  keptUserList_ = lists::LoadKeptItems(settings_.Store());
}

// Jobs still running are ended first, while all they may report to is still there. The window then
// leaves the session and the hooks, so that neither calls into a window half destroyed.
TMainForm::~TMainForm() {
  scan_.reset();
  compare_.reset();
  check_.reset();
  work_.reset();
  // Hidden while everything it paints from still exists: a window destroyed while shown
  // would otherwise lay out its list again from the base class, after the icon cache.
  hide();
  UnregisterReportSources();
  session_.SetListener(nullptr);
  SetCatalogStateHook(nullptr);
  SetNodeShownHook(nullptr);
  // The user list goes before the icon cache it paints with.
  delete userListForm_;
  SetShuttingDown(false);
  delete iconCache_;
}

void TMainForm::BeginBusy() { ++busy_; }

void TMainForm::EndBusy() {
  // RunIdle sets the count to 0, so an EndBusy that comes after it must not take it below.
  if (busy_ > 0) --busy_;
}

// ---------------------------------------------------------------- geometry

browse::TMainWindowPos TMainForm::CurrentWindowPos() const {
  browse::TMainWindowPos pos;
  pos.bounds = settings::forms::WindowBounds(*this, splitter_->sizes().value(0));
  pos.viewStyle = viewStyle_;
  pos.sort = sort_;
  return pos;
}

void TMainForm::ApplyWindowPos(const browse::TMainWindowPos& pos) {
  if (settings::forms::PlaceWindow(*this, pos.bounds))
    setWindowState(Qt::WindowNoState);
  else
    resize(900, 600);
  // A window 900 wide with a tree of 240 gets 240 and 660; with a tree of 850 the list is asked
  // for 100, not 50.
  if (pos.bounds.extra > 0) splitter_->setSizes({pos.bounds.extra, std::max(width() - pos.bounds.extra, 100)});
  viewStyle_ = pos.viewStyle;
  sort_ = pos.sort;
}

void TMainForm::StoreWindowPos() {
  browse::WriteMainWindowPos(settings_.Store(), CurrentWindowPos());
  SaveMainColumns();
  StoreToolbarPos();
}

// ---------------------------------------------------------------- settings

void TMainForm::ApplySettings(const settings::TSettingsValues& previous) {
  // The first call applies everything, since no earlier values have reached the widgets yet; later
  // calls compare with `previous` and sort or rebuild the list only where a setting that matters
  // to it has changed.
  const bool all = firstApply_;
  firstApply_ = false;
  statusBar()->setVisible(settings_.ViewStatusCheck);
  Action("ViewStatusBar")->setChecked(settings_.ViewStatusCheck);
  ApplyToolbarSettings(previous, all);
  UpdateButtonHints();
  tips_->SetEnabled(settings_.DescAsTipsCheck);
  tips_->SetTiming(settings::DescriptionTipTiming(settings_));
  tips_->SetFont(settings::forms::ToQFont(settings_.FontOfSlot(4)));
  if (!all && settings_.ArchivesSortCheck != previous.ArchivesSortCheck) SortList(true);
  if (all || settings_.FormattedSizesCheck != previous.FormattedSizesCheck)
    listModel_->SetTextOptions({settings_.FormattedSizesCheck, false});
  tree_->setAnimated(!settings_.DisableSmoothCheck);
  if (!all && settings_.ShowPrevCheck != previous.ShowPrevCheck) {
    // The up item comes or goes in the list as it stands.
    std::vector<TItemHeader*> records = listModel_->Records();
    // This works on a copy of the model's records, which Reorder then takes over. The up item is
    // added only while a folder is listed, and PrepareUpItem is called for that folder first.
    if (!settings_.ShowPrevCheck) {
      std::erase(records, static_cast<TItemHeader*>(UpItem()));
    } else if (listed_ && listed_->Data && AsFolder(listed_->Data)) {
      browse::PrepareUpItem(listed_);
      records.insert(records.begin(), UpItem());
    }
    listModel_->Reorder(std::move(records));
    SortList(true);
  }
  tree_->setFont(settings::forms::ToQFont(settings_.FontOfSlot(0)));
  const QFont listFont = settings::forms::ToQFont(settings_.FontOfSlot(1));
  details_->setFont(listFont);
  icons_->setFont(listFont);
  UpdateStatusBar();
}

void TMainForm::OpenSettingsAt(int page) {
  settings::forms::TOptionsForm* form = SettingsForm();
  QAction* wizard = Action("MenuSetupWizard");
  form->SetWizardAvailable(wizard->isEnabled());
  if (form->OpenSettingsAtPage(page) && wizard->isEnabled()) wizard->trigger();
}

// ---------------------------------------------------------------- show, idle, close

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // firstApply_ is cleared in the window's own ApplySettings, so showing the window again does not
  // repeat this.
  if (firstApply_) settings_.ApplySettings();
}

// Tells whether RunIdle has something to do. What stays true after a pass queues another as soon
// as the loop would sleep, so waiting opens and autosaves count only while the session is free;
// otherwise the program would spin until the session had finished.
bool TMainForm::IdleWorkPending() const {
  return !startupDone_ || busy_ > 0 || listRefreshRan_ || statusDirty_ ||
         HasReadProblems(session_.Tree()) ||
         ((autoSave_.Pending() || !pendingOpens_.isEmpty()) && !session_.Busy());
}

// A loop level of 1 is the main loop itself. The work is queued with a zero timer rather than done
// inside the dispatcher's signal, and idleQueued_ keeps it to one queued pass at a time.
void TMainForm::OnAboutToBlock() {
  // Idle work runs from the main event loop only, never inside a modal dialog's loop.
  if (idleQueued_ || inIdle_ || closing_ || QThread::currentThread()->loopLevel() != 1 ||
      !IdleWorkPending())
    return;
  idleQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    idleQueued_ = false;
    // A dialog may have opened since the pass was queued. Nothing is lost: the work is still
    // pending and is queued again later.
    if (!ui::Ui().ModalShowing()) RunIdle();
  });
}

// The first pass does only the deferred startup, the later ones the rest. inIdle_ keeps a pass
// from starting inside another, since message windows can run an event loop of their own.
void TMainForm::RunIdle() {
  if (inIdle_ || closing_) return;
  inIdle_ = true;
  if (!startupDone_) {
    startupDone_ = true;
    DeferredStartup();
  } else {
    autoSave_.IdleStep();
    // An idle main loop is taken to mean that no command runs any more, so a count left over is
    // dropped here.
    busy_ = 0;
    if (listRefreshRan_) {
      listRefreshRan_ = false;
      if (CurrentRow() >= 0) RefreshCommands();
      UpdateStatusBar();
    }
    if (statusDirty_) {
      statusDirty_ = false;
      UpdateStatusBar();
    }
    OpenPending();
  }
  // Damage met while catalogs were read for the list, the tree or a command: told once
  // the command is done.
  ui::ShowProblems(TakeReadProblems(session_.Tree()));
  inIdle_ = false;
}

void TMainForm::OpenPending() {
  if (pendingOpens_.isEmpty() || session_.Busy()) return;
  // The queue is emptied before the files are opened: names that arrive during the questions of an
  // interactive open collect in it for the next idle pass.
  QStringList files = std::exchange(pendingOpens_, {});
  session_.OpenCatalogFiles(&files, catalogio::TOpenMode::Interactive);
}

void TMainForm::DeferredStartup() {
  auto splash = [this](const QString& text) {
    if (SplashText) SplashText(text);
  };
  if (!startupFiles_.isEmpty()) {
    splash("Opening listed catalogs...");
    QStringList files = startupFiles_;
    session_.OpenCatalogFiles(&files, catalogio::TOpenMode::Silent);
  }
  // Listed files take the place of the autoloaded catalogs: these are opened only if the tree is
  // still empty.
  if (settings_.AutoloadCheck && session_.Tree().roots().empty()) {
    splash("Autoloading catalogs...");
    session_.OpenAutoloadCatalogs();
  }
  splash("Done.");
  QAction* wizard = Action("MenuSetupWizard");
  // The wizard starts by itself only if there were no settings at the start; it or the tips also
  // close the splash, which might cover them.
  const bool runWizard = !settingsExisted_ && wizard->isEnabled();
  if ((settings_.TipsCheck || runWizard) && CloseSplash) CloseSplash();
  // The wizard and the tips are centred on the window once the window manager has
  // placed it (before, the window's place is not known yet); the tips follow the wizard.
  WhenPlaced([this, runWizard] {
    if (runWizard) MenuSetupWizardClick(true);
    if (settings_.TipsCheck) ShowTips();
  });
  RefreshCommands();
  UpdateStatusBar();
}

// Asks in turn about a running job, a running search and unsaved catalogs; false means that the
// program stays open. A job aborted here is not resumed if the question about saving is then
// cancelled.
bool TMainForm::CloseQuery() {
  if (JobRunning()) {
    if (ui::Ui().MessageBox("Work in progress",
                            "A " + JobCatalogs().front().second +
                                " is in progress. Abort it and close the program?",
                            ui::mbYes | ui::mbNo, ui::MsgIcon::Question) != ui::mbYes)
      return false;
    // Cancelled and waited for: a catalog being scanned into is left as it was.
    scan_.reset();
    compare_.reset();
    check_.reset();
    work_.reset();
  }
  if (session_.SearchRunning()) {
    if (CancelSearch) CancelSearch();
    // Waits for the search in steps of 10 ms, 200 times or about 2 s, before giving up;
    // processEvents lets the search's messages through meanwhile.
    for (int i = 0; i < 200 && session_.SearchRunning(); ++i) {
      QApplication::processEvents();
      QThread::msleep(10);
    }
    if (session_.SearchRunning()) {
      ui::Ui().MessageBox("Search in progress",
                          "There is search in progress and it does not respond to cancel "
                          "command.\rPlease cancel the search manually and then exit the program.",
                          ui::mbOK, ui::MsgIcon::Warning);
      return false;
    }
  }
  return session_.AskSaveAll() != catalogio::crCancelled;
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // The window was already taken down by an earlier call; a second close is only accepted, so
  // nothing is stored or closed twice.
  if (closing_) {
    event->accept();
    return;
  }
  if (!CloseQuery()) {
    event->ignore();
    setEnabled(true);
    ui::Ui().SetStatus({}, false);
    RefreshCommands();
    return;
  }
  ui::Ui().SetStatus("Preparing to close the program...", true);
  tips_->Hide();
  StoreWindowPos();
  hide();
  std::unique_ptr<QLabel> closingWindow;
  // uordblks is the number of heap bytes in use; the limit is 600 * 1024 = 614400, so the small
  // window appears only when there is much to free.
  if (mallinfo2().uordblks > kClosingWindowHeap) {
    closingWindow = std::make_unique<QLabel>("  Closing...  ", nullptr, Qt::SplashScreen);
    closingWindow->setWindowTitle(windowTitle());
    closingWindow->setMargin(16);
    closingWindow->show();
    // Lets the small window paint itself but holds back clicks and keys, which could start a
    // command in the middle of closing.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  // From here on idle passes are refused. The list model only borrows its records, so it is
  // emptied before the session closes the catalogs they belong to.
  closing_ = true;
  listUpdateTimer_.stop();
  listModel_->Clear();
  listed_ = nullptr;
  // The user list is stored while it still has its items; it is cleared just below.
  StoreKeptUserList();
  // The result lists and the user list let go of their items before the records go.
  if (searchForm_) searchForm_->ClearLists();
  if (userListForm_) userListForm_->State().list.Clear();
  SetShuttingDown(true);
  // An exception while the catalogs are closed is swallowed, so that the temporary files are still
  // cleaned up and the window still closes.
  try {
    session_.CloseAllCatalogs(false);
  } catch (const std::exception&) {
  }
  fileops::TempFiles().Cleanup(settings_.TempCleanupMode());
  ui::Ui().SetStatus({}, false);
  event->accept();
}

// ---------------------------------------------------------------- help, tips, about

void TMainForm::EnterHelpMode() {
  // Toolbar buttons have the topics of their commands.
  browse::StartHelpMode([this](QWidget* clicked) {
    auto* button = qobject_cast<QToolButton*>(clicked);
    const auto it = helpContexts_.find(button ? button->defaultAction() : nullptr);
    return it == helpContexts_.end() ? 0 : it->second;
  });
}

void TMainForm::ShowAbout() {
  browse::TAboutForm about(this);
  about.exec();
}

// Polls until the window is exposed and then calls `then`; when the tries run out it is called all
// the same. Three tries wait for about 3 * 50 = 150 ms at most. The timer is tied to the window,
// so nothing is called once that is gone.
void TMainForm::WhenPlaced(const std::function<void()>& then, int triesLeft) {
  if (triesLeft <= 0 || (isVisible() && windowHandle() && windowHandle()->isExposed())) {
    then();
    return;
  }
  QTimer::singleShot(kPlacementPollMs, this,
                     [this, then, triesLeft] { WhenPlaced(then, triesLeft - 1); });
}

void TMainForm::ShowTips() {
  auto* tips = new browse::TTipsForm(settings_, this);
  tips->setAttribute(Qt::WA_DeleteOnClose);
  // The size has to be settled before the move, since the place is worked out from it: with the
  // window's centre at (600, 400) a form of 300 by 200 goes to (451, 301).
  tips->adjustSize();
  tips->move(frameGeometry().center() - tips->rect().center());
  tips->show();
}

// ---------------------------------------------------------------- events

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // While a sort runs, Escape in a filtered widget asks it to stop and goes no further, so neither
  // the tree nor the list acts on it.
  if (sorting_ && type == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    sortHaltRequested_ = true;
    return true;
  }
  if (watched == statusPanels_[1] && type == QEvent::MouseButtonRelease) {
    if (Action("MenuProperties")->isEnabled()) Action("MenuProperties")->trigger();
    return true;
  }
  if (watched == tree_) {
    if (type == QEvent::KeyPress) return TreeKey(static_cast<QKeyEvent*>(event), true);
    if (type == QEvent::KeyRelease) return TreeKey(static_cast<QKeyEvent*>(event), false);
    if (type == QEvent::FocusIn) {
      lastFocus_ = tree_;
      RefreshCommands();
    }
    if (type == QEvent::FocusOut) {
      // A list update still waiting is carried out when the tree loses the focus, so the list is
      // current before the user works in it.
      FlushListUpdate();
      RefreshCommands();
    }
    return false;
  }
  if (watched == details_ || watched == icons_) {
    if (type == QEvent::KeyPress) return ListKey(static_cast<QKeyEvent*>(event));
    if (type == QEvent::FocusIn) {
      lastFocus_ = static_cast<QWidget*>(watched);
      ListFocused(static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason);
    }
    return false;
  }
  if (watched == tree_->viewport()) return DragEvent(watched, event, true);
  if (watched == details_->viewport() || watched == icons_->viewport())
    return DragEvent(watched, event, false);
  return QMainWindow::eventFilter(watched, event);
}
