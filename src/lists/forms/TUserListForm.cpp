/*
 * Runs the user list window: a toolbar, the list in its view styles and three status panels over
 * one list state. The commands are actions kept by button name; popup items trigger the same
 * actions, and those with a main-window command are passed on through Forward. After a change to
 * the list the model is reset first, then buttons and status are recomputed from it, and Changed
 * tells the owner where the form itself made the change. Closing only hides the window, so the
 * list lives until the form is destroyed, when columns and placement are stored.
 */
#include "lists/forms/TUserListForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "browse/StatusTexts.h"
#include "browse/UserColumns.h"
#include "lists/forms/ColumnView.h"
#include "lists/forms/ItemDrag.h"
#include "lists/forms/ItemViews.h"
#include "lists/forms/ListCommandIcons.h"
#include "lists/forms/ToolbarDock.h"
#include "search/forms/ItemListView.h"
#include "search/forms/TFoundListModel.h"
#include "settings/TSettings.h"
#include "settings/forms/ToolButtons.h"
#include "settings/forms/WindowPlacement.h"
#include "uiservices/UiServices.h"

namespace lists::forms {

namespace {
// These name the values in the settings store; under other names the placement stored by earlier
// runs would not be found.
const char* const kPosValue = "UserListWndPos";
const char* const kToolbarValue = "UserListToolbar";
}  // namespace

TUserListForm::TUserListForm(browse::TIconCache& icons, settings::SettingsStore& store, QWidget* parent)
    : QWidget(parent, Qt::Window), store_(store) {
  setObjectName("UserListForm");
  setWindowTitle("User List");
  // The sort state is set before the model is built on it.
  ResetUserListSort(state_);
  toolbar_ = new QToolBar;
  toolbar_->setObjectName("UserListToolbar");
  model_ = new search::forms::TFoundListModel(state_, icons, this, browse::UserColumns());
  view_ = new QTreeView;
  view_->setObjectName("UserListView");
  view_->setModel(model_);
  view_->setRootIsDecorated(false);
  view_->setUniformRowHeights(true);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  view_->setAcceptDrops(true);
  view_->viewport()->setAcceptDrops(true);
  view_->setDropIndicatorShown(false);
  view_->header()->setSectionsMovable(true);
  view_->header()->setSectionsClickable(true);
  // This leaves empty header space after the last column, which eventFilter uses as the click area
  // for the columns setup.
  view_->header()->setStretchLastSection(false);
  views_ = new TItemViews(view_);
  for (QAbstractItemView* view : views_->Views()) {
    // TItemViews has already put its filter on the views, and Qt calls the last one installed
    // first. Delete, Return and Ctrl+T are therefore handled here before type-ahead sees the key.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
  }
  view_->header()->viewport()->installEventFilter(this);
  auto* status = new QStatusBar;
  status->setSizeGripEnabled(false);
  for (QLabel*& p : panels_) {
    p = new QLabel;
    status->addWidget(p, 1);
  }
  // A click on the middle panel opens the properties, see eventFilter.
  panels_[1]->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  dock_ = new TToolbarDock(toolbar_, views_, kToolbarValue, store_);
  layout->addWidget(dock_, 1);
  layout->addWidget(status);

  popup_ = new QMenu(this);
  popup_->setObjectName("UserListPopup");
  views_->AddStyleButtons(toolbar_);
  toolbar_->addSeparator();
  // The order of these calls is the order of the buttons and of the popup's items.
  NewCommand("BtnReport", "Generate Report", {}, "MenuReportGen");
  toolbar_->addSeparator();
  NewCommand("BtnTarget", "Locate in Catalog", "Locate in Catalog", nullptr);
  NewCommand("BtnEditDesc", "Edit Description", "Edit Description", "MenuEditDesc");
  NewCommand("BtnProperties", "Item Properties", "Properties", "MenuProperties");
  NewCommand("BtnSetCat", "Set Category and Flags", "Set Category and Flags", "MenuSetCat");
  NewCommand("BtnExplorer", "Open in File Manager", "Open in File Manager", "MenuOpenExplorer");
  NewCommand("BtnView", "View File in ASCII Viewer", "View File", "MenuViewFile");
  NewCommand("BtnLaunch", "Launch File in Associated Program", "Launch File", "MenuLaunchFile");
  NewCommand("BtnCopyTo", "Copy from Catalog to...", "Copy To...", "MenuCopyTo");
  NewCommand("BtnExtract", "Extract from Compressed File", "Extract To...", "MenuExtractTo");
  toolbar_->addSeparator();
  popup_->addSeparator();
  NewCommand("BtnDelete", "Delete selected item(s)", "Remove from List", nullptr);
  NewCommand("BtnClear", "Clear User List", {}, nullptr);
  toolbar_->addSeparator();
  QAction* onTop = NewCommand("BtnStayOnTop", "Stay On Top", {}, nullptr);
  onTop->setCheckable(true);
  connect(Command("BtnTarget"), &QAction::triggered, this, [this] {
    if (TItemHeader* rec = FocusedRecord(); rec && Locate) Locate(rec);
  });
  connect(Command("BtnDelete"), &QAction::triggered, this, &TUserListForm::RemoveSelected);
  connect(Command("BtnClear"), &QAction::triggered, this, &TUserListForm::RemoveAll);
  connect(onTop, &QAction::toggled, this, [this](bool on) {
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing a window flag hides the window in Qt, so it has to be shown again.
    show();
  });

  for (QAbstractItemView* view : views_->Views()) {
    connect(view, &QWidget::customContextMenuRequested, this, &TUserListForm::ShowPopup);
    connect(view, &QAbstractItemView::doubleClicked, this, &TUserListForm::DoubleClick);
  }
  connect(view_->header(), &QHeaderView::sectionClicked, this, &TUserListForm::SortByColumn);
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    UpdateButtons();
    UpdateStatus();
  });
  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    UpdateButtons();
    UpdateStatus();
  });
  // Records freed elsewhere (unloaded chains, a closed catalog, a deleted disk) have left
  // the list.
  state_.list.OnCompacted = [this] {
    // The model comes first because the two updates look up records through it. Changed is not
    // called on this path.
    model_->Reset();
    UpdateButtons();
    UpdateStatus();
  };

  if (!settings::forms::RestoreWindowPos(*this, kPosValue, store_)) resize(600, 360);
  ApplyColumns();
  // The arrow is drawn from the state, as no header click has set it yet.
  search::forms::ShowSortIndicator(view_->header(), state_);
  settings::forms::FitToolbar(toolbar_, settings::Live());
  UpdateButtons();
  UpdateStatus();
}

