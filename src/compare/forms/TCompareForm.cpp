/*
 * Shows one list of a compare at a time and offers commands on its lines. The combo box, the tabs
 * and the paging keys all lead to ShowList, which switches the model, selects the first line and
 * refreshes commands and status. The model refers to lists_ and keeps no copy; focus and selection
 * are row numbers, turned into catalog records on request. SetCommand supplies the functions of
 * the commands by name, and UpdateCommands decides from list, focus and hooks which are enabled.
 * Window place and column layout are restored at construction and stored at destruction.
 */
#include "compare/forms/TCompareForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "compare/forms/TCompareListModel.h"
#include "lists/ColumnLayout.h"
#include "lists/UserList.h"
#include "lists/forms/ColumnView.h"
#include "lists/forms/ItemViews.h"
#include "lists/forms/ToolbarDock.h"
#include "settings/TSettings.h"
#include "settings/forms/WindowPlacement.h"
#include "uiservices/UiServices.h"

namespace compare::forms {

namespace {

const char* const kPosValue = "CompareWndPos";
const char* const kToolbarValue = "CompareToolbar";

struct TCommandDef {
  const char* name;
  const char* caption;
  const char* shortcut;
};
// The order here is the order in the toolbar and the popup. The names are the keys of actions_ and
// hooks_ and are also compared as text in NeedsFiles, Fits, UpdateCommands, CreateCommands and
// OpenLine, so renaming one means changing it there too. A null shortcut means none.
constexpr TCommandDef kCommandDefs[] = {
    {"Report", "Generate Report", "Ctrl+R"},
    {"Locate", "Locate in Catalog", "Ctrl+T"},
    {"EditDesc", "Edit Description", "Ctrl+E"},
    {"Properties", "Item Properties", "Alt+Return"},
    {"SetCat", "Set Category and Flags", nullptr},
    {"OpenExplorer", "Open in File Manager", nullptr},
    {"View", "View File in ASCII Viewer", "Ctrl+I"},
    {"Launch", "Launch File in Associated Program", nullptr},
    {"CopyTo", "Copy from Catalog to...", nullptr},
    {"Extract", "Extract from Compressed File", nullptr},
    {"AddUser", "Add to User List", "Ctrl+L"},
};

// The commands that need the medium's files, which the deleted list no longer has.
bool NeedsFiles(const QString& name) {
  return name == "OpenExplorer" || name == "View" || name == "Launch" || name == "CopyTo" ||
         name == "Extract";
}

// Whether the command fits the item (the rules of the found list).
bool Fits(const QString& name, TItemHeader* rec) {
  // Expects a record: UpdateCommands tests the focused one for null before it calls this.
  const bool archive = AsFolder(rec) && ItemIs(rec, ifArchive);
  if (name == "View") return AsFile(rec) != nullptr;
  if (name == "Extract") return archive;
  return true;
}

}  // namespace

TCompareForm::TCompareForm(TCompareLists lists, const QString& heading, const QIcon& headingIcon,
                           browse::TIconCache& icons, QWidget* parent)
    : QDialog(parent), lists_(std::move(lists)), icons_(icons) {
  setObjectName("CompareForm");
  // The mode comes from lists_, as the parameter has just been moved from.
  const bool media = lists_.Mode() == TCompareMode::cmMedia;
  setWindowTitle(media ? "Compare to Media" : "Compare Files To Catalog");
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  auto* icon = new QLabel;
  icon->setPixmap(headingIcon.pixmap(32, 32));
  top->addWidget(icon);
  auto* headingLabel = new QLabel(heading);
  headingLabel->setObjectName("HeadingLabel");
  headingLabel->setWordWrap(true);
  top->addWidget(headingLabel, 1);
  layout->addLayout(top);

  toolbar_ = new QToolBar;
  toolbar_->setObjectName("CompareToolbar");
  auto* content = new QWidget;
  auto* contentLayout = new QVBoxLayout(content);
  contentLayout->setContentsMargins(0, 0, 0, 0);

  auto* chooser = new QHBoxLayout;
  chooser->addWidget(new QLabel("List Type:"));
  itemsCombo_ = new QComboBox;
  itemsCombo_->setObjectName("ItemsCombo");
  chooser->addWidget(itemsCombo_, 1);
  contentLayout->addLayout(chooser);

  model_ = new TCompareListModel(lists_, icons_, this);
  view_ = new QTreeView;
  view_->setObjectName("CompareListView");
  view_->setModel(model_);
  view_->setRootIsDecorated(false);
  view_->setUniformRowHeights(true);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  view_->header()->setSectionsMovable(true);
  view_->header()->setSectionsClickable(true);
  views_ = new lists::forms::TItemViews(view_);
  // The filter lets HandleKey see Enter, F4 and the paging keys before a view uses them itself.
  for (QAbstractItemView* v : views_->Views()) v->installEventFilter(this);
  view_->header()->viewport()->installEventFilter(this);
  // All items of a compare are on one medium.
  lists::forms::ApplyLayout(view_->header(), lists::ColumnLayouts()[lists::liCompare], HiddenColumns());
  contentLayout->addWidget(views_, 1);

  tabs_ = new QTabBar;
  tabs_->setObjectName("TabSet");
  tabs_->setShape(QTabBar::RoundedSouth);
  contentLayout->addWidget(tabs_);
  views_->AddStyleButtons(toolbar_);
  toolbar_->addSeparator();
  dock_ = new lists::forms::TToolbarDock(toolbar_, content, kToolbarValue, settings::Live().Store());
  layout->addWidget(dock_, 1);

  auto* status = new QStatusBar;
  status->setSizeGripEnabled(false);
  for (QLabel*& p : panels_) {
    p = new QLabel;
    status->addWidget(p, 1);
  }
  layout->addWidget(status);

  for (int list = 0; list < lists_.ListCount(); ++list) {
    itemsCombo_->addItem(lists_.ComboText(list));
    tabs_->addTab(lists_.TabText(list));
  }
  CreateCommands();

  // Connected after the entries were added, because the first entry of a combo box or tab bar
  // becomes current at once and would call ShowList too early.
  connect(itemsCombo_, &QComboBox::currentIndexChanged, this, &TCompareForm::ShowList);
  connect(tabs_, &QTabBar::currentChanged, this, &TCompareForm::ShowList);
  connect(view_->header(), &QHeaderView::sectionClicked, this, &TCompareForm::SortByColumn);
  for (QAbstractItemView* v : views_->Views()) {
    connect(v, &QAbstractItemView::doubleClicked, this, &TCompareForm::OpenLine);
    connect(v, &QWidget::customContextMenuRequested, this, [this, v](const QPoint& pos) {
      // No popup for list 0, where UpdateCommands disables all commands, or over empty space.
      if (CurrentList() == 0 || !v->indexAt(pos).isValid()) return;
      UpdateCommands();
      popup_->popup(v->viewport()->mapToGlobal(pos));
    });
  }
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    UpdateCommands();
    UpdateStatus();
  });
  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    UpdateCommands();
    UpdateStatus();
  });

  resize(640, 420);
  settings::forms::RestoreWindowPos(*this, kPosValue, settings::Live().Store());
  ShowList(0);
}

