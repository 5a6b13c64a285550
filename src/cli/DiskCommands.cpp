// ondrak-cli move-disk, copy-disk, rename-disk and delete-disk: the catalog manager's
// operations on catalog files. Each prints the name the disk ended up with.
#include <QFileInfo>

#include "catalogio/CatalogSession.h"
#include "catalogio/FileSteps.h"
#include "cli/CliCatalogs.h"
#include "cli/CliCommand.h"
#include "cli/ItemAddress.h"
#include "diskmgmt/CatalogManager.h"
#include "settings/TSettings.h"
#include "util/StreamErrors.h"
#include "util/Text.h"

namespace cli {
namespace {

// The session of a command: the user's settings; messages on the terminal.
DBNode* DiskOf(DBNode* catalog, const QString& name, const QString& file) {
  // Null goes back to the caller after the message is printed, so callers just return their exit
  // code.
  DBNode* disk = FindDisk(catalog, name);
  if (!disk) PrintErr(QString("Disk \"%1\" is not in catalog %2.").arg(name, file));
  return disk;
}

// Shared by move and copy, which differ in `how` and in whether the source is saved. The checks
// run from cheap to costly: arguments, same file, locks, source, disk, target. Up to the first
// save, changes exist only in the opened catalogs, so an early return leaves both files as they
// were.
int Transfer(const QStringList& args, browse::TDiskTransfer how) {
  const ParsedArgs a = ParseArgs(args, {});
  if (a.positional.size() != 3)
    throw UsageError("a source catalog, a disk name and a target catalog expected");
  const QString& srcFile = a.positional[0];
  const QString& dstFile = a.positional[2];
  if (catalogio::SameCatalogFile(srcFile, dstFile)) {
    PrintErr("The source and the target are the same catalog; nothing was changed.");
    return kExitError;
  }
  CliSession s;
  // Both files are locked in one call before either is read, so a lock that cannot be had ends the
  // command with no catalog opened.
  if (!s.session.LockCatalogFiles({srcFile, dstFile})) return kExitError;
  DBNode* src = OpenOrCreateCatalog(s.session, srcFile, false);
  if (!src) return kExitError;
  DBNode* disk = DiskOf(src, a.positional[1], srcFile);
  if (!disk) return kExitError;
  // Opened after the disk has been found, so a mistyped disk name ends the command before a
  // missing target comes into play.
  DBNode* dst = OpenOrCreateCatalog(s.session, dstFile, true);
  if (!dst) return kExitError;

  DBNode* added = nullptr;
  try {
    added = browse::TransferDisk(disk, dst, how);
  } catch (const EStreamError& e) {
    PrintErr(e.message() + " Nothing was changed.");
    return kExitError;
  }
  // The target first: when it cannot be written the source still holds the disk.
  if (!s.session.SaveCatalog(dst, false)) {
    PrintErr(QString("%1 could not be saved; %2 was not changed.").arg(dstFile, srcFile));
    return kExitError;
  }
  // A copy leaves the source unsaved, as nothing was taken from it. In a move the target is
  // already written here, so a failure leaves the old source file still listing the disk: a
  // duplicate rather than a loss.
  if (how == browse::TDiskTransfer::Move && !s.session.SaveCatalog(src, false)) {
    PrintErr(QString("%1 could not be saved: the disk is now in both catalogs.").arg(srcFile));
    return kExitError;
  }
  // Read from the node in the target, not from the argument, because the disk may have got another
  // name there. It is printed after the saves, so a name on standard output means that the files
  // were written.
  PrintOut(added->Text + "\n");
  return kExitOk;
}

int MoveDisk(const QStringList& args) { return Transfer(args, browse::TDiskTransfer::Move); }
int CopyDisk(const QStringList& args) { return Transfer(args, browse::TDiskTransfer::Copy); }

int RenameDisk(const QStringList& args) {
  const ParsedArgs a = ParseArgs(args, {});
  if (a.positional.size() != 3) throw UsageError("a catalog, a disk name and a new name expected");
  if (a.positional[2].isEmpty()) throw UsageError("the new name is empty");
  CliSession s;
  DBNode* cat = OpenOrCreateCatalog(s.session, a.positional[0], false);
  if (!cat) return kExitError;
  DBNode* disk = DiskOf(cat, a.positional[1], a.positional[0]);
  if (!disk) return kExitError;
  // The name may come out with a number added, which is why the line printed below is the node's
  // text and not NEWNAME.
  diskmgmt::RenameDisk(disk, a.positional[2].toUtf8());
  if (!s.session.SaveCatalog(cat, false)) return kExitError;
  PrintOut(disk->Text + "\n");
  return kExitOk;
}

int DeleteDisk(const QStringList& args) {
  const ParsedArgs a = ParseArgs(args, {});
  if (a.positional.size() != 2) throw UsageError("a catalog and a disk name expected");
  CliSession s;
  DBNode* cat = OpenOrCreateCatalog(s.session, a.positional[0], false);
  if (!cat) return kExitError;
  DBNode* disk = DiskOf(cat, a.positional[1], a.positional[0]);
  if (!disk) return kExitError;
  // The node must not be used after this call. The command prints no name, and its exit code is
  // that of the save.
  diskmgmt::DeleteDisks({disk});
  return s.session.SaveCatalog(cat, false) ? kExitOk : kExitError;
}

// The handlers are local to this file and are reached through these objects, which are constructed
// before main runs. Zsh and fish completions show a summary up to its first "; " and shorten it
// above 90 characters, so the part before the semicolon should make sense alone; here it has 89
// characters and stays whole.
CliRegistrar moveDisk({"move-disk", "SRC DISK DST",
                       "move DISK with everything below it from catalog SRC to catalog DST "
                       "(created when missing); prints the name it got there",
                       MoveDisk});
CliRegistrar copyDisk({"copy-disk", "SRC DISK DST",
                       "copy DISK with everything below it from catalog SRC to catalog DST "
                       "(created when missing); prints the name the copy got",
                       CopyDisk});
CliRegistrar renameDisk({"rename-disk", "CATALOG DISK NEWNAME",
                         "rename DISK (a number is added when another disk has NEWNAME); "
                         "prints the name it got",
                         RenameDisk});
CliRegistrar deleteDisk({"delete-disk", "CATALOG DISK", "remove DISK from the catalog",
                         DeleteDisk});

}  // namespace
}  // namespace cli
