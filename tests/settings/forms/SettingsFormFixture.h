#pragma once
// The live settings on a private store, with a QApplication for the dialogs.
#include <QApplication>

#include "../SettingsFixture.h"
#include "settings/TSettings.h"
#include "support/FakeUi.h"

class SettingsForms : public SettingsHome {
 protected:
  static void SetUpTestSuite() {
    if (qApp) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_settings_forms";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  void SetUp() override {
    SettingsHome::SetUp();
    settings_ = std::make_unique<settings::TSettings>(store);
    settings_->LoadSettings();
  }
  void TearDown() override {
    settings_.reset();
    SettingsHome::TearDown();
  }
  settings::TSettings& s() { return *settings_; }
  // The settings as they are on disk now.
  settings::TSettingsValues Stored() {
    settings::TSettings stored(store);
    stored.LoadSettings();
    return stored;
  }

  testsupport::FakeUi ui;
  std::unique_ptr<settings::TSettings> settings_;
};
