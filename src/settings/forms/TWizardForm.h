#pragma once
// "Quick-Setup Wizard": the most important settings in eleven pages. It edits copies of
// the settings in its own controls; Finish writes them into the settings, applies and
// saves them, any other end reloads the stored settings (also discarding what the two
// pages that hand over to the settings dialog changed there).
#include <QDialog>

#include "settings/TSettings.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace settings::forms {

class TOptionsForm;

class TWizardForm : public QDialog {
  Q_OBJECT
 public:
  // `firstStart`: opened by the start-up of a fresh installation (chooses the introduction).
  TWizardForm(TSettings& settings, TOptionsForm& options, bool firstStart,
              QWidget* parent = nullptr);

  // "Click here for normal configuration" ended the wizard: the settings dialog opens next.
  bool NormalConfigRequested() const { return normalConfig_; }
  int PageIndex() const;

  void reject() override;  // asks first
  void done(int result) override;

  QStackedWidget* WizardPages = nullptr;
  QLabel *IntroLabel = nullptr, *PageCountLabel = nullptr;
  QPushButton *NormalConfigBtn = nullptr, *BackButton = nullptr, *NextButton = nullptr,
              *CancelButton = nullptr;
  QLineEdit *WizardCatDir = nullptr, *WizardExtractDir = nullptr;
  QPushButton *DefaultCatDirBtn = nullptr, *WizardExtractDirBtn = nullptr;
  QCheckBox* WizardBakCheck = nullptr;
  QRadioButton *BrowseCompressedYes = nullptr, *BrowseCompressedNo = nullptr;
  QCheckBox *SkipHiddenFiles = nullptr, *SkipHiddenFolders = nullptr, *SkipRecycleBin = nullptr;
  QCheckBox* ShowDescTooltips = nullptr;
  QRadioButton *NewStyleButtons = nullptr, *OldStyleButtons = nullptr;
  // ActionNothing ... ActionEditDesc: the double-click actions by their combo index.
  QRadioButton* Actions[6] = {};
  QRadioButton *AlwaysRemove = nullptr, *AlwaysLeave = nullptr, *AskRemove = nullptr;
  QPushButton *DescAssistButton = nullptr, *AutoloadSetupButton = nullptr;

 private:
  void BuildPages();
  void LoadControls();
  void StoreControls();
  void Step(int step);
  void UpdateButtons();
  // Shows the settings dialog with one page (its tag), then moves on.
  void ExternalSettings(int tag);

  TSettings& s_;
  TOptionsForm& options_;
  // The settings as the wizard found them: what any end but Finish returns to where
  // nothing is stored yet (a fresh installation).
  const TSettingsValues before_;
  bool normalConfig_ = false;
};

}  // namespace settings::forms
