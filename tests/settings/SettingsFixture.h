#pragma once
// A private home for each test: the store, the documents and the cache folders all live
// in a temporary folder, so no test touches the real user's settings.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include "settings/SettingsStore.h"

class SettingsHome : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    for (const char* name : kVars) saved_.push_back(qgetenv(name));
    qputenv("HOME", home_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home_.path() + "/.config").toUtf8());
    qputenv("XDG_CACHE_HOME", (home_.path() + "/.cache").toUtf8());
  }
  void TearDown() override {
    for (size_t i = 0; i < std::size(kVars); ++i) qputenv(kVars[i], saved_[i]);
  }
  QString homePath() const { return home_.path(); }
  QString storeFile() const { return store.FilePath(); }

  settings::SettingsStore store;  // the user's store, as the program finds it

 private:
  static constexpr const char* kVars[] = {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"};
  QTemporaryDir home_;
  std::vector<QByteArray> saved_;
};
