// ondrak-cli import-quillbox: a Quillbox (DOS) database into a new catalog file.
#include <QFileInfo>

#include "catalogio/CatalogSession.h"
#include "cli/CliCatalogs.h"
#include "cli/CliCommand.h"
#include "cli/TerminalUi.h"
#include "descriptions/QuillboxCheck.h"
#include "descriptions/QuillboxImport.h"
#include "jobs/Job.h"
#include "model/Model.h"
#include "settings/TSettings.h"
#include "util/Text.h"

namespace cli {
namespace {

// The database is checked first, so an unusable BASE.DSK ends the command with the usage code
// before settings are loaded or a catalog exists. After that come the import into an in-memory
// tree, the save under OUT, and the report, which is printed only when the save has succeeded.
int ImportQuillbox(const QStringList& args) {
  const ParsedArgs a = ParseArgs(args, {"--yes"});
  if (a.positional.size() != 2) throw UsageError("a Quillbox .DSK file and an output file expected");
  const QString dsk = a.positional[0];
  // The dialog's look at the database first: a file that is none is a wrong argument.
  const descriptions::TDatabaseCheck check =
      descriptions::CheckDatabase(QFileInfo(dsk).isFile() ? dsk : QString());
  if (!check.valid()) {
    PrintErr(dsk + ": " + check.nameText);
    return kExitUsage;
  }
  if (a.has("--yes")) Terminal().AnswerYes(true);
  settings::Live().LoadSettings();
  // Declared before the session that works on it, so the tree is destroyed last.
  DBTree tree;
  catalogio::TCatalogSession session(tree, settings::Live());
  UseCliLocking(session);
  // As the desktop runs it: a background job, waited for.
  DBNode* cat = nullptr;
  // The job writes to the local `cat` by reference, which holds because the call returns only
  // after the job has ended. A null `cat` afterwards means there is nothing to save.
  jobs::RunAndWait([&] { cat = descriptions::ImportQuillbox(tree, dsk); });
  if (!cat) return kExitError;
  // SaveCatalog takes no path here, so OUT has to be queued at the terminal before it is called.
  Terminal().QueuePath(a.positional[1]);
  if (!session.SaveCatalog(cat, true)) return kExitError;

  QString out = "Catalog: " + util::DisplayText(cat->Text) + '\n';
  // Summed in 64 bits from the per-disk counts, while the number of disks comes from the tree
  // itself.
  int64_t files = 0, archived = 0, folders = 0;
  for (DBNode* node : cat->children()) {
    const TDiskRec* d = AsDisk(node->Data);
    out += QString("%1\t%2 files\t%3 archived files\t%4 folders\n")
               .arg(util::DisplayText(node->Text))
               .arg(d->FileCount)
               .arg(d->ArchivedFileCount)
               .arg(d->FolderCount);
    files += d->FileCount;
    archived += d->ArchivedFileCount;
    folders += d->FolderCount;
  }
  out += QString("Total: %1 disks\t%2 files\t%3 archived files\t%4 folders\n")
             .arg(cat->childCount())
             .arg(files)
             .arg(archived)
             .arg(folders);
  PrintOut(out);
  return kExitOk;
}

const CliRegistrar kImportQuillbox(
    {"import-quillbox", "[--yes] BASE.DSK OUT",
     "import the Quillbox database BASE (its .DSK, .CMT, .FDS and .FIL files) into a new "
     "catalog saved as OUT (a name without extension gets .ctf; --yes: replace an existing "
     "OUT); exits 2 when BASE.DSK is no Quillbox database",
     ImportQuillbox});

}  // namespace
}  // namespace cli
