#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QScreen>
#include <QTimer>

#include "SettingsFormFixture.h"
#include "settings/WindowPos.h"
#include "settings/forms/TOptionsForm.h"
#include "settings/forms/WindowPlacement.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"

using namespace settings;
using settings::forms::TOptionsForm;

namespace {

// Gives each test a dialog that is already shown, built on the settings of the base fixture.
class OptionsForm : public SettingsForms {
 protected:
  void SetUp() override {
    // The base comes first, since the dialog is built on *settings_.
    SettingsForms::SetUp();
    form_ = std::make_unique<TOptionsForm>(*settings_);
    form_->show();  // saves the fresh settings and clears the mark
  }
  void TearDown() override {
    // The dialog goes before the base is torn down, because it was constructed with a reference to
    // *settings_.
    form_.reset();
    SettingsForms::TearDown();
  }
  // Finds a control by type and object name. A missing one is reported with its name, but the test
  // runs on and null is returned.
  template <typename W>
  W* child(const char* name) {
    W* w = form_->findChild<W*>(name);
    EXPECT_TRUE(w) << name;
    return w;
  }
  TOptionsForm& f() { return *form_; }

  std::unique_ptr<TOptionsForm> form_;
};

}  // namespace

TEST_F(OptionsForm, PagesOpenByTheirMenuTags) {
  EXPECT_EQ(f().windowTitle(), "Program Settings");
  const char* pages[][2] = {{"InterfacePage", "User interface"},
                            {"GeneralPage", "General"},
                            {"ToolbarPage", "Toolbar"},
                            {"FontsPage", "Customize Fonts"},
                            {"DiskImagePage", "Disk Image Settings"},
                            {"ExtractingPage", "Archive Files"},
                            {"DescPage", "Descriptions"},
                            {"AutoloadPage", "Auto Load"}};
  ASSERT_EQ(f().Pages->count(), 8);
  // Menu tags count from 1 and tabs from 0, so tag 3 opens the tab at index 2, "ToolbarPage".
  for (int tag = 1; tag <= 8; ++tag) {
    f().SelectPage(tag);
    EXPECT_EQ(f().Pages->currentWidget()->objectName(), pages[tag - 1][0]);
    EXPECT_EQ(f().Pages->tabText(tag - 1), pages[tag - 1][1]);
  }
  EXPECT_TRUE(f().OKBtn->isDefault());
  EXPECT_FALSE(f().ApplyBtn->isEnabled());
  // Even at its smallest every tab is in sight, whole.
  f().resize(f().minimumSizeHint());
  // Lets the pending layout work of the resize happen before the tab rectangles are read.
  QApplication::processEvents();
  auto* tabs = f().Pages->findChild<QTabBar*>();
  ASSERT_TRUE(tabs);
  for (int i = 0; i < tabs->count(); ++i)
    EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i))) << tabs->tabText(i).toStdString();
}

