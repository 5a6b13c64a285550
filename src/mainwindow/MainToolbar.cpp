// The main window's toolbar: its buttons in the stored layout, its dock side, visibility,
// button size and style, and floating. It is dragged by its handle to another side of the
// window, out of it to float, and back to dock, or moved there from its popup and the
// settings. Every change the user makes here goes into the settings, which the settings
// dialog shows.
#include <QActionGroup>
#include <QApplication>
#include <algorithm>
#include <functional>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>

#include "mainwindow/TMainForm.h"
#include "settings/TSettings.h"
#include "settings/ToolbarLayout.h"
#include "settings/forms/ToolButtons.h"
#include "settings/forms/WindowPlacement.h"

namespace {

// Where the floating toolbar was last.
const QString kToolbarPosValue = QStringLiteral("ToolbarWndPos");

// The index is the dock side as the settings and the dock menu use it: 0 top, 1 bottom, 2 left, 3
// right. DockToolbar relies on the two horizontal sides coming first.
constexpr Qt::ToolBarArea kAreas[] = {Qt::TopToolBarArea, Qt::BottomToolBarArea,
                                      Qt::LeftToolBarArea, Qt::RightToolBarArea};

// Calls `handler` for the events of one kind on the watched object; true swallows them.
class EventHook : public QObject {
 public:
  // The watched object becomes the parent, so the hook is deleted together with it and the callers
  // need not keep the pointer.
  EventHook(QObject* watched, QEvent::Type type, std::function<bool()> handler)
      : QObject(watched), type_(type), handler_(std::move(handler)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    // The handler runs only when the type matches, because the second operand is skipped
    // otherwise; all other events pass through.
    return event->type() == type_ && handler_();
  }

 private:
  QEvent::Type type_;
  std::function<bool()> handler_;
};

}  // namespace

void TMainForm::CreateToolbar() {
  toolbar_ = new QToolBar("Toolbar", this);
  toolbar_->setObjectName("Toolbar");
  toolbar_->setMovable(true);
  toolbar_->setFloatable(true);
  toolbar_->setContextMenuPolicy(Qt::CustomContextMenu);
  addToolBar(Qt::TopToolBarArea, toolbar_);
  // Dragged out of the window or back onto one of its sides.
  connect(toolbar_, &QToolBar::topLevelChanged, this, [this](bool floating) {
    if (floating) {
      // The drag places it: only the settings follow.
      if (!settings_.ToolbarFloating) {
        settings_.ToolbarFloating = true;
        settings_.SettingsModified = true;
      }
      UpdateToolbarHint();
    } else {
      const int side = int(std::find(std::begin(kAreas), std::end(kAreas), toolBarArea(toolbar_)) -
                           std::begin(kAreas));
      DockToolbar(side);
    }
  });

  toolbarPopup_ = new QMenu(this);
  toolbarPopup_->setObjectName("ToolbarPopup");
  QAction* floating = toolbarPopup_->addAction("Floating Toolbar");
  floating->setObjectName("ToolbarFloat");
  connect(floating, &QAction::triggered, this,
          [this] { FloatToolbar(!settings_.ToolbarFloating); });
  QAction* hide = toolbarPopup_->addAction("Hide Toolbar");
  hide->setObjectName("ToolbarHide");
  connect(hide, &QAction::triggered, this, [this] { ShowToolbar(false); });
  QMenu* dock = toolbarPopup_->addMenu("Dock Toolbar to");
  dockSides_ = new QActionGroup(this);
  const char* const kSides[] = {"Top", "Bottom", "Left Side", "Right Side"};
  for (int side = 0; side < 4; ++side) {
    QAction* a = dock->addAction(kSides[side]);
    a->setObjectName(QStringLiteral("ToolbarDock%1").arg(side + 1));
    a->setCheckable(true);
    dockSides_->addAction(a);
    connect(a, &QAction::triggered, this, [this, side] { DockToolbar(side); });
  }
  connect(toolbarPopup_, &QMenu::aboutToShow, this, [this, floating] {
    floating->setText(settings_.ToolbarFloating ? "Dock Toolbar" : "Floating Toolbar");
  });
  connect(toolbar_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { toolbarPopup_->popup(toolbar_->mapToGlobal(p)); });

  new EventHook(toolbar_, QEvent::MouseButtonDblClick, [this] {
    FloatToolbar(!settings_.ToolbarFloating);
    return true;
  });
  // Dragged to another side of the window: the settings follow once it has landed.
  new EventHook(toolbar_, QEvent::MouseButtonRelease, [this] {
    QTimer::singleShot(0, this, [this] {
      if (settings_.ToolbarFloating) return;
      const int side = int(std::find(std::begin(kAreas), std::end(kAreas), toolBarArea(toolbar_)) -
                           std::begin(kAreas));
      if (side < 4 && side != settings_.ToolbarDock) DockToolbar(side);
    });
    return false;
  });
  UpdateToolbarHint();
  ApplyToolbarLayout();
}

