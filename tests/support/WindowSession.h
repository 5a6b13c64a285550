#pragma once
// A catalog session on a settings store of its own, in a temporary folder: what the main
// window runs on in its tests and its benchmark.
#include <QStringList>
#include <QTemporaryDir>

#include "catalogio/CatalogSession.h"
#include "model/DBTree.h"
#include "settings/SettingsStore.h"
#include "settings/TSettings.h"

namespace testsupport {

struct TWindowSession {
  TWindowSession() {
    settings.TipsCheck = false;
    settings.CatalogPathEdit = home.path();
  }
  // Opens a catalog file as the command line does; the last catalog of the tree.
  DBNode* Open(const QString& file) {
    QStringList files{file};
    session.OpenCatalogFiles(&files, catalogio::TOpenMode::Silent);
    return tree.roots().empty() ? nullptr : tree.roots().back();
  }

  QTemporaryDir home;
  settings::SettingsStore store{home.filePath("settings.store")};
  settings::TSettings settings{store};
  DBTree tree;
  catalogio::TCatalogSession session{tree, settings};
};

}  // namespace testsupport