TEST_F(OptionsForm, ControlsAreEnabledOnlyWhenTheirSettingCounts) {
  // One controlling choice and the widgets that must be enabled exactly while it is on.
  struct Rule {
    const char* what;
    std::function<void(bool)> set;
    std::vector<QWidget*> dependents;
  };
  auto checkBox = [](QAbstractButton* b) { return [b](bool on) { b->setChecked(on); }; };
  // A radio button in a group is not switched off by unchecking it, so "off" means checking the
  // other one. The font rule does the same.
  auto viewer = [this](bool external) {
    (external ? f().ExternalViewerCheck : child<QRadioButton>("InternalViewerCheck"))
        ->setChecked(true);
  };
  std::vector<QWidget*> archiveControls(f().ArcBoxes.begin(), f().ArcBoxes.end());
  archiveControls.push_back(f().ArchiveDescOnly);
  archiveControls.push_back(f().ArchiveQuickScan);
  const Rule rules[] = {
      {"tips", checkBox(f().DescAsTipsCheck), {f().DescWaitBar, f().AutohideCheck}},
      {"viewer", viewer, {f().ViewerEdit, f().ViewerBrowse, f().ShortFilenamesCheck}},
      {"truncate", checkBox(f().DescTruncCheck), {f().DescTruncEdit}},
      {"serial", checkBox(f().SetSerialCheck), {f().SerialAskCheck}},
      {"archives", checkBox(f().InsideZipCheck), archiveControls},
      {"subfolders", checkBox(f().DescAlwaysCheck), {f().DescMaxLevels}},
      {"font",
       [this](bool on) { (on ? f().UseCustomFont : f().UseSystemFont)->setChecked(true); },
       {f().FontButton}},
      {"autoload",
       checkBox(f().AutoloadCheck),
       {f().AutoloadLabel, f().AutoloadList, f().BtnAdd, f().BtnRemove}},
  };
  for (const Rule& r : rules) {
    // Starting with off covers choices that are on by default, and the last off shows that the
    // dependents are disabled again after having been enabled.
    for (bool on : {false, true, false}) {
      r.set(on);
      for (QWidget* w : r.dependents)
        EXPECT_EQ(w->isEnabled(), on) << r.what << " " << w->objectName().toStdString();
    }
  }
  // The hide delay needs both the tips and autohide.
  for (bool tips : {false, true})
    for (bool autohide : {false, true}) {
      f().DescAsTipsCheck->setChecked(tips);
      f().AutohideCheck->setChecked(autohide);
      EXPECT_EQ(f().DescHideBar->isEnabled(), tips && autohide);
    }
  // The changes made above have marked the settings as modified, which is what enables Apply.
  EXPECT_TRUE(f().ApplyBtn->isEnabled());
}

TEST_F(OptionsForm, ListButtonsFollowTheirLists) {
  // With an empty list and no mask typed, none of the buttons has anything to act on.
  for (QPushButton* b :
       {f().DescDeleteButton, f().DescUpButton, f().DescDownButton, f().DescAddButton})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  f().DescEdit->setText("*.nfo");
  EXPECT_TRUE(f().DescAddButton->isEnabled());
  // While the mask is typed, Enter adds it.
  QFocusEvent focusIn(QEvent::FocusIn), focusOut(QEvent::FocusOut);
  // The focus events are sent straight to the edit, so the result does not depend on the window
  // system giving this window the focus.
  QApplication::sendEvent(f().DescEdit, &focusIn);
  EXPECT_TRUE(f().DescAddButton->isDefault());
  EXPECT_FALSE(f().OKBtn->isDefault());
  QApplication::sendEvent(f().DescEdit, &focusOut);
  EXPECT_TRUE(f().OKBtn->isDefault());
  f().DescAddButton->click();
  // Up and Down are enabled too, although a single mask has nowhere to move.
  for (QPushButton* b : {f().DescDeleteButton, f().DescUpButton, f().DescDownButton})
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

  f().AutoloadCheck->setChecked(true);
  EXPECT_FALSE(f().BtnUp->isEnabled());
  // Fills the list directly in the settings to one below the limit, so that a single click on Add
  // reaches it. The click also brings the rows added here into the list widget.
  for (int i = 0; i < kMaxAutoload - 1; ++i) s().AutoloadList << QString("/c%1.ctf").arg(i);
  ui.answerFiles({"/last.ctf"});
  f().BtnAdd->click();
  EXPECT_EQ(f().AutoloadList->count(), kMaxAutoload);
  EXPECT_FALSE(f().BtnAdd->isEnabled());  // the 100th cannot be added
  EXPECT_TRUE(f().BtnUp->isEnabled());
  EXPECT_TRUE(f().BtnRemove->isEnabled());
}

TEST_F(OptionsForm, DescriptionMasksAreEditedInPlace) {
  // The three inputs become "*.TXT", "ABC" and nothing at all. A mask with nothing left after
  // cleaning is not added, but the edit is cleared all the same.
  for (const char* typed : {"**?.txt", "a,b/c", ","}) {
    f().DescEdit->setText(typed);
    f().DescAddButton->click();
    EXPECT_TRUE(f().DescEdit->text().isEmpty());
  }
  EXPECT_EQ(s().DescList, (QStringList{"*.TXT", "ABC"}));
  f().DescList->item(1)->setSelected(true);
  f().DescUpButton->click();
  EXPECT_EQ(s().DescList, (QStringList{"ABC", "*.TXT"}));
  // The selection moves along with the mask, so the Delete that follows removes "ABC" and not the
  // mask now in its old place.
  EXPECT_TRUE(f().DescList->item(0)->isSelected());
  f().DescDeleteButton->click();
  EXPECT_EQ(s().DescList, QStringList{"*.TXT"});
  EXPECT_TRUE(s().SettingsModified);
}

