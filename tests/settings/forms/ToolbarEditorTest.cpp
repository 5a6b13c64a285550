/*
 * Drives the toolbar page of the options dialog through its real widgets and checks the layout
 * this leaves in the settings. Clicks and keys go to the editor, which writes each change to
 * CustomToolbar in the live settings, and the tests decode that field again to compare button
 * numbers. List rows and layout entries run in parallel: shown buttons first, then the "Unused
 * Buttons" divider, then the unused ones. An unused button is added in two steps, first starting
 * the placement and then picking a row, and the last test covers the ways to abandon it.
 */
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "SettingsFormFixture.h"
#include "settings/forms/TOptionsForm.h"
#include "settings/forms/TToolbarEditor.h"

using namespace settings;
using settings::forms::TOptionsForm;
using settings::forms::TToolbarEditor;

namespace {

class ToolbarEditor : public SettingsForms {
 protected:
  void SetUp() override {
    SettingsForms::SetUp();
    form_ = std::make_unique<TOptionsForm>(s());
    form_->SelectPage(3);
    // The form has to be shown, because the tests check isVisible() and click at item positions.
    form_->show();
  }
  void TearDown() override {
    // The form was built on the settings object that the base TearDown destroys, so it goes first.
    form_.reset();
    SettingsForms::TearDown();
  }
  TToolbarEditor& e() { return *form_->ToolbarEditor; }
  void Select(int row) { e().ToolbarBox->setCurrentRow(row); }
  // Decodes the live settings and not the editor's own layout, so a change that stayed inside the
  // widget would fail the test.
  QList<int> Shown() const { return TToolbarLayout::FromStored(settings_->CustomToolbar).Shown(); }

  std::unique_ptr<TOptionsForm> form_;
};

// The design order: 1 2 3 - 5 6 7 8 9 - 11 ...
constexpr int kSep = kLayoutSeparator;

}  // namespace

TEST_F(ToolbarEditor, ListsTheToolbarAndShowsWhatEachButtonCanDo) {
  // With the default layout all buttons and separators are shown; the extra row is the divider,
  // which is therefore last.
  const int count = int(ToolbarButtons().size()) + 1;
  ASSERT_EQ(e().ToolbarBox->count(), count);
  EXPECT_EQ(e().ToolbarBox->item(count - 1)->text(), "Unused Buttons");
  EXPECT_EQ(e().ToolbarBox->item(3)->text(), "(separator)");
  EXPECT_EQ(e().ToolbarBox->item(0)->text(), "ButtonNew");  // no faces given: the name
  EXPECT_EQ(e().Selected(), 0);
  EXPECT_FALSE(e().ToolbarUp->isEnabled());
  EXPECT_TRUE(e().ToolbarDown->isEnabled());
  EXPECT_EQ(e().ToolbarFunction->text(), "&Remove");
  Select(count - 1);
  EXPECT_FALSE(e().ToolbarFunction->isEnabled());
  EXPECT_FALSE(e().ToolbarDown->isEnabled());

  // Separators are thin, buttons at least 28 pixels high; every kind of entry draws.
  EXPECT_EQ(e().ToolbarBox->visualItemRect(e().ToolbarBox->item(3)).height(), 16);
  EXPECT_GE(e().ToolbarBox->visualItemRect(e().ToolbarBox->item(0)).height(), 28);
  EXPECT_FALSE(e().ToolbarBox->grab().isNull());

  e().SetFaces([](const TToolbarButtonDef& b) {
    return settings::forms::TButtonFace{QIcon(), QStringLiteral("Hint of %1").arg(b.tag)};
  });
  EXPECT_EQ(e().ToolbarBox->item(1)->text(), "Hint of 2");
}

