#pragma once
// Catalogs as the commands that change them find them: opened in a session, or made new
// when the file does not exist yet.
#include <QString>

#include "catalogio/CatalogSession.h"
#include "model/Model.h"
#include "settings/TSettings.h"

namespace cli {

// The session of a command that opens and saves catalogs: the user's settings; messages
// and questions on the terminal.
struct CliSession {
  CliSession() { settings::Live().LoadSettings(); }
  DBTree tree;
  catalogio::TCatalogSession session{tree, settings::Live()};
};

// Opens `file` in the session; when it does not exist and `createMissing`, appends a new
// catalog that will be saved there, named after the file. On failure prints why and
// returns nullptr.
DBNode* OpenOrCreateCatalog(catalogio::TCatalogSession& session, const QString& file,
                            bool createMissing);

}  // namespace cli