TEST_F(OptionsForm, AutoloadCatalogsAreChosenAndOrdered) {
  f().AutoloadCheck->setChecked(true);
  // Queued before the click, because the file question is asked and answered while the click is
  // being handled.
  ui.answerFiles({"/cats/a.ctf"});
  f().BtnAdd->click();
  ASSERT_EQ(ui.calls().size(), 1u);
  EXPECT_EQ(ui.calls()[0].caption, "Open Catalog");
  ui.answerFiles({"/cats/b.ctf"});
  f().BtnAdd->click();
  // The path is cleaned before it is compared: "/cats/./a.ctf" is the "/cats/a.ctf" already in the
  // list, so it is refused with a message.
  ui.answerFiles({"/cats/./a.ctf"});
  f().BtnAdd->click();
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].text, "Selected catalog is already listed for autoloading.");
  f().AutoloadList->item(1)->setSelected(true);
  f().BtnUp->click();
  EXPECT_EQ(s().AutoloadList, (QStringList{"/cats/b.ctf", "/cats/a.ctf"}));
  // Switching autoload off also drops the selection in the list.
  f().AutoloadCheck->setChecked(false);
  EXPECT_TRUE(f().AutoloadList->selectedItems().isEmpty());
}

TEST_F(OptionsForm, DescriptionSourcesMoveAndCheck) {
  f().ImportDescList->setCurrentRow(0);
  f().HiPriorityBtn->click();  // already first: nothing happens
  EXPECT_FALSE(s().SettingsModified);
  f().LoPriorityBtn->click();
  EXPECT_EQ(s().DescSourceAt(0), dsDescriptIon);
  EXPECT_EQ(s().DescSourceAt(1), dsFileIdDiz);
  // The current row follows the moved source, so further clicks would go on moving the same one.
  EXPECT_EQ(f().ImportDescList->currentRow(), 1);
  // Row 1 now holds the source that began in row 0. The check must belong to the source and not to
  // the row, or the wrong one would be reported as checked.
  f().ImportDescList->item(1)->setCheckState(Qt::Checked);
  EXPECT_TRUE(s().DescSourceChecked(dsFileIdDiz));
  EXPECT_FALSE(s().DescSourceChecked(dsDescriptIon));
}

TEST_F(OptionsForm, ControlsChangeTheLiveSettingsAndCancelTakesThemBack) {
  child<QCheckBox>("CreateBakCheck")->setChecked(false);
  child<QSpinBox>("AutoSaveEdit")->setValue(240);
  child<QRadioButton>("Toolbar3")->setChecked(true);
  child<QComboBox>("FileDoubleClickCombo")->setCurrentIndex(4);
  child<QCheckBox>("ArcRAR")->setChecked(false);
  child<QWidget>("DiskImagePage")->findChild<QCheckBox*>("InsertedMediaCheck")->setChecked(false);
  // No Apply has been clicked yet: the settings follow the controls directly.
  EXPECT_FALSE(s().CreateBakCheck);
  EXPECT_EQ(s().AutoSaveEdit, 240);
  EXPECT_EQ(s().ToolbarDock, Toolbar3);
  EXPECT_EQ(s().FileDoubleClickCombo, 4);
  EXPECT_FALSE(s().ArcBoxes[8 - 1]);
  EXPECT_FALSE(s().InsertedMediaCheck);
  EXPECT_TRUE(s().SettingsModified);
  EXPECT_TRUE(f().ApplyBtn->isEnabled());

  // Cancel has to restore both sides, the settings and the controls that show them.
  f().CancelBtn->click();
  EXPECT_TRUE(s().CreateBakCheck);
  EXPECT_EQ(s().AutoSaveEdit, 15);
  EXPECT_TRUE(s().InsertedMediaCheck);
  EXPECT_TRUE(child<QCheckBox>("CreateBakCheck")->isChecked());
  // Index -1 means that no entry is chosen, which is how the combo stood before the test set it to
  // 4.
  EXPECT_EQ(child<QComboBox>("FileDoubleClickCombo")->currentIndex(), -1);
}

