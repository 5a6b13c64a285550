/*
 * Builds the search window and keeps its controls in step with the search, the two result lists
 * and the open catalogs. The normal and the duplicate mode each have their own TFoundListState,
 * and one model shows the state of the current mode. UpdateButtons is the central refresh: it
 * derives what is enabled from the running search, the focus and the selection, and the popup menu
 * copies its result from the toolbar buttons. Commands on items leave through callbacks such as
 * Forward and AddToUserList, which may be unset. The scope tree and the category lists are rebuilt
 * from the session's catalogs, but not while a search runs.
 */
#include "search/forms/TSearchForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "browse/StatusTexts.h"
#include "lists/UserList.h"
#include "mainwindow/HelpMode.h"
#include "lists/forms/ColumnView.h"
#include "lists/forms/ItemViews.h"
#include "lists/forms/ListCommandIcons.h"
#include "catalogio/CatalogSession.h"
#include "search/FileTypes.h"
#include "search/SearchRun.h"
#include "search/SearchScope.h"
#include "search/forms/TFoundListModel.h"
#include "settings/TSettings.h"
#include "settings/forms/ToolButtons.h"
#include "settings/forms/WindowPlacement.h"
#include "uiservices/UiServices.h"
#include "util/Text.h"

namespace search::forms {

namespace {
const char* const kPosValue = "SearchWndPos";
// Each scope tree item keeps its DBNode under this role, as a void pointer.
constexpr int kScopeNodeRole = Qt::UserRole + 1;

// The item commands the list hands to the main window: button, hint, popup text, command.
struct TForwardedDef {
  // This name is the button's object name, its icon key and its key in itemButtons_ and itemMenu_.
  // UpdateButtons repeats the same names in its own table, so a row added here needs a line there
  // too, or its button stays enabled all the time.
  const char* name;
  const char* hint;
  const char* menuText;
  const char* mainCommand;
};
constexpr TForwardedDef kForwarded[] = {
    {"BtnEditDesc", "Edit Description", "Edit Description", "MenuEditDesc"},
    {"BtnProperties", "Item Properties", "Properties", "MenuProperties"},
    {"BtnSetCat", "Set Category and Flags", "Set Category and Flags", "MenuSetCat"},
    {"BtnExplorer", "Open in File Manager", "Open in File Manager", "MenuOpenExplorer"},
    {"BtnView", "View File in ASCII Viewer", "View File", "MenuViewFile"},
    {"BtnLaunch", "Launch File in Associated Program", "Launch File", "MenuLaunchFile"},
    {"BtnCopyTo", "Copy from Catalog to...", "Copy To...", "MenuCopyTo"},
    {"BtnExtract", "Extract from Compressed File", "Extract To...", "MenuExtractTo"},
};

QToolButton* ToolButton(const char* name, const QString& hint, bool checkable = false) {
  // Made without a parent; the toolbar takes ownership when the button is added to it.
  auto* b = new QToolButton;
  b->setObjectName(name);
  b->setToolTip(hint);
  b->setText(hint);
  b->setIcon(lists::forms::ListCommandIcon(name));
  b->setAutoRaise(true);
  b->setCheckable(checkable);
  return b;
}
}  // namespace

TSearchForm::TSearchForm(catalogio::TCatalogSession& session, browse::TIconCache& icons,
                         QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), icons_(icons) {
  setObjectName("SearchForm");
  setWindowTitle("Search");
  criteria_ = new QWidget;
  pages_ = new QTabWidget;
  pages_->setObjectName("Pages");
  pages_->addTab(mainSheet_ = CreateMainSheet(), "What to Search for");
  pages_->addTab(nameSheet_ = CreateNameSheet(), "by Name or Type");
  pages_->addTab(descSheet_ = CreateDescSheet(), "by Description");
  pages_->addTab(categorySheet_ = CreateCategorySheet(), "by Category");
  pages_->addTab(sizeSheet_ = CreateSizeSheet(), "by Item Size");
  pages_->addTab(dateSheet_ = CreateDateSheet(), "by Item Date");
  pages_->addTab(limitSheet_ = CreateLimitSheet(), "Limit Search");
  pages_->addTab(settingsSheet_ = CreateSettingsSheet(), "Search Settings");
  // The signal tells only the new page, so the lambda carries the page being left in its own
  // mutable copy. It is connected after the pages are added, because adding the first tab already
  // changes the current page and would call PageLeft too early.
  QWidget* previous = mainSheet_;
  connect(pages_, &QTabWidget::currentChanged, this, [this, previous](int) mutable {
    PageLeft(previous);
    previous = pages_->currentWidget();
  });

  auto* buttons = buttonColumn_ = new QVBoxLayout;
  auto button = [&](QPushButton*& b, const char* name, const QString& text) {
    b = new QPushButton(text);
    b->setObjectName(name);
    buttons->addWidget(b);
  };
  button(findBtn_, "FindBtn", "&Find");
  button(cancelBtn_, "CancelBtn", "C&ancel");
  button(newSearchBtn_, "NewSearchBtn", "Ne&w Search");
  button(helpBtn_, "HelpBtn", "Help");
  button(closeBtn_, "CloseBtn", "Close");
  animation_ = new QLabel;
  animation_->setObjectName("Animation");
  buttons->addWidget(animation_);
  buttons->addStretch();
  findBtn_->setDefault(true);
  cancelBtn_->hide();
  animation_->hide();
  connect(findBtn_, &QPushButton::clicked, this, &TSearchForm::Find);
  connect(cancelBtn_, &QPushButton::clicked, this, &TSearchForm::CancelSearch);
  connect(newSearchBtn_, &QPushButton::clicked, this, &TSearchForm::NewSearch);
  // Closing only hides the window, so its criteria and hits are still there when ShowMode brings
  // it back.
  connect(closeBtn_, &QPushButton::clicked, this, &QWidget::hide);
  connect(helpBtn_, &QPushButton::clicked, this, [] { browse::StartHelpMode(); });
  // The manual's topic of searching, as for the main window's search button.
  setProperty("helpContext", 5010);

  auto* top = new QHBoxLayout(criteria_);
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(pages_, 1);
  top->addLayout(buttons);

  splitter_ = new QSplitter(Qt::Vertical);
  splitter_->addWidget(criteria_);
  splitter_->addWidget(resultPane_ = CreateResultPane());
  splitter_->setChildrenCollapsible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter_);
  resultPane_->hide();

