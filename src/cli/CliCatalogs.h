#pragma once
// Catalogs as the commands that change them find them: opened in a session, or made new
// when the file does not exist yet.
#include <QString>

class DBNode;

namespace catalogio {
class TCatalogSession;
}

namespace cli {

// Opens `file` in the session; when it does not exist and `createMissing`, appends a new
// catalog that will be saved there, named after the file. On failure prints why and
// returns nullptr.
DBNode* OpenOrCreateCatalog(catalogio::TCatalogSession& session, const QString& file,
                            bool createMissing);

}  // namespace cli