TEST_F(OptionsForm, ApplyAppliesAndSaves) {
  int applied = 0;
  QObject::connect(&s(), &TSettings::Applied, [&] { ++applied; });
  child<QCheckBox>("TipsCheck")->setChecked(false);
  // This folder is never made, so applying raises one message and puts the default in its place.
  // The edit has to show that default afterwards, not the rejected text.
  f().ExtractDir->setText(homePath() + "/gone");
  f().ApplyBtn->click();
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(f().ExtractDir->text(), DefaultExtractDir());
  EXPECT_FALSE(s().SettingsModified);
  EXPECT_FALSE(f().ApplyBtn->isEnabled());
  // A second settings object loads from the store, which proves the change is on disk and not just
  // in memory.
  TSettings stored(store);
  stored.LoadSettings();
  EXPECT_FALSE(stored.TipsCheck);
}

TEST_F(OptionsForm, ShowingSavesPendingChangesAndResetsTheDialog) {
  // SetUp has already shown the dialog, so it must be hidden for the next show to do its work
  // again.
  f().hide();
  s().SerialAskCheck = false;  // changed from outside, as the serial question does
  // Marked by hand, because the field was written without going through a control.
  s().SettingsModified = true;
  f().DescEdit->setText("pending");
  f().FontSettingsCombo->setCurrentIndex(3);
  f().show();
  EXPECT_FALSE(s().SettingsModified);
  EXPECT_FALSE(f().ApplyBtn->isEnabled());
  // Text that was typed but not added is dropped, and the font choice returns to its first slot.
  EXPECT_TRUE(f().DescEdit->text().isEmpty());
  EXPECT_EQ(f().FontSettingsCombo->currentIndex(), 0);
  EXPECT_FALSE(child<QCheckBox>("SerialAskCheck")->isChecked());
  TSettings stored(store);
  stored.LoadSettings();
  EXPECT_FALSE(stored.SerialAskCheck);
}

TEST_F(OptionsForm, TheFontsPageDescribesTheChosenSlot) {
  // Slot 2 is custom by default, Courier New at height -15.
  f().FontSettingsCombo->setCurrentIndex(2);
  EXPECT_TRUE(f().UseCustomFont->isChecked());
  // The description depends on the screen resolution, so the expected text is made with the
  // dialog's own value.
  EXPECT_EQ(f().FontLabel->text(), FontDescription({"Courier New", -15, 0}, f().logicalDpiY()));
  EXPECT_EQ(f().FontHelpLabel->text(),
            "Select font, used to display and edit description in the item's properties and in "
            "Description Assistant.");
  EXPECT_EQ(f().FontSample->text(), "AaBbCc 12345");
  f().UseSystemFont->setChecked(true);
  EXPECT_FALSE(s().FontSlots[2].custom);
  EXPECT_FALSE(f().FontButton->isEnabled());
  // Slot 5 still has its custom font: switching slot 2 to the system font must not carry over to
  // the others.
  f().FontSettingsCombo->setCurrentIndex(5);
  EXPECT_TRUE(f().UseCustomFont->isChecked());
}

