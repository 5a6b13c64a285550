// The main window's toolbar following the settings, and the setup wizard of a fresh start.
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QStyleOptionToolBar>
#include <QStyle>

#include "GuiFixture.h"
#include "settings/Revision.h"
#include "settings/ToolbarLayout.h"
#include "settings/forms/TOptionsForm.h"
#include "settings/forms/TToolbarEditor.h"
#include "settings/forms/TWizardForm.h"

using settings::TToolbarLayout;

namespace guitest {
namespace {

// Compares the toolbar with the settings in both directions: settings are changed and applied,
// then the bar is read back; or the bar is worked through its popup, menu and mouse, then the
// settings are read. The remaining tests cover the setup wizard, which a first start opens by
// itself and the menu opens on request. Modal dialogs block the call that opens them, so the code
// that operates them is scheduled on a timer beforehand and runs inside the dialog's own event
// loop.
class Toolbar : public MainWindowFixture {
 protected:
  QToolBar* bar() const { return form->MainToolbar(); }
  // The toolbar's controls left to right: button names, "-" for separators.
  QStringList Controls() const {
    // Read from the live toolbar's actions rather than from the settings, so the list shows what
    // was really built.
    QStringList names;
    for (QAction* a : bar()->actions())
      names << (a->isSeparator() ? QStringLiteral("-") : bar()->widgetForAction(a)->objectName());
    return names;
  }
  // Looks below the popup itself and then through its submenus. A missing name is recorded as a
  // failure under that name, and null is returned.
  QAction* PopupItem(const char* name) const {
    auto* item = form->findChild<QMenu*>("ToolbarPopup")->findChild<QAction*>(name);
    if (!item)
      for (QMenu* sub : form->findChild<QMenu*>("ToolbarPopup")->findChildren<QMenu*>())
        if (QAction* a = sub->findChild<QAction*>(name)) item = a;
    EXPECT_TRUE(item) << name;
    return item;
  }
  // Runs `body` with the modal dialog of type D once it is up.
  template <typename D>
  bool WithDialog(const std::function<void(D&)>& body, const std::function<void()>& open) {
    // The timer must be set before open(), which does not return until the dialog closes. For the
    // same reason `body` has to close the dialog. The result stays false if the active modal
    // window was not a D, so callers can tell that the body never ran.
    bool ran = false;
    QTimer::singleShot(0, form.get(), [&] {
      if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
        ran = true;
        body(*dialog);
      }
    });
    open();
    return ran;
  }
};

TEST_F(Toolbar, TheStoredLayoutIsAppliedToTheToolbar) {
  // Without a stored layout: the design order, every button shown.
  QStringList design;
  for (const settings::TToolbarButtonDef& b : settings::ToolbarButtons())
    design << (b.Separator() ? "-" : b.button);
  EXPECT_EQ(Controls(), design);

  // Open, New, a separator and Search; all others unused.
  QByteArray stored("\x02\x01\x00\x08\xff", 5);
  // The length 5 above is given explicitly because the data contains a zero byte. The tags of the
  // remaining buttons are appended behind those five bytes, so the stored layout mentions every
  // button while only the first ones are shown.
  for (const settings::TToolbarButtonDef& b : settings::ToolbarButtons())
    if (!b.Separator() && !stored.contains(char(b.tag))) stored.append(char(b.tag));
  settings.CustomToolbar = stored;
  // The two sizes checked here fit 21 + 2 * ButtonSizeBar: 7 gives 35 pixels and 0 gives 21.
  // OldButtonsCheck works in the opposite sense to autoRaise.
  settings.ButtonSizeBar = 7;
  settings.OldButtonsCheck = true;
  settings.ApplySettings();
  EXPECT_EQ(Controls(), QStringList({"ButtonOpen", "ButtonNew", "-", "ButtonSearch"}));
  // The buttons of the previous layout may still wait for their deletion: ask the toolbar.
  auto button = [this](const char* action) {
    return qobject_cast<QToolButton*>(bar()->widgetForAction(form->Action(action)));
  };
  QToolButton* open = button("MenuOpen");
  ASSERT_TRUE(open);
  EXPECT_EQ(open->objectName(), "ButtonOpen");
  EXPECT_EQ(open->size(), QSize(35, 35));
  EXPECT_FALSE(open->autoRaise());

  settings.ButtonSizeBar = 0;
  settings.OldButtonsCheck = false;
  settings.ApplySettings();
  // Applying the settings builds the buttons anew, so the earlier pointer must not be used again.
  open = button("MenuOpen");
  EXPECT_EQ(open->size(), QSize(21, 21));
  EXPECT_TRUE(open->autoRaise());
}

TEST_F(Toolbar, EditsInTheSettingsDialogReachTheToolbarOnOk) {
  const bool ran = WithDialog<settings::forms::TOptionsForm>(
      [](settings::forms::TOptionsForm& dialog) {
        EXPECT_EQ(dialog.Pages->currentWidget()->objectName(), "ToolbarPage");
        settings::forms::TToolbarEditor& e = *dialog.ToolbarEditor;
        EXPECT_EQ(e.ToolbarBox->item(0)->text(), "New Catalog");  // the button's hint
        EXPECT_FALSE(e.ToolbarBox->item(0)->icon().isNull());
        // The row chosen here is New Catalog, which stands before Open. The editor's buttons act
        // on the current row, so the order of these clicks matters.
        e.ToolbarBox->setCurrentRow(0);
        e.ToolbarDown->click();       // Open, New, Save
        e.ToolbarAddSep->click();     // Open, New, -, Save
        // Save is now in row 3, after Open, New and the added separator in rows 0 to 2.
        e.ToolbarBox->setCurrentRow(3);
        e.ToolbarFunction->click();   // Save between two separators: out, with one of them
        dialog.OKBtn->click();
      },
      [this] { form->Action("MenuSettingsToolbar")->trigger(); });
  ASSERT_TRUE(ran);
  // Removing Save would have left two separators side by side. Only one remains, with Print
  // directly after it.
  EXPECT_EQ(Controls().mid(0, 4), QStringList({"ButtonOpen", "ButtonNew", "-", "ButtonPrint"}));
  EXPECT_FALSE(Controls().contains("ButtonSave"));
  EXPECT_FALSE(settings.SettingsModified);  // written at once
}

TEST_F(Toolbar, DockSideFloatingAndHidingFromThePopupGoIntoTheSettings) {
  // The dock values used in these tests map to sides as follows: Toolbar1 top, Toolbar2 bottom,
  // Toolbar3 left, Toolbar4 right.
  settings.ToolbarDock = settings::Toolbar3;
  settings.ApplySettings();
  EXPECT_EQ(form->toolBarArea(bar()), Qt::LeftToolBarArea);
  EXPECT_EQ(bar()->orientation(), Qt::Vertical);
  // Cleared so that the flag checked below can only have been set by the popup's command.
  settings.SettingsModified = false;

  PopupItem("ToolbarDock2")->trigger();
  EXPECT_EQ(form->toolBarArea(bar()), Qt::BottomToolBarArea);
  EXPECT_EQ(settings.ToolbarDock, settings::Toolbar2);
  EXPECT_TRUE(PopupItem("ToolbarDock2")->isChecked());
  EXPECT_TRUE(settings.SettingsModified);

  PopupItem("ToolbarFloat")->trigger();
  EXPECT_TRUE(settings.ToolbarFloating);
  // A floating toolbar is a window of its own, so window() no longer leads to the form.
  EXPECT_NE(bar()->window(), form.get());
  EXPECT_TRUE(bar()->isVisible());
  EXPECT_EQ(bar()->toolTip(), "Doubleclick to Dock...");
  // The item's text is brought up to date when the popup is about to show. Emitting the signal
  // does that without opening a menu that would wait for input.
  emit form->findChild<QMenu*>("ToolbarPopup")->aboutToShow();
  EXPECT_EQ(PopupItem("ToolbarFloat")->text(), "Dock Toolbar");

  PopupItem("ToolbarHide")->trigger();
  EXPECT_FALSE(bar()->window()->isVisible());
  EXPECT_FALSE(settings.ToolbarVisible);
  EXPECT_FALSE(form->Action("ViewToolbar")->isChecked());
  form->Action("ViewToolbar")->trigger();
  EXPECT_TRUE(bar()->isVisible());
  EXPECT_TRUE(settings.ToolbarVisible);

  // Docking again: at the side it had, as the settings say; floating again: where it was.
  QWidget* floating = bar()->window();
  // The floating window is moved by hand first, so the position compared after docking and
  // floating again is one that no default placement would give by chance.
  floating->move(10, 90);
  const QPoint place = floating->pos();
  PopupItem("ToolbarFloat")->trigger();
  EXPECT_FALSE(settings.ToolbarFloating);
  EXPECT_EQ(bar()->window(), form.get());
  EXPECT_EQ(form->toolBarArea(bar()), Qt::BottomToolBarArea);
  EXPECT_EQ(bar()->toolTip(), "Doubleclick To Make Floating...");
  PopupItem("ToolbarFloat")->trigger();
  EXPECT_EQ(bar()->window()->pos(), place);
  // ToolbarFloat switches back and forth; this last trigger docks the bar, so the next step starts
  // from a docked toolbar.
  PopupItem("ToolbarFloat")->trigger();

  // Floating from the settings.
  settings.ToolbarFloating = true;
  settings.ApplySettings();
  EXPECT_NE(bar()->window(), form.get());
  settings.ToolbarFloating = false;
  settings.ToolbarDock = settings::Toolbar4;
  settings.ApplySettings();
  EXPECT_EQ(form->toolBarArea(bar()), Qt::RightToolBarArea);
}

TEST_F(Toolbar, DraggedByItsHandleItFloatsAndDocksAndTheSettingsFollow) {
  // The handle is the toolbar's start; a drag from it to below the window floats it there.
  auto drag = [this](const QPoint& to) {
    // The style reports a handle rectangle only for a movable toolbar and needs the orientation to
    // place it, so both are filled in by hand.
    QStyleOptionToolBar opt;
    opt.initFrom(bar());
    opt.features = QStyleOptionToolBar::Movable;
    opt.state |= QStyle::State_Horizontal;
    const QPoint handle =
        bar()->style()->subElementRect(QStyle::SE_ToolBarHandle, &opt, bar()).center();
    QMouseEvent press(QEvent::MouseButtonPress, handle, bar()->mapToGlobal(handle), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(bar(), &press);
    const QPoint from = bar()->mapToGlobal(handle);
    // The way is covered in ten equal steps, as the main window follows a drag through its move
    // events. The local position is worked out anew at each step because the toolbar itself moves
    // along once it floats.
    for (int step = 1; step <= 10; ++step) {
      const QPoint at = from + (to - from) * step / 10;
      QMouseEvent move(QEvent::MouseMove, bar()->mapFromGlobal(at), at, Qt::NoButton,
                       Qt::LeftButton, {});
      QApplication::sendEvent(bar(), &move);
      QTest::qWait(20);  // the window opens a gap where the toolbar would land
    }
    QTest::mouseRelease(bar(), Qt::LeftButton, {}, bar()->mapFromGlobal(to));
    QApplication::processEvents();
  };
  // The target lies 80 pixels below the window's frame, clear of the dock areas.
  drag(form->frameGeometry().bottomLeft() + QPoint(40, 80));
  EXPECT_TRUE(bar()->isFloating());
  EXPECT_TRUE(settings.ToolbarFloating);
  // Dragged back onto the window's top: docked there.
  drag(form->mapToGlobal(QPoint(form->width() / 2, form->menuBar()->height() + 4)));
  EXPECT_TRUE(WaitFor([this] { return !bar()->isFloating(); }, 1000));  // it glides in
  EXPECT_EQ(form->toolBarArea(bar()), Qt::TopToolBarArea);
  EXPECT_FALSE(settings.ToolbarFloating);
  EXPECT_EQ(settings.ToolbarDock, settings::Toolbar1);
}

TEST_F(Toolbar, FloatingItShowsEveryButtonAndStaysBelowAnOpenDialog) {
  // Shown with show() rather than exec(), so the test keeps control while the dialog is modal and
  // active.
  QDialog dialog(form.get());
  dialog.setModal(true);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  settings.ToolbarFloating = true;
  settings.ApplySettings();  // as the settings dialog's Apply does
  ASSERT_TRUE(bar()->isFloating());
  EXPECT_GE(bar()->width(), bar()->sizeHint().width());
  // This is Qt's internal name for the button that opens hidden items. It may not exist at all,
  // which is as good as being invisible.
  auto* more = bar()->findChild<QToolButton*>("qt_toolbar_ext_button");
  EXPECT_TRUE(!more || !more->isVisible());  // no overflow chevron
  EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &dialog; }));
  dialog.reject();
}

