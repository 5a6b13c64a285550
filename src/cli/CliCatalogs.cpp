/*
 * Opens the catalog a command is about to change, or adds a new one to the session's tree when its
 * file is absent. The order matters: the lock comes first, then the offer to finish an interrupted
 * save, and only then the test whether the file exists, since that offer may have put it back. The
 * lock wait is shared by the process and reaches a session only through UseCliLocking, so it must
 * be set before that call.
 */
#include "cli/CliCatalogs.h"

#include <QFileInfo>

#include "catalogio/CatalogSession.h"
#include "catalogio/InterruptedSave.h"
#include "cli/CliCommand.h"
#include "model/Model.h"

namespace cli {

namespace {
int g_lockWaitSeconds = catalogio::TCatalogSession::kDefaultLockWaitSeconds;
}  // namespace

void SetLockWaitSeconds(int seconds) { g_lockWaitSeconds = seconds; }

void UseCliLocking(catalogio::TCatalogSession& session) {
  session.SetLockWait(g_lockWaitSeconds);
  session.SetLockNotice([](const QString& text) { PrintErr(text); });
}

DBNode* OpenOrCreateCatalog(catalogio::TCatalogSession& session, const QString& file,
                            bool createMissing) {
  const QString path = QFileInfo(file).absoluteFilePath();
  DBTree& tree = session.Tree();
  if (!session.LockCatalogFiles({path})) return nullptr;
  if (!session.OfferInterruptedSave(path) && catalogio::InterruptedSaveCopy(path)) {
    PrintErr(path + " is missing and the complete copy of its interrupted save was not put in "
                    "place; nothing was changed.");
    return nullptr;
  }
  if (QFileInfo::exists(path)) {
    // The root count before opening shows afterwards whether a catalog was added.
    const size_t before = tree.roots().size();
    QStringList files = {path};
    session.OpenCatalogFiles(&files, catalogio::TOpenMode::Silent);
    if (files.isEmpty() || tree.roots().size() == before) {
      PrintErr(path + " is not a catalog that can be opened.");
      return nullptr;
    }
    return tree.roots().back();
  }
  if (!createMissing) {
    PrintErr(path + " does not exist.");
    return nullptr;
  }
  // Nothing is written to disk here; the record only carries the path for the later save.
  TCatalogRec* rec = NewCatalogRec();
  rec->FileName = path;
  return AddCatalogNode(tree, QFileInfo(path).completeBaseName().toUtf8(), rec);
}

}  // namespace cli
