// The settings dialog and the setup wizard as the main window opens them.
#include <QToolBar>

#include "mainwindow/TMainForm.h"
#include "settings/forms/TOptionsForm.h"
#include "settings/forms/TToolbarEditor.h"
#include "settings/forms/TWizardForm.h"

settings::forms::TOptionsForm* TMainForm::SettingsForm() {
  if (!optionsForm_) {
    auto* form = new settings::forms::TOptionsForm(settings_, this);
    // The toolbar editor shows the buttons as the toolbar does.
    form->ToolbarEditor->SetFaces([this](const settings::TToolbarButtonDef& b) {
      QAction* a = Action(b.action);
      auto hint = hints_.find(a);
      return settings::forms::TButtonFace{a ? a->icon() : QIcon(),
                                          hint != hints_.end() ? hint->second : QString::fromLatin1(b.button)};
    });
    optionsForm_ = form;
  }
  return static_cast<settings::forms::TOptionsForm*>(optionsForm_.data());
}

void TMainForm::MenuSetupWizardClick(bool firstStart) {
  bool normalConfig = false;
  {
    settings::forms::TWizardForm wizard(settings_, *SettingsForm(), firstStart, this);
    wizard.exec();
    normalConfig = wizard.NormalConfigRequested();
  }
  // A fresh installation keeps its settings now, so that the wizard does not come again.
  if (firstStart && settings_.SettingsModified) settings_.SaveSettings();
  if (normalConfig) OpenSettingsAt(1);
}