TEST_F(Toolbar, AFreshStartRunsTheWizardOnceAndNeverAgain) {
  // The fixture's own window has to go first, because the test creates the main window itself,
  // once per simulated start.
  CloseWithoutQuestions();
  int wizards = 0;
  QString intro;
  // The wizard opens by itself at a moment the test does not control, so a repeating timer looks
  // for it every 20 ms. The handler counts it, checks it and closes it; without the click the
  // modal loop would go on.
  QTimer watch;
  watch.setInterval(20);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* wizard = qobject_cast<settings::forms::TWizardForm*>(QApplication::activeModalWidget());
    if (!wizard || !wizard->isVisible()) return;
    ++wizards;
    intro = wizard->IntroLabel->text();
    // Over the main window, centred on it.
    const QPoint offset = wizard->frameGeometry().center() - form->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
    ui.answer(ui::mbYes);
    wizard->CancelButton->click();
  });
  watch.start();
  // Start 0 must find no revision marker and bring up the wizard. Start 1 must find the marker
  // left by the first run, and then gets 60 ms, three ticks of the timer, in which no wizard may
  // appear.
  for (int start = 0; start < 2; ++start) {
    // Asked before the window is created, since the answer is passed to its constructor and the
    // run itself leaves the marker behind.
    const bool existed =
        settings::CheckRevisionMarker(store) != settings::TRevisionCheck::rcAbsent;
    EXPECT_EQ(existed, start > 0);
    settings.LoadSettings();
    form = std::make_unique<TMainForm>(session, existed);
    form->show();
    form->RunIdle();
    // The wizard waits for the window's placement: on a loaded machine that takes a while.
    if (start == 0)
      EXPECT_TRUE(WaitFor([&] { return wizards > 0; }));
    else
      QTest::qWait(60);
    CloseWithoutQuestions();
  }
  EXPECT_EQ(wizards, 1);
  EXPECT_TRUE(intro.startsWith("This seems to be the first time"));
  OpenForm();  // for the fixture's tear-down
}