TEST_F(ToolbarEditor, UpDownSeparatorAndRemoveChangeTheSettingsLayout) {
  Select(0);
  e().ToolbarDown->click();  // New after Open
  EXPECT_EQ(e().Selected(), 1);
  EXPECT_TRUE(s().SettingsModified);
  EXPECT_EQ(Shown().mid(0, 4), QList<int>({2, 1, 3, kSep}));
  e().ToolbarAddSep->click();  // after New
  EXPECT_EQ(Shown().mid(0, 5), QList<int>({2, 1, kSep, 3, kSep}));
  Select(3);
  e().ToolbarFunction->click();  // Save, the only button between two separators
  // Without button 3 the two separators would touch, as in 2 1 | | 5. One of them is dropped, so 5
  // follows a single separator.
  EXPECT_EQ(Shown().mid(0, 4), QList<int>({2, 1, kSep, 5}));
  // A removed button is not lost: it moves behind the divider.
  EXPECT_EQ(TToolbarLayout::FromStored(s().CustomToolbar).Entries().last(), 3);
  Select(1);
  e().ToolbarUp->click();
  EXPECT_EQ(Shown().mid(0, 3), QList<int>({1, 2, kSep}));
  EXPECT_TRUE(form_->ApplyBtn->isEnabled());

  e().ToolbarReset->click();
  EXPECT_EQ(TToolbarLayout::FromStored(s().CustomToolbar).Entries(),
            TToolbarLayout::FromStored({}).Entries());
}

TEST_F(ToolbarEditor, PlacingAnUnusedButtonWithSpaceOrTheMouse) {
  // Save and Print unused.
  s().CustomToolbar = QByteArray("\x01\x02\xff\x03\x05", 5);
  // The field was set directly, so the editor must read it again before rows are looked up.
  e().Load();
  const int unusedSave = e().Layout().Entries().indexOf(3);
  Select(unusedSave);
  EXPECT_EQ(e().ToolbarFunction->text(), "&Add");
  e().ToolbarFunction->click();
  ASSERT_TRUE(e().Placing());
  // isHidden() asks about the widget's own state, so the result does not depend on whether its
  // parents are visible.
  EXPECT_TRUE(e().ToolbarUp->isHidden());
  EXPECT_FALSE(e().ToolbarAddLabel->isHidden());
  EXPECT_EQ(e().ToolbarAddLabel->text(),
            "Click with mouse or press SPACE button on place to insert the ButtonSave button "
            "(ESC to cancel).");
  // The button goes in front of the selected row: 1 2 with row 1 selected becomes 1 3 2.
  Select(1);
  QTest::keyClick(e().ToolbarBox, Qt::Key_Space);
  EXPECT_FALSE(e().Placing());
  EXPECT_EQ(Shown().mid(0, 3), QList<int>({1, 3, 2}));
  EXPECT_FALSE(e().ToolbarUp->isHidden());

  // With the mouse: a click on the first entry.
  Select(e().Layout().Entries().indexOf(5));
  e().ToolbarFunction->click();
  const QRect first = e().ToolbarBox->visualItemRect(e().ToolbarBox->item(0));
  // visualItemRect() gives viewport coordinates, so the click is sent to the viewport and not to
  // the list itself.
  QTest::mouseClick(e().ToolbarBox->viewport(), Qt::LeftButton, {}, first.center());
  EXPECT_FALSE(e().Placing());
  EXPECT_EQ(Shown().mid(0, 4), QList<int>({5, 1, 3, 2}));
}

TEST_F(ToolbarEditor, EscWhilePlacingReloadsTheStoredSettingsAndKeepsTheDialogOpen) {
  // Passing the bytes through the layout once gives them the form ToStored() writes, so they can
  // be compared byte for byte below.
  const QByteArray stored =
      TToolbarLayout::FromStored(QByteArray("\x01\x02\xff\x03", 4)).ToStored();
  s().CustomToolbar = stored;
  // Esc reloads from the store, so the layout must be there first.
  ASSERT_TRUE(s().SaveSettings());
  e().Load();
  Select(0);
  e().ToolbarFunction->click();  // an unsaved change
  ASSERT_NE(s().CustomToolbar, stored);
  // The entry right after the divider is the first unused button.
  Select(e().Layout().Divider() + 1);
  e().ToolbarFunction->click();
  ASSERT_TRUE(e().Placing());
  QTest::keyClick(e().ToolbarBox, Qt::Key_Escape);
  EXPECT_FALSE(e().Placing());
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(s().CustomToolbar, stored);
  EXPECT_EQ(e().Layout().ToStored(), stored);

  // A close request (OK) while placing only ends the placement; changing the page too.
  Select(e().Layout().Divider() + 1);
  e().ToolbarFunction->click();
  form_->OKBtn->click();
  EXPECT_FALSE(e().Placing());
  EXPECT_TRUE(form_->isVisible());
  // The selection has not moved, so a second click starts the placement again.
  e().ToolbarFunction->click();
  ASSERT_TRUE(e().Placing());
  form_->Pages->setCurrentIndex(0);
  EXPECT_FALSE(e().Placing());
}