// The hint names what the next double-click will do, so it has to be renewed after every change of
// ToolbarFloating.
void TMainForm::UpdateToolbarHint() {
  toolbar_->setToolTip(settings_.ToolbarFloating ? "Doubleclick to Dock..."
                                                 : "Doubleclick To Make Floating...");
}

void TMainForm::DockToolbar(int side) {
  const int s = std::clamp(side, 0, 3);
  StoreToolbarPos();
  // Docks a floating toolbar too, and moves it only when it is elsewhere (a drag may have
  // placed it among the side's rows already).
  if (toolbar_->isFloating() || toolBarArea(toolbar_) != kAreas[s]) addToolBar(kAreas[s], toolbar_);
  toolbar_->setVisible(settings_.ToolbarVisible);
  dockSides_->actions()[s]->setChecked(true);
  if (settings_.ToolbarDock != s || settings_.ToolbarFloating) {
    settings_.ToolbarDock = static_cast<settings::TToolbarDock>(s);
    settings_.ToolbarFloating = false;
    settings_.SettingsModified = true;
  }
  UpdateToolbarHint();
}

void TMainForm::FloatToolbar(bool floating) {
  if (!floating) {
    DockToolbar(settings_.ToolbarDock);
    return;
  }
  if (!toolbar_->isFloating()) {
    // As the toolbar floats when dragged out: a window of its own that stays an item of
    // the main window's layout, so that a drag of its handle docks it again.
    toolbar_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    toolbar_->setOrientation(Qt::Horizontal);
    if (!settings::forms::RestoreWindowPos(*toolbar_, kToolbarPosValue, settings_.Store()))
      toolbar_->move(mapToGlobal(QPoint(width() / 4, height() / 4)));
  }
  toolbar_->setVisible(settings_.ToolbarVisible);
  // Every button shown, however many the layout has now (the screen permitting).
  toolbar_->resize(toolbar_->sizeHint());
  settings::forms::KeepOnScreen(*toolbar_);
  // A window opened from a dialog (the settings) stays below the dialog.
  if (QWidget* modal = QApplication::activeModalWidget()) {
    modal->raise();
    modal->activateWindow();
  }
  if (!settings_.ToolbarFloating) {
    settings_.ToolbarFloating = true;
    settings_.SettingsModified = true;
  }
  UpdateToolbarHint();
}

void TMainForm::StoreToolbarPos() {
  if (toolbar_->isFloating())
    settings::forms::StoreWindowPos(*toolbar_, kToolbarPosValue, 0, settings_.Store());
}

void TMainForm::ShowToolbar(bool shown) {
  toolbar_->setVisible(shown);
  Action("ViewToolbar")->setChecked(shown);
  if (settings_.ToolbarVisible != shown) {
    settings_.ToolbarVisible = shown;
    settings_.SettingsModified = true;
  }
}

// Expects settings_ to hold the new values already and compares them with the previous ones; the
// flag forces the docking and the button layout even when nothing differs.
void TMainForm::ApplyToolbarSettings(const settings::TSettingsValues& previous, bool all) {
  if (settings_.ToolbarFloating)
    FloatToolbar(true);
  else if (all || settings_.ToolbarDock != previous.ToolbarDock || previous.ToolbarFloating)
    DockToolbar(settings_.ToolbarDock);
  // Rebuilding the buttons is limited to changes of layout, size or style.
  if (all || settings_.CustomToolbar != previous.CustomToolbar ||
      settings_.ButtonSizeBar != previous.ButtonSizeBar ||
      settings_.OldButtonsCheck != previous.OldButtonsCheck)
    ApplyToolbarLayout();
  ShowToolbar(settings_.ToolbarVisible);
}

void TMainForm::ApplyToolbarLayout() {
  toolbar_->clear();
  for (int code : settings::TToolbarLayout::FromStored(settings_.CustomToolbar).Shown()) {
    if (code == settings::kLayoutSeparator) {
      toolbar_->addSeparator();
      continue;
    }
    const settings::TToolbarButtonDef* b = settings::ToolbarButtonOfTag(code);
    QAction* a = Action(b->action);
    toolbar_->addAction(a);
    if (QWidget* button = toolbar_->widgetForAction(a)) button->setObjectName(b->button);
  }
  settings::forms::FitToolbar(toolbar_, settings_);
  if (toolbar_->isFloating()) {
    toolbar_->resize(toolbar_->sizeHint());
    settings::forms::KeepOnScreen(*toolbar_);
  }
  UpdateButtonHints();
}
