// ondrak-cli export-descriptions: the catalog's descriptions written to the medium as
// DESCRIPT.ION, FILES.BBS or FILE_ID.DIZ files.
#include <QFileInfo>

#include "cli/CliCatalogs.h"
#include "cli/CliCommand.h"
#include "cli/ItemAddress.h"
#include "descriptions/DescExport.h"
#include "jobs/Job.h"
#include "media/MediumPath.h"
#include "util/StreamErrors.h"
#include "util/Text.h"

namespace cli {
namespace {

// Turns the command line of export-descriptions into export options, finds the folder of the
// medium that holds the disk's root, and lets a background job write the description files there.
// All options are checked before the catalog is opened, so a usage error touches neither catalog
// nor medium. The job's report then drives the rest: the printed lines, the saving of the catalog
// and the exit code.
descriptions::TExportFormat FormatNamed(const QString& name) {
  const QString n = name.toLower();
  if (n == "descript.ion") return descriptions::TExportFormat::DescriptIon;
  if (n == "files.bbs") return descriptions::TExportFormat::FilesBbs;
  if (n == "file_id.diz") return descriptions::TExportFormat::FileIdDiz;
  throw UsageError("--format must be descript.ion, files.bbs or file_id.diz");
}

// A limit of the dialog's range 1-9999; 0 when not given.
int Limit(const ParsedArgs& a, const QString& option) {
  // 0 can mean "not given" because a typed 0 is refused below.
  if (!a.values.contains(option)) return 0;
  bool ok = false;
  const int n = a.values[option].toInt(&ok);
  // `ok` catches text that is no number, for which toInt() returns 0.
  if (!ok || n < 1 || n > 9999) throw UsageError((option + " takes a number from 1 to 9999").toStdString());
  return n;
}

// The folder holding the disk's root: given, or that of the drive holding the medium.
std::optional<QString> DiskRoot(const ParsedArgs& a, DBNode* start) {
  // A given folder is used or refused; a wrong one does not fall back to searching the drives,
  // which could write to a medium the user did not name.
  if (a.values.contains("--medium")) {
    const QString dir = a.values["--medium"];
    if (QFileInfo(dir).isDir()) return dir;
    PrintErr(dir + " is not a folder.");
    return std::nullopt;
  }
  std::optional<QString> root = media::FindDiskRootFolder(start, true);
  if (!root)
    PrintErr(QString("The medium of disk \"%1\" was not found; give its folder with --medium.")
                 .arg(util::DisplayText(ItemDiskNode(start->Data)->Text)));
  return root;
}

int ExportDescriptions(const QStringList& args) {
  const ParsedArgs a = ParseArgs(args, {"--no-subfolders", "--keep"},
                                 {"--format", "--max-width", "--max-lines", "--medium"});
  if (a.positional.size() < 2 || a.positional.size() > 3)
    throw UsageError("a catalog, a disk and optionally a path expected");
  if (!a.values.contains("--format")) throw UsageError("--format is required");
  descriptions::TExportOptions options;
  options.format = FormatNamed(a.values["--format"]);
  options.subfolders = !a.has("--no-subfolders");
  options.keepExisting = a.has("--keep");
  options.limits = {Limit(a, "--max-width"), Limit(a, "--max-lines")};
  // Refused instead of ignored, so nobody expects wrapped text in a DESCRIPT.ION file. One limit
  // is enough: --max-width 40 alone gives maxChars 40 and stops here.
  if (options.format == descriptions::TExportFormat::DescriptIon &&
      (options.limits.maxChars || options.limits.maxLines))
    throw UsageError("--max-width and --max-lines apply to files.bbs and file_id.diz only");

  CliSession s;
  DBNode* cat = OpenOrCreateCatalog(s.session, a.positional[0], false);
  if (!cat) return kExitError;
  try {
    const TItemAddress item = ResolveItem(cat, a.positional[1], a.positional.value(2));
    if (!item.node) return kExitError;
    // A non-empty memberFolder means the address lies inside an archive, where no file can be
    // written. It gives null directly and shares the message with items that have no start node.
    DBNode* start = item.memberFolder.isEmpty() ? descriptions::ExportStartNode(item.record())
                                                : nullptr;
    if (!start) {
      PrintErr("Descriptions cannot be written inside an archive.");
      return kExitError;
    }
    const std::optional<QString> root = DiskRoot(a, start);
    if (!root) return kExitError;
    // Tested after the root is known and before the job, so a refusal leaves the medium unwritten.
    if (!descriptions::CanExportTo(start, *root)) return kExitError;
    // As the desktop runs it: a background job, waited for.
    descriptions::TExportReport report;
    // The job fills `report` by reference; it is read only after this call has returned.
    jobs::RunAndWait([&] { report = descriptions::ExportDescriptions(start, *root, options); });
    QString out;
    // All written folders come first, then the failed ones, each as status, tab and path.
    for (const QString& dir : report.written) out += "written\t" + dir + '\n';
    for (const QString& dir : report.failed) out += "failed\t" + dir + '\n';
    PrintOut(out);
    descriptions::ReportExport(report);
    // The disk now remembers the files written, for its next update.
    if (!report.written.isEmpty() && !s.session.SaveCatalog(cat, false)) return kExitError;
    // A partly failed export still gets here with the catalog saved for the folders that worked,
    // and returns the error code. With three folders written and one failed, the save happens and
    // the command still reports failure.
    return report.failed.isEmpty() ? kExitOk : kExitError;
  } catch (const EStreamError& e) {
    PrintErr(e.message());
    return kExitError;
  }
}

// Constructed at program start, which enters the command under its name; the usage string here has
// to agree with the options that ParseArgs() is given above.
const CliRegistrar kExportDescriptions(
    {"export-descriptions",
     "CATALOG DISK [PATH] --format descript.ion|files.bbs|file_id.diz [--no-subfolders] "
     "[--keep] [--max-width N] [--max-lines N] [--medium DIR]",
     "write the descriptions of PATH (the disk when left out) and, unless --no-subfolders, of "
     "every folder below it to the medium (found in the drives, or the folder DIR that holds "
     "the disk's root); --keep: descriptions already in the files win; prints each folder "
     "written or failed; the disk keeps the format among those its next update reads (the "
     "catalog is saved); exits 0 only when every folder was written",
     ExportDescriptions});

}  // namespace
}  // namespace cli