TUserListForm::~TUserListForm() {
  // The callback is detached first, so that emptying the list cannot call into the model and
  // widgets during destruction.
  state_.list.OnCompacted = nullptr;
  state_.list.Clear();
  // The header, the dock and the other child widgets still exist here; QWidget's destructor
  // deletes them after this body.
  SaveColumns();
  settings::forms::StoreWindowPos(*this, kPosValue, -1, store_);
  dock_->StorePlace();
}

QAction* TUserListForm::NewCommand(const char* name, const QString& hint, const QString& menuText,
                                   const char* mainCommand) {
  // Registers one command: a toolbar action, a popup item when menuText is not empty, and a
  // forwarding connection when mainCommand is not null. Commands with a null mainCommand are
  // connected by the constructor.
  auto* action = new QAction(hint, this);
  action->setObjectName(name);
  action->setToolTip(hint);
  action->setIcon(ListCommandIcon(name));
  toolbar_->addAction(action);
  commands_.insert(name, action);
  if (!menuText.isEmpty()) {
    QAction* item = popup_->addAction(menuText);
    // "BtnCopyTo" gives the popup item the name "PopupCopyTo".
    item->setObjectName(QString(name).replace("Btn", "Popup"));
    // The item only triggers the action, so each command has its handlers in one place.
    connect(item, &QAction::triggered, action, &QAction::trigger);
    menuItems_.insert(action, item);
  }
  if (mainCommand) mainCommands_.insert(action, mainCommand);
  if (mainCommand)
    connect(action, &QAction::triggered, this, [this, command = QString(mainCommand)] {
      if (Forward) Forward(command);
    });
  return action;
}

QAction* TUserListForm::Command(const QString& name) const { return commands_.value(name); }

void TUserListForm::SetCommandIcons(const std::function<QIcon(const QString& mainCommand)>& iconOf) {
  // Only commands with a main-window counterpart are visited; the others keep the picture
  // NewCommand gave them.
  for (auto it = mainCommands_.cbegin(); it != mainCommands_.cend(); ++it) {
    const QIcon icon = iconOf(it.value());
    it.key()->setIcon(icon);
    if (QAction* item = menuItems_.value(it.key())) item->setIcon(icon);
  }
}

// Automatic sizing is left at its default, so applying the layout also refits the widths of the
// visible columns.
void TUserListForm::ApplyColumns() { ApplyLayout(view_->header(), ColumnLayouts()[liUser]); }

void TUserListForm::SaveColumns() {
  // The stored layout is passed in as the base, so its entries for columns this view lacks survive
  // the reading.
  ColumnLayouts()[liUser] = ReadLayout(view_->header(), ColumnLayouts()[liUser]);
  ColumnLayouts().Save(liUser, store_);
}

// ------------------------------------------------------------------ the list