  ResetCriteria();
  UpdateVisibility();
  // One stored number holds both pane heights, the normal mode's in the low 16 bits and the
  // duplicate mode's in the high 16. For example 19661060 is 300 * 65536 + 260, which gives 260
  // and 300. Each is raised to kMinPaneHeight if it is smaller.
  if (auto extra = settings::forms::RestoreWindowPos(*this, kPosValue, session_.Settings().Store())) {
    normal_.PaneHeight = std::max<int16_t>(kMinPaneHeight, int16_t(*extra & 0xFFFF));
    duplicates_state_.PaneHeight = std::max<int16_t>(kMinPaneHeight, int16_t((*extra >> 16) & 0xFFFF));
  } else {
    resize(640, 420);
    // A first result pane with room for a dozen lines, not just the least it may have.
    normal_.PaneHeight = duplicates_state_.PaneHeight = 260;
  }
  // Records freed elsewhere (a closed catalog, a deleted disk) have left the list.
  for (TFoundListState* state : {&normal_, &duplicates_state_})
    state->list.OnCompacted = [this, state] {
      // The group starts are put right before the model resets, as the repaint that follows works
      // out the shading from this state.
      PruneGroupStarts(*state);
      // The model shows only the current mode's list; a change in the other one needs no reset
      // here.
      if (state == &Current()) model_->Reset();
      UpdateStatus();
    };
  lists::forms::ApplyLayout(foundView_->header(), lists::ColumnLayouts()[lists::liFound]);
  // This fills the scope tree and the category lists for the first time, and UpdateButtons comes
  // last because it touches controls from every part built above.
  CatalogsChanged();
  UpdateButtons();
}

TSearchForm::~TSearchForm() {
  // The search run goes first, before the lists are emptied and the window is taken apart.
  run_.reset();
  // The callbacks hold this window's pointer, and the lists outlive it. They are removed before
  // the clearing below so that emptying a list cannot call back into a window that is being
  // destroyed.
  normal_.list.OnCompacted = nullptr;
  duplicates_state_.list.OnCompacted = nullptr;
  // The lists are the program's, not the window's: they must not keep its hits.
  ClearFoundList(normal_);
  ClearFoundList(duplicates_state_);
  // The header can still be read here, since child widgets are deleted only after this body has
  // run.
  lists::ColumnLayouts()[lists::liFound] =
      lists::forms::ReadLayout(foundView_->header(), lists::ColumnLayouts()[lists::liFound]);
  lists::ColumnLayouts().Save(lists::liFound, session_.Settings().Store());
  // Packs the heights the way the constructor unpacks them: 260 and 300 become 260 + 300 * 65536 =
  // 19661060. The uint16_t casts keep a negative height from spreading its sign bits into the
  // other half.
  const int extra = (uint16_t(normal_.PaneHeight)) | (int(uint16_t(duplicates_state_.PaneHeight)) << 16);
  settings::forms::StoreWindowPos(*this, kPosValue, extra, session_.Settings().Store());
  StoreDuplicateSettings();
}