TEST_F(Toolbar, TheWizardFromTheMenuAndItsNormalConfigurationButton) {
  EXPECT_TRUE(form->Action("MenuSetupWizard")->isEnabled());
  EXPECT_EQ(form->Action("MenuSetupWizard")->text(), "Quick-Setup &Wizard...");
  bool settingsOpened = false;
  // WithDialog fires once and is used up by the wizard, so the second dialog needs a watch of its
  // own. Cancelling that dialog lets the menu command return.
  QTimer watch;  // the settings dialog that follows the wizard
  watch.setInterval(10);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<settings::forms::TOptionsForm*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    // The wizard's button must lead to the interface page, not merely to some page of the settings
    // dialog.
    settingsOpened = dialog->Pages->currentWidget()->objectName() == "InterfacePage";
    dialog->CancelBtn->click();
  });
  watch.start();
  const bool ran = WithDialog<settings::forms::TWizardForm>(
      [&](settings::forms::TWizardForm& wizard) {
        EXPECT_TRUE(wizard.IntroLabel->text().startsWith("This Wizard can help you"));
        wizard.NormalConfigBtn->click();
      },
      [this] { form->Action("MenuSetupWizard")->trigger(); });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(settingsOpened);
  EXPECT_TRUE(ui.messages().empty());
}

}  // namespace
}  // namespace guitest