int TUserListForm::AddItems(const std::vector<TItemHeader*>& records) {
  const int added = AddToUserList(state_, records);
  // This runs even when nothing was added, so Changed is called then as well.
  Refresh();
  return added;
}

void TUserListForm::Refresh() {
  // The reset precedes the rest, since the column widths, the selection and the status are all
  // taken from the model.
  model_->Reset();
  search::forms::FitColumns(view_, model_->Columns());
  // A first line is chosen only when no line is current, so an existing position is kept.
  if (!view_->currentIndex().isValid()) SelectRow(0);
  UpdateButtons();
  UpdateStatus();
  if (Changed) Changed();
}

void TUserListForm::ItemsEdited() {
  // Texts are refreshed without sorting, and Changed is not called.
  model_->RefreshTexts();
  UpdateStatus();
}

void TUserListForm::SelectRow(int row) { search::forms::SelectRow(views_->Current(), *model_, row); }

TItemHeader* TUserListForm::FocusedRecord() const { return search::forms::FocusedRecord(views_->Current(), *model_); }

std::vector<TItemHeader*> TUserListForm::SelectedRecords() const {
  return search::forms::SelectedRecords(views_->Current(), *model_);
}

void TUserListForm::SortByColumn(int column) {
  // An empty list is not sorted and its sort state stays as it was; the arrow is redrawn from that
  // state below either way.
  if (state_.count() > 0) {
    panels_[1]->setText("Sorting...");
    search::forms::SortKeepingSelection(views_->Current(), *model_, column);
    UpdateStatus();
  }
  search::forms::ShowSortIndicator(view_->header(), state_);
}

void TUserListForm::RemoveSelected() {
  // A false result ends here, with buttons and status untouched and Changed not called.
  if (!search::forms::RemoveSelectedRows(views_->Current(), *model_, "user list")) return;
  UpdateButtons();
  UpdateStatus();
  if (Changed) Changed();
}

void TUserListForm::RemoveAll() {
  // An answer other than Yes leaves the list as it is.
  if (ui::Ui().MessageBox("Delete all items", "Remove all items from the user list?",
                          ui::mbYes | ui::mbNo, ui::MsgIcon::Question) != ui::mbYes)
    return;
  ui::Ui().SetStatus("Clearing user list...", true);
  // The state is emptied before the reset, so the model rebuilds from the empty list.
  search::ClearFoundList(state_);
  model_->Reset();
  ui::Ui().SetStatus({}, false);
  UpdateButtons();
  UpdateStatus();
  if (Changed) Changed();
}

// ------------------------------------------------------------------ buttons and status

void TUserListForm::UpdateButtons() {
  const TUserListCommands c = UserListCommands(FocusedRecord(), SelectedRecords(), state_.count());
  // BtnStayOnTop is not in the table and so stays enabled. Each name listed must have been
  // registered by NewCommand, because the pointer Command returns is used unchecked.
  const std::pair<const char*, bool> states[] = {
      {"BtnReport", c.report},        {"BtnTarget", c.locate},       {"BtnEditDesc", c.editDescription},
      {"BtnProperties", c.properties}, {"BtnSetCat", c.setCategory},  {"BtnExplorer", c.openFolder},
      {"BtnView", c.view},            {"BtnLaunch", c.launch},       {"BtnCopyTo", c.copyTo},
      {"BtnExtract", c.extract},      {"BtnDelete", c.remove},       {"BtnClear", c.clear}};
  for (const auto& [name, on] : states) {
    QAction* a = Command(name);
    a->setEnabled(on);
    // The popup item is a separate action and does not follow the button's state by itself.
    if (QAction* item = menuItems_.value(a)) item->setEnabled(on);
  }
}

void TUserListForm::UpdateStatus() {
  panels_[0]->setText(TotalItemsText(state_.count()));
  TItemHeader* focused = FocusedRecord();
  panels_[1]->setText(focused ? browse::ItemStatusText(focused) : QString());
  const std::vector<TItemHeader*> selected = SelectedRecords();
  // Without a selection the totals cover the whole list, otherwise just the selected records.
  panels_[2]->setText(selected.empty() ? browse::TotalsText(state_.list.items(), false)
                                       : browse::TotalsText(selected, true));
}

QString TUserListForm::StatusPanelText(int panel) const { return panels_[panel]->text(); }

void TUserListForm::ShowPopup(const QPoint& pos) {
  QAbstractItemView* view = views_->Current();
  // A click below the last line opens no menu.
  if (!view->indexAt(pos).isValid()) return;
  // The visibility set below is read from the enabled states, so these must be current.
  UpdateButtons();
  // The commands that often do not apply are hidden rather than shown disabled.
  for (const char* name : {"BtnSetCat", "BtnView", "BtnLaunch", "BtnCopyTo", "BtnExtract"}) {
    QAction* a = Command(name);
    // The item is used unchecked: the five names in this loop need a menu text in their NewCommand
    // call.
    menuItems_.value(a)->setVisible(a->isEnabled());
  }
  // The position is in viewport coordinates, as indexAt expects too, so it is the viewport that
  // maps it to the screen.
  popup_->popup(view->viewport()->mapToGlobal(pos));
}