QWidget* TSearchForm::CreateResultPane() {
  auto* pane = new QWidget;
  pane->setObjectName("ResultPane");
  auto* layout = new QVBoxLayout(pane);
  layout->setContentsMargins(0, 0, 0, 0);
  // The model starts on the normal mode's list.
  model_ = new TFoundListModel(normal_, icons_, this);
  foundView_ = new QTreeView;
  foundView_->setObjectName("FoundList");
  foundView_->setModel(model_);
  foundView_->setRootIsDecorated(false);
  // With equal row heights the view measures one line instead of all of them, which matters for
  // long lists.
  foundView_->setUniformRowHeights(true);
  foundView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  foundView_->setSelectionBehavior(QAbstractItemView::SelectRows);
  foundView_->setContextMenuPolicy(Qt::CustomContextMenu);
  foundView_->header()->setSectionsMovable(true);
  // A tree view's header does not report clicks by default; without this, sectionClicked would
  // never reach SortByColumn.
  foundView_->header()->setSectionsClickable(true);
  // Dragging the selected items to the user list.
  foundView_->setDragEnabled(true);
  foundView_->setDragDropMode(QAbstractItemView::DragOnly);
  // The view's drag setting is not enough: the model's flags() let a line be dragged only once a
  // source is set.
  model_->SetDragSource(TItemSource::FoundList);
  foundViews_ = new lists::forms::TItemViews(foundView_);
  for (QAbstractItemView* view : foundViews_->Views()) view->installEventFilter(this);
  // Mouse events over a header arrive at its viewport, not at the header itself, so the filter is
  // set there.
  foundView_->header()->viewport()->installEventFilter(this);

  toolbar_ = new QToolBar;
  toolbar_->setObjectName("FoundListToolbar");
  foundViews_->AddStyleButtons(toolbar_);
  toolbar_->addSeparator();
  toolbar_->addWidget(btnReport_ = ToolButton("BtnReport", "Generate Report"));
  toolbar_->addSeparator();
  toolbar_->addWidget(btnTarget_ = ToolButton("BtnTarget", "Locate in Catalog"));
  for (const TForwardedDef& def : kForwarded) {
    QToolButton* b = ToolButton(def.name, def.hint);
    toolbar_->addWidget(b);
    itemButtons_[def.name] = b;
    connect(b, &QToolButton::clicked, this, [this, command = QString(def.mainCommand)] {
      // The refresh follows the command because it may have changed or removed the items that
      // decide which buttons are enabled.
      if (Forward) Forward(command);
      UpdateButtons();
    });
  }
  toolbar_->addWidget(btnAddList_ = ToolButton("BtnAddList", "Add to User List"));
  toolbar_->addSeparator();
  toolbar_->addWidget(btnDelete_ = ToolButton("BtnDelete", "Delete selected item(s)"));
  toolbar_->addWidget(btnClear_ = ToolButton("BtnClear", "Remove all items from the list"));
  toolbar_->addSeparator();
  toolbar_->addWidget(btnStayOnTop_ = ToolButton("BtnStayOnTop", "Stay On Top", true));
  toolbar_->addWidget(btnMaximize_ = ToolButton("BtnMaximize", "Maximize Found List", true));
  // Called once all buttons are in the toolbar. ShowMode repeats it, so changed settings take
  // effect the next time the window is shown.
  settings::forms::FitToolbar(toolbar_, settings::Live());
  layout->addWidget(toolbar_);
  layout->addWidget(foundViews_, 1);
  status_ = new QStatusBar;
  status_->setSizeGripEnabled(false);
  for (QLabel*& p : panels_) {
    p = new QLabel;
    status_->addWidget(p, 1);
  }
  panels_[1]->setObjectName("FocusedPanel");
  panels_[1]->installEventFilter(this);  // a click opens the focused item's properties
  progress_ = new QProgressBar;
  progress_->setRange(0, 1000);
  progress_->hide();
  status_->addWidget(progress_, 2);
  layout->addWidget(status_);

  popup_ = new QMenu(this);
  popup_->setObjectName("FoundListPopup");
  QAction* locate = popup_->addAction("Locate in Catalog");
  locate->setObjectName("PopupLocate");
  for (const TForwardedDef& def : kForwarded) {
    QAction* item = popup_->addAction(def.menuText);
    // Derives the popup's object name from the button's, so "BtnView" becomes "PopupView".
    item->setObjectName(QString(def.name).replace("Btn", "Popup"));
    // The menu item clicks the toolbar button instead of calling the command itself. Both
    // therefore take one path, and a disabled button ignores the click.
    connect(item, &QAction::triggered, itemButtons_[def.name], &QToolButton::click);
    itemMenu_[def.name] = item;
  }
  QAction* addList = popup_->addAction("Add to User List");
  addList->setObjectName("PopupAddList");
  QAction* remove = popup_->addAction("Remove from List");
  remove->setObjectName("PopupRemove");
  connect(addList, &QAction::triggered, btnAddList_, &QToolButton::click);
  connect(locate, &QAction::triggered, this, &TSearchForm::LocateFocused);
  connect(remove, &QAction::triggered, this, &TSearchForm::RemoveSelected);
  for (QAbstractItemView* view : foundViews_->Views()) {
    connect(view, &QWidget::customContextMenuRequested, this, [this, view, locate, addList, remove](const QPoint& pos) {
      // A click below the last line opens no menu.
      if (!view->indexAt(pos).isValid()) return;
      // The buttons must be current first, because the next lines copy their state into the menu.
      // Commands that do not apply are hidden, except "Add to User List", which is only greyed.
      UpdateButtons();
      locate->setVisible(btnTarget_->isEnabled());
      addList->setEnabled(btnAddList_->isEnabled());
      remove->setVisible(btnDelete_->isEnabled());
      for (const auto& [name, item] : itemMenu_) item->setVisible(itemButtons_[name]->isEnabled());
      // The signal gives the position in the viewport's coordinates, so it is mapped from the
      // viewport and not from the view.
      popup_->popup(view->viewport()->mapToGlobal(pos));
    });
    connect(view, &QAbstractItemView::doubleClicked, this, &TSearchForm::OpenFocused);
  }
  connect(btnTarget_, &QToolButton::clicked, this, &TSearchForm::LocateFocused);
  connect(btnDelete_, &QToolButton::clicked, this, &TSearchForm::RemoveSelected);
  connect(btnAddList_, &QToolButton::clicked, this, [this] {
    if (AddToUserList) AddToUserList();
    UpdateButtons();
  });
  connect(btnClear_, &QToolButton::clicked, this, &TSearchForm::RemoveAll);
  connect(btnReport_, &QToolButton::clicked, this, [this] {
    if (GenerateReport) GenerateReport();
  });
  connect(btnMaximize_, &QToolButton::toggled, this, &TSearchForm::SetMaximized);
  connect(btnStayOnTop_, &QToolButton::toggled, this, [this](bool on) {
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing a window flag hides the window, so it has to be shown again.
    show();
  });
  connect(foundView_->header(), &QHeaderView::sectionClicked, this, &TSearchForm::SortByColumn);
  // These connections belong to the selection model that setModel created. Another setModel call
  // would make a new one and leave them behind; the model's SetState changes the list without
  // that.
  connect(foundView_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    UpdateButtons();
    UpdateStatus();
  });
  connect(foundView_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    UpdateButtons();
    UpdateStatus();
  });
  return pane;
}