// The child widgets still exist in this body, as the QWidget destructor deletes them later, so
// header and dock can still be read.
TCompareForm::~TCompareForm() {
  settings::SettingsStore& store = settings::Live().Store();
  settings::forms::StoreWindowPos(*this, kPosValue, -1, store);
  dock_->StorePlace();
  lists::TColumnLayout& layout = lists::ColumnLayouts()[lists::liCompare];
  layout = lists::forms::ReadLayout(view_->header(), layout, HiddenColumns());
  lists::ColumnLayouts().Save(lists::liCompare, store);
}

QList<int> TCompareForm::HiddenColumns() const {
  if (lists_.Mode() == TCompareMode::cmMedia) return {ccMediaName};
  return {ccMediaSize, ccMediaDate};
}

void TCompareForm::CreateCommands() {
  popup_ = new QMenu(this);
  popup_->setObjectName("ComparePopup");
  for (const TCommandDef& def : kCommandDefs) {
    auto* a = new QAction(def.caption, this);
    a->setObjectName(QString("Compare") + def.name);
    if (def.shortcut) {
      a->setShortcut(QKeySequence(def.shortcut));
      // Together with addAction on the form, this context makes the shortcut work while the focus
      // is in the form or one of its children.
      a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    addAction(a);
    const QString name = def.name;
    connect(a, &QAction::triggered, this, [this, name] {
      // The state is worked out anew at the moment of triggering, and the hook is looked up only
      // now, so one set or replaced after construction is the one that runs.
      UpdateCommands();
      auto hook = hooks_.find(name);
      if (hook != hooks_.end() && actions_.at(name)->isEnabled()) hook->second();
    });
    actions_[name] = a;
    toolbar_->addAction(a);
    popup_->addAction(a);
    if (name == "Report" || name == "Locate") {
      toolbar_->addSeparator();
      popup_->addSeparator();
    }
  }
  UpdateCommands();
}

void TCompareForm::SetCommand(const QString& name, std::function<void()> run) {
  hooks_[name] = std::move(run);
  UpdateCommands();
}

QAction* TCompareForm::CommandAction(const QString& name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

void TCompareForm::UpdateCommands() {
  const int list = CurrentList();
  TItemHeader* focused = FocusedRecord();
  const bool deleted = lists_.Mode() == TCompareMode::cmMedia && list == clDeleted;
  for (auto& [name, action] : actions_) {
    // Report needs just a hook and a list other than 0; the rest also need a focused record that
    // fits, tested in this order so that Fits never gets null. For a focused file in the deleted
    // list of a media compare, View is off but Properties, if hooked, is on.
    bool on = hooks_.count(name) > 0 && list > 0;
    if (name != "Report") on = on && focused && Fits(name, focused) && !(deleted && NeedsFiles(name));
    action->setEnabled(on);
  }
}

void TCompareForm::ItemsEdited() {
  model_->RefreshTexts();
  UpdateStatus();
}

int TCompareForm::CurrentList() const { return model_->List(); }

// Setting the combo box and the tabs emits their change signals, which call this method again;
// switching_ makes those calls return. The model's reset drops selection and focus, so row 0 is
// selected afresh, or nothing in an empty list. An empty list may raise no selection signal, hence
// the explicit refresh of commands and status.
void TCompareForm::ShowList(int list) {
  if (switching_ || list < 0 || list >= lists_.ListCount()) return;
  switching_ = true;
  itemsCombo_->setCurrentIndex(list);
  tabs_->setCurrentIndex(list);
  model_->SetList(list);
  switching_ = false;
  SelectRows(lists_.Count(list) > 0 ? std::vector<int>{0} : std::vector<int>{}, 0);
  for (int c = 0; c < ccColumnCount; ++c)
    if (!view_->isColumnHidden(c)) view_->resizeColumnToContents(c);
  UpdateCommands();
  UpdateStatus();
}

// The ranges span all columns because selectedRows() reports only rows selected in full. The
// current row is set with NoUpdate so that it does not disturb the selection just made; a current
// of -1 leaves the focus where it is.
void TCompareForm::SelectRows(const std::vector<int>& rows, int current) {
  QItemSelectionModel* sel = view_->selectionModel();
  sel->clearSelection();
  const int last = model_->columnCount() - 1;
  QItemSelection selection;
  for (int r : rows) selection.select(model_->index(r, 0), model_->index(r, last));
  sel->select(selection, QItemSelectionModel::Select);
  if (current >= 0 && current < model_->rowCount()) {
    sel->setCurrentIndex(model_->index(current, 0), QItemSelectionModel::NoUpdate);
    views_->Current()->scrollTo(model_->index(current, 0));
  }
}

// Rows are noted before the sort and translated after it: moved[old row] is the new row. With
// moved = {2, 0, 1}, selected rows 0 and 2 become 2 and 1, and a focus on row 0 goes to row 2.
// Without this the selection would stay on the same row numbers, and so on other files.
void TCompareForm::SortByColumn(int column) {
  const int list = CurrentList();
  const std::vector<int> selected = SelectedRows();
  const int current = FocusedRow();
  ui::Ui().SetStatus("Sorting " + QString::number(lists_.Count(list)) + " files, please wait...",
                     true);
  const std::vector<int> moved = lists_.SortByColumn(list, column);
  ui::Ui().SetStatus(QString(), false);
  model_->Reordered();
  std::vector<int> rows;
  for (int r : selected) rows.push_back(moved[r]);
  SelectRows(rows, current >= 0 ? moved[current] : -1);
  UpdateStatus();
}

int TCompareForm::FocusedRow() const {
  const QModelIndex i = view_->currentIndex();
  return i.isValid() ? i.row() : -1;
}

std::vector<int> TCompareForm::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& i : view_->selectionModel()->selectedRows()) rows.push_back(i.row());
  // The selection model promises no order; sorting gives the rows as displayed.
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The row is -1 when no line has the focus, and the result can be null, so callers have to test
// it.
TItemHeader* TCompareForm::FocusedRecord() const {
  return lists_.Record(CurrentList(), FocusedRow());
}

// Rows without a record are left out, so the result can be shorter than SelectedRows().
std::vector<TItemHeader*> TCompareForm::SelectedRecords() const {
  std::vector<TItemHeader*> out;
  for (int r : SelectedRows())
    if (TItemHeader* rec = lists_.Record(CurrentList(), r)) out.push_back(rec);
  return out;
}

void TCompareForm::OpenLine() {
  // Indexed by the number from ListDoubleClickAction, so 3 triggers Launch; 0 means no action, and
  // its null name is never used.
  static const char* const kByAction[] = {nullptr, "Properties", "OpenExplorer", "Launch", "View"};
  const int action = lists::ListDoubleClickAction(settings::Live().FileDoubleClickCombo, FocusedRecord());
  if (action > 0) CommandAction(kByAction[action])->trigger();
}

QString TCompareForm::StatusPanelText(int panel) const { return panels_[panel]->text(); }

// The order set here is the panel index that StatusPanelText takes: list total, focused line,
// selected lines.
void TCompareForm::UpdateStatus() {
  const int list = CurrentList();
  panels_[0]->setText(lists_.TotalText(list));
  panels_[1]->setText(lists_.FocusedText(list, FocusedRow()));
  panels_[2]->setText(lists_.TotalsText(list, SelectedRows()));
}

bool TCompareForm::HandleKey(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  const bool alt = event->modifiers() & Qt::AltModifier;
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const int n = lists_.ListCount();
  if (ctrl && event->key() == Qt::Key_PageUp) {
    ShowList((CurrentList() + 1) % n);
  } else if (ctrl && event->key() == Qt::Key_PageDown) {
    // Adding n first keeps the value from going negative: with 4 lists, going back from list 0
    // gives (0 + 4 - 1) % 4 = 3.
    ShowList((CurrentList() + n - 1) % n);
  } else if (event->key() == Qt::Key_F4 || (alt && enter)) {
    CommandAction("Properties")->trigger();
  } else if (enter && event->modifiers() == Qt::NoModifier) {
    OpenLine();
  } else {
    return false;
  }
  return true;
}

void TCompareForm::keyPressEvent(QKeyEvent* event) {
  if (!HandleKey(event)) QDialog::keyPressEvent(event);
}

bool TCompareForm::eventFilter(QObject* watched, QEvent* event) {
  if (views_->Owns(watched) && event->type() == QEvent::KeyPress &&
      HandleKey(static_cast<QKeyEvent*>(event)))
    return true;
  if (watched == view_->header()->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // A negative section means the click fell beside the columns; it is swallowed even when
    // ColumnSetup is empty.
    if (view_->header()->logicalIndexAt(mouse->position().toPoint()) < 0) {
      if (ColumnSetup) ColumnSetup();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace compare::forms