TEST_F(OptionsForm, OkAppliesAndTheWizardButtonAsksForTheWizard) {
  int applied = 0;
  QObject::connect(&s(), &TSettings::Applied, [&] { ++applied; });
  f().hide();
  // OpenSettingsAtPage does not return until the dialog is closed. The clicks are therefore queued
  // first and run from inside its event loop; placed after the call they would never be reached.
  QTimer::singleShot(0, [this] {
    child<QCheckBox>("ViewStatusCheck")->setChecked(false);
    f().OKBtn->click();
  });
  // The result tells whether the wizard was asked for: false after OK, true after the wizard
  // button below.
  EXPECT_FALSE(f().OpenSettingsAtPage(2));
  EXPECT_EQ(f().Pages->currentIndex(), 1);
  EXPECT_EQ(applied, 1);
  EXPECT_FALSE(s().ViewStatusCheck);
  // On disk at once, not only at exit.
  EXPECT_FALSE(s().SettingsModified);
  TSettings stored(store);
  stored.LoadSettings();
  EXPECT_FALSE(stored.ViewStatusCheck);

  // Without a wizard to run its button stays disabled.
  EXPECT_FALSE(f().RunWizardButton->isEnabled());
  f().SetWizardAvailable(true);
  QTimer::singleShot(0, [this] { f().RunWizardButton->click(); });
  EXPECT_TRUE(f().OpenSettingsAtPage(8));
  EXPECT_FALSE(s().SettingsModified);
}

TEST_F(OptionsForm, AToolWindowGetsItsPlaceBack) {
  QWidget window;
  // Never shown, it has no place of its own to keep.
  window.setGeometry(50, 60, 300, 200);
  ASSERT_TRUE(settings::forms::StoreWindowPos(window, "SearchWndPos", 42, store));
  EXPECT_FALSE(settings::ReadWindowPos(store, "SearchWndPos"));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.setGeometry(50, 60, 300, 200);
  ASSERT_TRUE(settings::forms::StoreWindowPos(window, "SearchWndPos", 42, store));
  // The frame's corner is kept, so the window comes back where it was, frame and all, not
  // lower by the frame's top at each start.
  const std::optional<settings::TWindowPos> kept = settings::ReadWindowPos(store, "SearchWndPos");
  ASSERT_TRUE(kept);
  EXPECT_EQ(QPoint(kept->left, kept->top), window.frameGeometry().topLeft());
  QWidget other;
  EXPECT_EQ(settings::forms::RestoreWindowPos(other, "SearchWndPos", store), 42);
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  EXPECT_EQ(other.geometry(), QRect(50, 60, 300, 200));
  // Off every screen: the bounds stay, the number still comes back.
  ASSERT_TRUE(WriteWindowPos(store, "CompareWndPos", {-5000, 60, 300, 200, 7}));
  EXPECT_EQ(settings::forms::RestoreWindowPos(other, "CompareWndPos", store), 7);
  EXPECT_EQ(other.geometry(), QRect(50, 60, 300, 200));
  EXPECT_FALSE(settings::forms::RestoreWindowPos(other, "UserListWndPos", store));
}

TEST_F(OptionsForm, AToolWindowIsKeptOnItsScreen) {
  QWidget window;
  // Shown first, because the frame around a window is known just once it is on screen, and the
  // checks below measure the frame.
  window.show();
  const QRect avail = window.screen()->availableGeometry();
  const QRect cases[] = {
      {avail.left() + 10, avail.bottom() - 100, 300, 400},  // partly below the bottom
      {avail.right() - 50, avail.top() + 10, 300, 200},     // partly right of the screen
      {avail.left() - 80, avail.top() - 40, 300, 200},      // above and left
      {avail.left(), avail.top(), avail.width() + 200, avail.height() + 300},  // too large
  };
  for (const QRect& placed : cases) {
    window.setGeometry(placed);
    // Works on the bounds set just before, so each case starts from its own misplaced position.
    settings::forms::KeepOnScreen(window);
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(avail.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width()
                                       << "x" << frame.height();
    // A window that fits is moved without being resized. The one that is too large is shrunk until
    // its frame, not just its contents, fills the available area.
    if (placed.width() < avail.width()) {
      EXPECT_EQ(window.size(), placed.size());
    } else {
      EXPECT_EQ(frame.size(), avail.size());
    }
  }
  // A window already inside stays where it is.
  const QRect inside(avail.left() + 20, avail.top() + 30, 200, 150);
  window.setGeometry(inside);
  settings::forms::KeepOnScreen(window);
  EXPECT_EQ(window.geometry(), inside);
}