void TSearchForm::SetCommandIcons(const std::function<QIcon(const QString& mainCommand)>& iconOf) {
  for (const TForwardedDef& def : kForwarded) {
    // Replaces the icons that ToolButton chose by name, so that button and menu item both show the
    // icon of the main window's command.
    const QIcon icon = iconOf(def.mainCommand);
    itemButtons_[def.name]->setIcon(icon);
    itemMenu_[def.name]->setIcon(icon);
  }
}

// ------------------------------------------------------------------ modes and buttons

void TSearchForm::ShowMode(bool duplicates) {
  // The mode is changed by ticking its radio button, not by writing duplicates_ here. During a
  // search the requested mode is ignored and the window just comes to the front in the mode it
  // has.
  if (!Searching() && duplicates != duplicates_) (duplicates ? duplicateRadio_ : normalRadio_)->setChecked(true);
  CatalogsChanged();
  settings::forms::FitToolbar(toolbar_, settings::Live());
  // A window already on screen stays where it is. For a hidden one, move() sets WA_Moved, so the
  // centring is done once and later openings keep the place the user gave it.
  if (!isVisible()) {
    // Without a stored place the window opens over the main window, wholly on its screen,
    // rather than wherever the window manager would drop it.
    if (QWidget* owner = parentWidget(); owner && !testAttribute(Qt::WA_Moved))
      move(owner->frameGeometry().center() - rect().center());
    settings::forms::KeepOnScreen(*this);
  }
  show();
  // Showing a window that is already visible does not bring it forward, hence the raise and the
  // activation.
  raise();
  activateWindow();
}

