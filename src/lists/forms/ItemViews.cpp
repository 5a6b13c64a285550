/*
 * Keeps a details view and an icon view in one stack, over one model and one selection model, so
 * that switching the style changes only what is shown. SetStyle configures the icon view for the
 * three icon styles, raises the right page and brings the style buttons in line. Key presses in
 * either view pass through the event filter to the type-ahead, which moves the shared current
 * line.
 */
#include "lists/forms/ItemViews.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QListView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include "mainwindow/TIconCache.h"

namespace lists::forms {

// AddStyleButtons walks this table in order, so the order of the entries is the order of the
// buttons.
const std::array<TViewStyleDef, 4>& ViewStyleDefs() {
  static const std::array<TViewStyleDef, 4> defs{{
      {browse::vsIcon, "MenuLargeIcon", "ButtonLargeIcon", "Lar&ge Icons", "Large Icons",
       "view-list-icons", "LARGEICONS"},
      {browse::vsList, "MenuList", "ButtonList", "&List", "List", "view-list-text", "LISTICONS"},
      {browse::vsSmallIcon, "MenuSmallIcon", "ButtonSmallIcon", "S&mall Icons", "Small Icons",
       "view-list-compact", "SMALLICONS"},
      {browse::vsReport, "MenuDetails", "ButtonDetails", "Deta&ils", "Details",
       "view-list-details", "DETAILSICON"},
  }};
  return defs;
}

QIcon ViewStyleIcon(const TViewStyleDef& def) { return browse::TIconCache::Themed(def.icon, def.fallback); }

TItemViews::TItemViews(QTreeView* details, QWidget* parent)
    : QStackedWidget(parent), details_(details), icons_(new QListView) {
  icons_->setObjectName(details->objectName() + "Icons");
  icons_->setModel(details->model());
  // This has to follow setModel, which gives the view a selection model of its own; sharing the
  // details view's keeps the current line and selection across styles.
  icons_->setSelectionModel(details->selectionModel());
  icons_->setSelectionMode(details->selectionMode());
  icons_->setSelectionBehavior(details->selectionBehavior());
  icons_->setEditTriggers(details->editTriggers());
  icons_->setContextMenuPolicy(details->contextMenuPolicy());
  icons_->setDragEnabled(details->dragEnabled());
  icons_->setDragDropMode(details->dragDropMode());
  icons_->setAcceptDrops(details->acceptDrops());
  icons_->viewport()->setAcceptDrops(details->viewport()->acceptDrops());
  icons_->setDropIndicatorShown(details->showDropIndicator());
  // Lines are laid out in batches, so tens of thousands show without a pause.
  icons_->setUniformItemSizes(true);
  icons_->setLayoutMode(QListView::Batched);
  icons_->setBatchSize(2000);
  icons_->setMovement(QListView::Static);
  icons_->setResizeMode(QListView::Adjust);
  addWidget(details_);
  // The icon view was created without a parent; the stack takes ownership of it here.
  addWidget(icons_);
  for (QAbstractItemView* view : Views()) view->installEventFilter(this);
}

bool TItemViews::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // A typing key is consumed even when no name matches, so the views' built-in keyboard search
    // never sees it.
    if (typeAhead_.IsTyping(key)) {
      TypeAhead(key->text());
      return true;
    }
  }
  return QStackedWidget::eventFilter(watched, event);
}

void TItemViews::TypeAhead(const QString& text) {
  QAbstractItemModel* model = details_->model();
  const TNameAt names = NameAt ? NameAt : [model](int row) { return model->index(row, 0).data().toString(); };
  // With no current line the start row passed is -1.
  const int row = typeAhead_.Type(text, details_->currentIndex().row(), model->rowCount(), names);
  if (row < 0) return;
  const QModelIndex index = model->index(row, 0);
  // The icon view uses this selection model too, so one call moves both views; Rows selects the
  // whole line in the details.
  details_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  Current()->scrollTo(index);
}

std::array<QAbstractItemView*, 2> TItemViews::Views() const { return {details_, icons_}; }

QAbstractItemView* TItemViews::Current() const {
  return style_ == browse::vsReport ? static_cast<QAbstractItemView*>(details_) : icons_;
}

bool TItemViews::Owns(const QObject* object) const {
  return object && (object == details_ || object == icons_ || object == details_->viewport() ||
                    object == icons_->viewport());
}

void TItemViews::SetStyle(browse::TViewStyle style) {
  // This is read before style_ changes, because Current() depends on it and the page about to be
  // hidden may be the one with the focus.
  const bool hadFocus = Current()->hasFocus();
  setUpdatesEnabled(false);
  style_ = style;
  switch (style) {
    case browse::vsIcon:
      icons_->setViewMode(QListView::IconMode);
      icons_->setIconSize(QSize(32, 32));
      icons_->setGridSize(QSize(96, 72));
      icons_->setFlow(QListView::LeftToRight);
      icons_->setWordWrap(true);
      break;
    case browse::vsSmallIcon:
    case browse::vsList:
      icons_->setViewMode(QListView::ListMode);
      icons_->setIconSize(QSize(16, 16));
      // An empty size turns off the fixed grid that the large icons use, so items take their own
      // sizes.
      icons_->setGridSize(QSize());
      // The two small styles differ only in flow: the list fills columns downwards, small icons
      // fill rows.
      icons_->setFlow(style == browse::vsList ? QListView::TopToBottom : QListView::LeftToRight);
      icons_->setWrapping(true);
      icons_->setWordWrap(false);
      break;
    case browse::vsReport:
      break;
  }
  // The view mode resets these.
  icons_->setMovement(QListView::Static);
  icons_->setResizeMode(QListView::Adjust);
  setCurrentWidget(Current());
  // The newly shown view has its own scroll position, so the current line is brought into sight.
  if (const QModelIndex current = details_->currentIndex(); current.isValid()) Current()->scrollTo(current);
  setUpdatesEnabled(true);
  if (hadFocus) Current()->setFocus();
  // There is no button group until AddStyleButtons has run. setChecked does not emit triggered, so
  // checking the button does not call SetStyle again.
  if (buttons_)
    for (QAction* a : buttons_->actions())
      if (a->data().toInt() == style) a->setChecked(true);
  emit StyleChanged(style);
}

void TItemViews::AddStyleButtons(QToolBar* bar) {
  // The group is exclusive by default, so checking one style button releases the other.
  if (!buttons_) buttons_ = new QActionGroup(this);
  for (const TViewStyleDef& def : ViewStyleDefs()) {
    const QString hint = QStringLiteral("View ") + def.hint;
    auto* a = new QAction(ViewStyleIcon(def), hint, bar);
    a->setObjectName(def.buttonName);
    a->setToolTip(hint);
    a->setCheckable(true);
    a->setChecked(def.style == style_);
    // SetStyle finds the button to check by this number.
    a->setData(int(def.style));
    buttons_->addAction(a);
    bar->addAction(a);
    // The toolbar creates the button when the action is added, so it can be named only afterwards.
    if (QWidget* button = bar->widgetForAction(a)) button->setObjectName(def.buttonName);
    const browse::TViewStyle style = def.style;
    connect(a, &QAction::triggered, this, [this, style] { SetStyle(style); });
  }
}

}  // namespace lists::forms
