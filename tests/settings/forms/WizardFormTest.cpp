/*
 * Runs the setup wizard against live settings, a real options dialog and scripted message boxes.
 * The wizard shows the settings when it opens, and its own choices reach them on Finish, while the
 * options dialog opened from its pages changes them at once. The tests therefore compare three
 * states: the widgets, the live settings and what a second settings object loads from the store.
 * Cancel must bring back the values from before the wizard opened, including those the options
 * dialog has already changed. Answers for questions and folder choosers have to be queued before
 * the click that needs them.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

#include "SettingsFormFixture.h"
#include "settings/forms/TOptionsForm.h"
#include "settings/forms/TWizardForm.h"

using namespace settings;
using settings::forms::TOptionsForm;
using settings::forms::TWizardForm;

namespace {

class Wizard : public SettingsForms {
 protected:
  void SetUp() override {
    SettingsForms::SetUp();
    options_ = std::make_unique<TOptionsForm>(s());
  }
  void TearDown() override {
    // An answer still queued means that an expected question or chooser never came up, which would
    // otherwise go unnoticed.
    EXPECT_FALSE(ui.answersLeft());
    // The wizard was given both the options dialog and the settings, so it is destroyed before
    // either of them.
    wizard_.reset();
    options_.reset();
    SettingsForms::TearDown();
  }
  // Can be called again within a test. The earlier wizard is then deleted and not closed, so the
  // question asked on closing does not come up.
  TWizardForm& Open(bool firstStart) {
    wizard_ = std::make_unique<TWizardForm>(s(), *options_, firstStart);
    wizard_->show();
    return *wizard_;
  }
  // Walks with the real buttons, so whatever leaving a page does happens here too. The index is
  // zero-based and must be between 0 and 10: on page 10 the Next button has become Finish.
  void GoTo(int index) {
    while (wizard_->PageIndex() < index) wizard_->NextButton->click();
    while (wizard_->PageIndex() > index) wizard_->BackButton->click();
  }
  template <typename W>
  W* child(const char* name) {
    // Finds widgets by object name. The name is added to the failure text because a null result
    // alone would not tell which widget was meant.
    W* w = wizard_->findChild<W*>(name);
    EXPECT_TRUE(w) << name;
    return w;
  }

  std::unique_ptr<TOptionsForm> options_;
  std::unique_ptr<TWizardForm> wizard_;
};

}  // namespace

TEST_F(Wizard, IntroductionsAndThePageCounter) {
  Open(true);
  EXPECT_TRUE(wizard_->IntroLabel->text().startsWith("This seems to be the first time"));
  Open(false);
  EXPECT_TRUE(wizard_->IntroLabel->text().startsWith("This Wizard can help you"));
  EXPECT_EQ(wizard_->WizardPages->currentWidget()->objectName(), "Intro");
  EXPECT_EQ(wizard_->PageCountLabel->text(), "Page 1 of 11");
  EXPECT_FALSE(wizard_->BackButton->isEnabled());
  EXPECT_EQ(wizard_->NextButton->text(), "&Next >");
  EXPECT_TRUE(wizard_->NextButton->isDefault());
  // Index 10 is the eleventh page. Arriving there only changes the button to Finish; the wizard
  // ends with one more click.
  GoTo(10);
  EXPECT_EQ(wizard_->PageCountLabel->text(), "Page 11 of 11");
  EXPECT_EQ(wizard_->NextButton->text(), "Finish");
  EXPECT_TRUE(wizard_->isVisible());
  wizard_->BackButton->click();
  EXPECT_EQ(wizard_->PageCountLabel->text(), "Page 10 of 11");
  EXPECT_EQ(wizard_->NextButton->text(), "&Next >");
}

TEST_F(Wizard, FinishWritesTheWizardsChoicesAndSavesThem) {
  ASSERT_EQ(s().FileDoubleClickCombo, -1);  // a fresh program: no double-click action
  Open(true);
  // The stored -1 has no button of its own, so the wizard shows it as "Do nothing".
  EXPECT_TRUE(child<QRadioButton>("ActionNothing")->isChecked());
  EXPECT_TRUE(wizard_->BrowseCompressedYes->isChecked());
  EXPECT_TRUE(wizard_->NewStyleButtons->isChecked());
  EXPECT_TRUE(wizard_->AskRemove->isChecked());
  wizard_->WizardBakCheck->setChecked(false);
  wizard_->BrowseCompressedNo->setChecked(true);
  wizard_->SkipHiddenFiles->setChecked(false);
  wizard_->OldStyleButtons->setChecked(true);
  wizard_->AlwaysLeave->setChecked(true);
  const QString catalogs = homePath() + "/catalogs/";
  QDir().mkpath(catalogs);
  wizard_->WizardCatDir->setText(catalogs);
  GoTo(10);
  wizard_->NextButton->click();
  EXPECT_EQ(wizard_->result(), QDialog::Accepted);
  EXPECT_FALSE(wizard_->isVisible());
  EXPECT_TRUE(ui.messages().empty());

  // Loaded by a separate settings object, so these values really went through the store.
  const TSettingsValues stored = Stored();
  EXPECT_EQ(stored.FileDoubleClickCombo, 0);  // "Do nothing" kept: index 0
  EXPECT_FALSE(stored.CreateBakCheck);
  EXPECT_FALSE(stored.InsideZipCheck);
  EXPECT_FALSE(stored.IgnoreFilesCheck);
  // Its checkbox was left alone, so the default must survive next to the changed neighbour.
  EXPECT_TRUE(stored.IgnoreFoldersCheck);
  EXPECT_TRUE(stored.OldButtonsCheck);
  EXPECT_EQ(stored.TempRemoval, AlwaysLeaveTemp);
  EXPECT_EQ(stored.CatalogPathEdit, catalogs);
  EXPECT_EQ(s().TempCleanupMode(), -1);  // applied too
  EXPECT_FALSE(s().SettingsModified);

  // The next run shows what is stored.
  s().FileDoubleClickCombo = 4;
  Open(false);
  // Index 4 of the double-click list corresponds to the View button.
  EXPECT_TRUE(child<QRadioButton>("ActionView")->isChecked());
  EXPECT_TRUE(wizard_->AlwaysLeave->isChecked());
}

TEST_F(Wizard, CancelAsksAndThenDiscardsEverything) {
  s().SaveSettings();
  // Copies only the values part of the settings, for comparison after the cancel.
  const TSettingsValues before = s();
  Open(false);
  wizard_->ShowDescTooltips->setChecked(false);

  // Next on the Description Assistant page moves on without opening the settings.
  GoTo(8);
  wizard_->NextButton->click();
  EXPECT_EQ(wizard_->PageIndex(), 9);
  EXPECT_FALSE(options_->isVisible());

  // The page's button opens the settings dialog with that page alone.
  GoTo(8);
  bool onlyDescriptions = false;
  // The button click below does not return until the settings dialog is closed. The timer is set
  // beforehand so that its code runs inside the dialog's event loop, where it inspects the dialog
  // and closes it with OK.
  QTimer::singleShot(0, [&] {
    QTabWidget* pages = options_->Pages;
    onlyDescriptions = pages->currentWidget()->objectName() == "DescPage" &&
                       options_->RunWizardButton->isHidden();
    // Stays true only if tab 6 is visible and all other tabs are hidden.
    for (int i = 0; i < pages->count(); ++i)
      onlyDescriptions = onlyDescriptions && pages->isTabVisible(i) == (i == 6);
    options_->DescEdit->setText("*.nfo");
    options_->DescAddButton->click();
    options_->OKBtn->click();
  });
  wizard_->DescAssistButton->click();
  EXPECT_TRUE(onlyDescriptions);
  EXPECT_EQ(wizard_->PageIndex(), 9);  // closing it moves the wizard on
  // Showing a single page must be undone afterwards, since the same dialog object is used again.
  for (int i = 0; i < options_->Pages->count(); ++i) EXPECT_TRUE(options_->Pages->isTabVisible(i));
  EXPECT_FALSE(options_->RunWizardButton->isHidden());
  // The mask was typed as *.nfo and is kept in upper case.
  EXPECT_TRUE(s().DescList.contains("*.NFO"));
  EXPECT_FALSE(Stored().DescList.contains("*.NFO"));  // kept, not saved

  ui.answer(ui::mbNo);
  wizard_->CancelButton->click();
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].caption, "Exit Setup Wizard");
  EXPECT_EQ(ui.messages()[0].text, "Would you like to close Setup Wizard and discard all changes?");
  EXPECT_EQ(ui.messages()[0].icon, ui::MsgIcon::Question);
  EXPECT_TRUE(wizard_->isVisible());  // No: the wizard stays on its page
  EXPECT_EQ(wizard_->PageIndex(), 9);

  ui.answer(ui::mbYes);
  wizard_->close();  // the close box asks the same
  EXPECT_FALSE(wizard_->isVisible());
  EXPECT_EQ(ui.messages().size(), 2u);
  EXPECT_FALSE(s().DescList.contains("*.NFO"));
  // The cast selects the comparison of the plain values, leaving out the state of the settings
  // object such as SettingsModified.
  EXPECT_TRUE(static_cast<const TSettingsValues&>(s()) == before);
  EXPECT_TRUE(Stored() == before);
}

TEST_F(Wizard, OnAFreshInstallationCancelAlsoDiscardsWhatTheSettingsPagesChanged) {
  const TSettingsValues before = s();  // nothing stored yet
  Open(true);
  GoTo(9);
  // Queued before the click for the same reason as in the previous test: the dialog blocks until
  // OK is pressed.
  QTimer::singleShot(0, [this] {
    options_->AutoloadCheck->setChecked(true);
    options_->OKBtn->click();
  });
  wizard_->AutoloadSetupButton->click();
  EXPECT_EQ(wizard_->PageIndex(), 10);
  EXPECT_TRUE(s().AutoloadCheck);
  ui.answer(ui::mbYes);
  wizard_->CancelButton->click();
  EXPECT_FALSE(s().AutoloadCheck);
  EXPECT_TRUE(static_cast<const TSettingsValues&>(s()) == before);
  EXPECT_TRUE(s().SettingsModified);  // still to be written in full
}

TEST_F(Wizard, NormalConfigurationAsksNothingAndKeepsTheStoredSettings) {
  s().SaveSettings();
  const TSettingsValues before = s();
  Open(false);
  EXPECT_FALSE(wizard_->NormalConfigRequested());
  wizard_->SkipRecycleBin->setChecked(false);
  wizard_->NormalConfigBtn->click();
  EXPECT_FALSE(wizard_->isVisible());
  EXPECT_TRUE(wizard_->NormalConfigRequested());
  // A result of its own lets the caller tell this exit from both Finish and Cancel.
  EXPECT_NE(wizard_->result(), QDialog::Accepted);
  EXPECT_NE(wizard_->result(), QDialog::Rejected);
  // No answer is queued, so a question here would also fail the test by itself.
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_TRUE(static_cast<const TSettingsValues&>(s()) == before);
}

TEST_F(Wizard, BrowseButtonsChooseTheFolders) {
  Open(false);
  const QString chosen = homePath() + "/elsewhere";
  QDir().mkpath(chosen);
  ui.answerPath(chosen);
  wizard_->DefaultCatDirBtn->click();
  // The chosen folder comes without a final slash and the wizard adds it.
  EXPECT_EQ(wizard_->WizardCatDir->text(), chosen + "/");
  ui.answerPath({});  // cancelled: the edit stays
  wizard_->WizardExtractDirBtn->click();
  EXPECT_EQ(wizard_->WizardExtractDir->text(), s().ExtractDir);
  const std::vector<testsupport::UiCall> folders = ui.callsOf("folder");
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0].caption, "Select Default Catalog Path");
  EXPECT_EQ(folders[1].caption, "Select Temporary Folder");
}