// run_ may still be set after its search has ended, so both parts are asked.
bool TSearchForm::Searching() const { return run_ && run_->Running(); }

// The qualified name picks the free function; without it this method would hide it.
bool TSearchForm::FindEnabled() const { return search::FindEnabled(Input(), Searching()); }

void TSearchForm::UpdateButtons() {
  const bool searching = Searching();
  findBtn_->setEnabled(FindEnabled());
  // Find and Cancel take turns: exactly one of them is meant to be visible, depending on whether a
  // search runs.
  findBtn_->setVisible(!searching);
  cancelBtn_->setVisible(searching);
  newSearchBtn_->setEnabled(!searching);
  includeAll_->setEnabled(!searching);
  excludeAll_->setEnabled(!searching);
  // During a search the ticked mode stays enabled and the other is greyed, so the list being
  // filled cannot be switched away.
  normalRadio_->setEnabled(!searching || normalRadio_->isChecked());
  duplicateRadio_->setEnabled(!searching || duplicateRadio_->isChecked());
  const lists::TUserListCommands c = lists::FoundListCommands(FocusedRecord(), SelectedRecords(), Current().count());
  btnTarget_->setEnabled(c.locate);
  const std::pair<const char*, bool> states[] = {
      {"BtnEditDesc", c.editDescription}, {"BtnProperties", c.properties}, {"BtnSetCat", c.setCategory},
      {"BtnExplorer", c.openFolder},      {"BtnView", c.view},             {"BtnLaunch", c.launch},
      {"BtnCopyTo", c.copyTo},            {"BtnExtract", c.extract}};
  for (const auto& [name, on] : states) itemButtons_[name]->setEnabled(on);
  // Without a CanAddToUserList callback the button stays disabled.
  btnAddList_->setEnabled(CanAddToUserList && CanAddToUserList());
  btnDelete_->setEnabled(c.remove);
  btnClear_->setEnabled(c.clear);
  // A report also waits for the end of the search, since the list may still be growing.
  btnReport_->setEnabled(c.report && !searching);
}

void TSearchForm::NewSearch() {
  if (Searching()) return;
  ResetCriteria();
  // Only the current mode's hits are dropped; the other mode keeps its own. The reset follows at
  // once so that the views forget the removed rows.
  ClearFoundList(Current());
  model_->Reset();
  resultPane_->hide();
  Current().ListShown = false;
  pages_->setCurrentIndex(0);
  UpdateVisibility();
  UpdateButtons();
  UpdateStatus();
}

// ------------------------------------------------------------------ scope and categories

void TSearchForm::CatalogsChanged() {
  // The scope must not shift under a running search, so a change of catalogs is skipped then.
  // ShowMode calls this again and picks it up once the search is over.
  if (Searching()) return;
  RebuildScopeTree();
  RebuildCategoryLists();
}

void TSearchForm::ClearLists() {
  ClearFoundList(normal_);
  ClearFoundList(duplicates_state_);
  // One reset is enough for both lists, as the model shows only one of them.
  model_->Reset();
}