void TUserListForm::DoubleClick() {
  const int action = ListDoubleClickAction(settings::Live().FileDoubleClickCombo, FocusedRecord());
  // The index is the action number: setting 3 on a focused folder comes back as 2 and triggers
  // BtnExplorer. Action 0 does nothing, nor does a button that is disabled.
  const char* const kButtons[] = {nullptr, "BtnProperties", "BtnExplorer", "BtnLaunch", "BtnView"};
  if (action > 0)
    if (QAction* a = Command(kButtons[action]); a->isEnabled()) a->trigger();
}

// ------------------------------------------------------------------ keys, drops, closing

bool TUserListForm::eventFilter(QObject* watched, QEvent* event) {
  if (views_->Owns(watched) && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const auto mods = key->modifiers();
    // Modifiers are compared exactly, so Ctrl+Delete matches neither deletion and goes on to the
    // other filters.
    if (key->key() == Qt::Key_Delete && mods == Qt::ShiftModifier) {
      RemoveAll();
      return true;
    }
    if (key->key() == Qt::Key_Delete && mods == Qt::NoModifier) {
      RemoveSelected();
      return true;
    }
    if (key->key() == Qt::Key_T && mods == Qt::ControlModifier) {
      if (Command("BtnTarget")->isEnabled()) Command("BtnTarget")->trigger();
      // The key is consumed even while the command is disabled, so it does not reach the view.
      return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      if (mods == Qt::AltModifier) {
        if (Command("BtnProperties")->isEnabled()) Command("BtnProperties")->trigger();
      } else {
        // Return without Alt acts like a double click on the focused item, under the same setting.
        DoubleClick();
      }
      return true;
    }
  }
  if (views_->Owns(watched)) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      // The enter and move events both derive from QDropEvent, so one cast serves for the two.
      auto* e = static_cast<QDropEvent*>(event);
      if (AcceptsDrop(e->mimeData())) e->acceptProposedAction();
      else e->ignore();
      // Returning true keeps the view's own drag handling from overruling the answer given here.
      return true;
    }
    if (event->type() == QEvent::Drop) {
      auto* e = static_cast<QDropEvent*>(event);
      // A refused drop is consumed as well, but its action is not accepted.
      if (Drop(e->mimeData())) e->acceptProposedAction();
      return true;
    }
  }
  if (watched == view_->header()->viewport() && event->type() == QEvent::MouseButtonRelease) {
    auto* e = static_cast<QMouseEvent*>(event);
    // A negative index means the release was beyond the last column.
    if (view_->header()->logicalIndexAt(e->position().toPoint()) < 0 && ColumnsSetup) {
      // The header's present state is stored first, so the setup starts from what the user sees.
      SaveColumns();
      ColumnsSetup();
      return true;
    }
  }
  if (watched == panels_[1] && event->type() == QEvent::MouseButtonRelease) {
    if (Command("BtnProperties")->isEnabled()) Command("BtnProperties")->trigger();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

bool TUserListForm::AcceptsDrop(const QMimeData* mime) const {
  const auto source = ItemDragSource(mime);
  // Accepts a drag from another list of this run, provided the owner has set CanAddFrom and it
  // agrees. Drags from the user list itself are refused.
  return source && *source != TItemSource::UserList && CanAddFrom && CanAddFrom(*source);
}

bool TUserListForm::Drop(const QMimeData* mime) {
  // The check is repeated at the drop, which also guarantees that the source read below has a
  // value.
  if (!AcceptsDrop(mime) || !AddFrom) return false;
  AddFrom(*ItemDragSource(mime));
  return true;
}

void TUserListForm::keyPressEvent(QKeyEvent* event) {
  // Escape hides the window as closing does; the list keeps its items.
  if (event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  // While the properties command is disabled, F4 goes on to the base class.
  if (event->key() == Qt::Key_F4 && Command("BtnProperties")->isEnabled()) {
    Command("BtnProperties")->trigger();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TUserListForm::changeEvent(QEvent* event) {
  // The refresh mark: buttons follow changes made elsewhere when the window is activated.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    settings::forms::FitToolbar(toolbar_, settings::Live());
    UpdateButtons();
    UpdateStatus();
  }
  QWidget::changeEvent(event);
}

void TUserListForm::closeEvent(QCloseEvent* event) {
  // The close is refused and the window hidden instead, so the form, its items and its sort order
  // are there when it is shown again.
  event->ignore();
  hide();
}

}  // namespace lists::forms
