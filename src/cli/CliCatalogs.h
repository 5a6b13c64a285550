#pragma once
// Catalogs as the commands that change them find them: opened in a session, or made new
// when the file does not exist yet.
#include <QString>

#include "catalogio/CatalogSession.h"
#include "model/Model.h"
#include "settings/TSettings.h"

namespace cli {

// How long a command waits for another program's lock on a catalog: --wait SECONDS of the
// command line (the session's default without it).
void SetLockWaitSeconds(int seconds);
// Gives a session the cli's wait, and its notice on stderr.
void UseCliLocking(catalogio::TCatalogSession& session);

// The session of a command that opens and saves catalogs: the user's settings; messages
// and questions on the terminal.
struct CliSession {
  CliSession() {
    settings::Live().LoadSettings();
    UseCliLocking(session);
  }
  DBTree tree;
  catalogio::TCatalogSession session{tree, settings::Live()};
};

// Opens `file` in the session for a change: locked first (and held until the session
// ends), so that no other writer changes it between this reading and the save. When it
// does not exist and `createMissing`, appends a new catalog that will be saved there,
// named after the file. On failure prints why and returns nullptr.
DBNode* OpenOrCreateCatalog(catalogio::TCatalogSession& session, const QString& file,
                            bool createMissing);

}  // namespace cli