void TSearchForm::RebuildScopeTree() {
  // Setting check states makes the tree report changed items. The flag lets ScopeItemChanged tell
  // these from the user's clicks, which would otherwise queue one rebuild after another.
  rebuilding_ = true;
  scopeTree_->clear();
  auto state = [](TScopeState s) {
    return s == ssIncluded ? Qt::Checked : s == ssPartly ? Qt::PartiallyChecked : Qt::Unchecked;
  };
  for (DBNode* cat : session_.Tree().roots()) {
    // Root nodes without data and catalogs without children are not offered.
    if (!cat->Data || cat->childCount() == 0) continue;
    SetItemKind(cat->Data, ifInSearch, true);
    auto* top = new QTreeWidgetItem(scopeTree_, {util::DisplayText(cat->Text)});
    // The pointer is good only as long as the node exists, so the tree has to be rebuilt after
    // catalogs or disks are removed.
    top->setData(0, kScopeNodeRole, QVariant::fromValue<void*>(cat));
    top->setFlags(top->flags() | Qt::ItemIsUserCheckable);
    for (DBNode* d : cat->children()) {
      if (!AsDisk(d->Data)) continue;
      auto* item = new QTreeWidgetItem(top, {util::DisplayText(d->Text)});
      item->setData(0, kScopeNodeRole, QVariant::fromValue<void*>(d));
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(0, state(DiskScopeState(d)));
    }
    // The catalog's tick comes from its own state function and may be partial, when only some of
    // its disks are included.
    top->setCheckState(0, state(CatalogScopeState(cat)));
  }
  scopeTree_->expandAll();
  rebuilding_ = false;
}

void TSearchForm::ScopeItemChanged(QTreeWidgetItem* item) {
  if (rebuilding_) return;
  auto* node = static_cast<DBNode*>(item->data(0, kScopeNodeRole).value<void*>());
  // Anything but unticked counts as on. Clicking a partly ticked catalog makes it fully ticked, so
  // on is true and the catalog is included.
  const bool on = item->checkState(0) != Qt::Unchecked;
  // Ticks stay as they are while a search runs. The tree is rebuilt after this signal,
  // not inside it (the item goes with the rebuild).
  if (node && !Searching()) {
    if (AsDisk(node->Data))
      SetDiskInSearch(node, on);
    else
      SetCatalogInSearch(node, on);
  }
  // The rebuild is queued even during a search, when nothing was stored: it then puts the old tick
  // back. Otherwise it brings the ticks of a catalog and its disks into line. With this window as
  // context, the call is dropped if the window is destroyed first.
  QMetaObject::invokeMethod(this, [this] { RebuildScopeTree(); }, Qt::QueuedConnection);
}

void TSearchForm::RebuildCategoryLists() {
  MergeChoices(session_.Tree(), categoryChoices_, flagChoices_);
  auto fill = [](QListWidget* list, const QList<TChoice>& choices) {
    // Keeps the list from reporting each tick set below as a change by the user; the block ends
    // with the call of fill.
    QSignalBlocker block(list);
    list->clear();
    for (const TChoice& c : choices) {
      auto* item = new QListWidgetItem(util::DisplayText(c.name), list);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(c.ticked ? Qt::Checked : Qt::Unchecked);
    }
  };
  fill(categoryList_, categoryChoices_);
  fill(flagsList_, flagChoices_);
  categoryLabel_->setEnabled(!categoryChoices_.isEmpty());
  categoryList_->setEnabled(!categoryChoices_.isEmpty());
  flagsLabel_->setEnabled(!flagChoices_.isEmpty());
  flagsList_->setEnabled(!flagChoices_.isEmpty());
  const bool any = !categoryChoices_.isEmpty() || !flagChoices_.isEmpty();
  byCategory_->setEnabled(any);
  // A disabled box cannot be unticked by hand, so a tick left here would go on limiting the search
  // by categories that no longer exist.
  if (!any) byCategory_->setChecked(false);
}

void TSearchForm::FillFileTypes() {
  // The types are gathered once, on the first call. The early return also keeps the handler below
  // from being connected twice.
  if (fileTypeCombo_->count() > 0) return;
  ui::Ui().ShowWait("Scanning for registered file types...", false, false);
  fileTypeCombo_->addItem("(none)");
  for (const TFileType& t : FileTypes()) fileTypeCombo_->addItem(t.description, t.pattern);
  // A combo box selects its first entry by itself when it is filled, so the choice is cleared.
  // This happens before the connection, and the handler does not run for it.
  fileTypeCombo_->setCurrentIndex(-1);
  connect(fileTypeCombo_, &QComboBox::currentIndexChanged, this, [this](int i) {
    // Picking row 0 sets the index to -1, which runs this handler again with i = -1; that inner
    // call only refreshes the buttons, so it ends there.
    if (i == 0) fileTypeCombo_->setCurrentIndex(-1);  // "(none)" is no choice
    UpdateButtons();
  });
  ui::Ui().CloseWait();
}

}  // namespace search::forms
