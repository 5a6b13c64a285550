// copy and extract: files of catalogued items fetched from their mounted media.
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "cli/CliCommand.h"
#include "cli/ItemAddress.h"
#include "fileops/CopyJob.h"
#include "fileops/CopyList.h"
#include "fileops/CopyRun.h"
#include "fileops/Extract.h"
#include "fileops/ExtractItems.h"
#include "fileops/ItemFiles.h"
#include "jobs/Job.h"
#include "media/ImageVolume.h"
#include "media/LastSeen.h"
#include "media/MediumPath.h"
#include "util/Text.h"

namespace cli {
namespace {

// A bar on stderr while stderr is a terminal.
class TTerminalCopyView : public fileops::TCopyView {
 public:
  // Decided once: with stderr redirected, neither the bar nor its final newline is written.
  TTerminalCopyView() : shown_(isatty(STDERR_FILENO)) {}
  ~TTerminalCopyView() override {
    // The bar is drawn without a newline, so its line has to be ended here, but only if one was
    // drawn.
    if (drawn_) std::fputc('\n', stderr);
  }
  void ShowProgress(double doneKB, double totalKB) override {
    // A total of zero would make the division below meaningless, so nothing is drawn until there
    // is a size.
    if (!shown_ || totalKB <= 0) return;
    // The clamp keeps the padding, 30 - filled, from going negative when more is copied than was
    // announced. For 450 of 1200 KB, 37.5 is cut to 37 %, which gives 11 marks and 19 blanks.
    const int percent = int(qBound(0.0, doneKB * 100.0 / totalKB, 100.0));
    // Redraws happen when the whole percentage changes, however often progress is reported.
    // percent_ starts at -1 so that 0 % is drawn too.
    if (percent == percent_) return;
    percent_ = percent;
    const int filled = percent * 30 / 100;
    // The carriage return goes back to the start of the line; the text has a fixed width, so it
    // covers the previous bar completely.
    std::fprintf(stderr, "\r[%s%s] %3d%%", QByteArray(filled, '#').constData(),
                 QByteArray(30 - filled, ' ').constData(), percent);
    std::fflush(stderr);
    drawn_ = true;
  }

 private:
  bool shown_;
  bool drawn_ = false;
  int percent_ = -1;
};

// --medium DIR or IMAGE, or the medium found as the desktop finds it (the image the disk
// was catalogued from, while it is there).
std::optional<QString> DiskRoot(const ParsedArgs& a, DBNode* node) {
  // A given --medium is used for whichever disk is asked about, without checking it here;
  // MediumUsable must have passed first. An empty result means that no medium was found.
  if (a.values.contains("--medium")) return QFileInfo(a.values["--medium"]).absoluteFilePath();
  return media::FindDiskRootFolder(node, false);
}

// A --medium that is neither a folder nor a readable image is refused before anything is
// done; false after the message.
bool MediumUsable(const ParsedArgs& a) {
  if (!a.values.contains("--medium")) return true;
  const QString medium = QFileInfo(a.values["--medium"]).absoluteFilePath();
  if (QFileInfo(medium).isDir()) return true;
  QString why;
  // An image is tried by reading its volume, so the reason for a refusal is known and goes into
  // the message. `why` has meaning for files only, hence the two texts below.
  if (QFileInfo(medium).isFile() && media::ReadImageVolume(medium, &why)) return true;
  PrintErr(QFileInfo(medium).isFile() ? media::UnreadableImageText(medium, why)
                                      : QStringLiteral("%1 is neither a folder nor an image file.").arg(medium));
  return false;
}

// The policy of --overwrite: the question only where someone can answer it, else the safe
// answer, No.
fileops::TOverwritePolicy OverwritePolicy(const ParsedArgs& a) {
  // Without the option the mode is "ask". Both commands build the policy before opening the
  // catalog, so a wrong word is reported as a usage error first.
  const std::optional<fileops::TOverwriteMode> mode =
      fileops::OverwriteModeNamed(a.values.value("--overwrite", "ask"));
  if (!mode) throw UsageError("--overwrite takes ask, yes, no or newer");
  fileops::TOverwritePolicy policy;
  policy.mode = *mode;
  // The terminal is checked at the time of a question, and on standard input, where the answer
  // would come from; the progress bar looks at standard error instead.
  policy.ask = [](const QString& existing, const QString& incoming, const QString& details) {
    return isatty(STDIN_FILENO) ? fileops::AskOverwrite(existing, incoming, details)
                                : fileops::TOverwriteReply{};
  };
  return policy;
}

// Every path is resolved and the medium located before the job starts, so one wrong path stops the
// command with nothing copied. The overwrite policy is split: the mode travels in the options, the
// question is attached to the run.
int Copy(const QStringList& args) {
  const ParsedArgs a = ParseArgs(args, {}, {"--overwrite", "--medium"});
  if (a.positional.size() < 4)
    throw UsageError("a catalog, a disk, at least one path and a destination expected");
  const fileops::TOverwritePolicy overwrite = OverwritePolicy(a);
  fileops::TCopyOptions options;
  options.overwrite = overwrite.mode;
  options.reportMissing = false;
  options.interactive = false;
  if (!MediumUsable(a)) return kExitError;
  DBTree tree;
  DBNode* catalog = OpenCatalog(tree, a.positional[0]);
  if (!catalog) return kExitError;
  std::vector<TItemHeader*> items;
  // The paths lie between the disk and the destination. With five arguments, mid(2, 2) takes the
  // third and fourth.
  for (const QString& path : a.positional.mid(2, a.positional.size() - 3)) {
    const TItemAddress address = ResolveItem(catalog, a.positional[1], path);
    if (!address.node) return kExitError;
    // A path leading to a folder inside an archive does resolve to a node, so it has to be refused
    // here explicitly; such members are the business of extract.
    if (!address.memberFolder.isEmpty() || !fileops::IsCopyable(address.record())) {
      PrintErr(QStringLiteral("\"%1\" is not a file or folder that can be copied.").arg(path));
      return kExitError;
    }
    items.push_back(address.record());
  }
  const QString dest = a.positional.last();
  // The medium first: a missing one is said once, with exit 3, and nothing is made.
  if (!DiskRoot(a, items.front()->Node)) {
    PrintErr(media::NotMountedText(items.front()->Node));
    return kExitNoMedium;
  }
  // Declared before the job that reports to it, and therefore destroyed after it.
  TTerminalCopyView view;
  // As the desktop runs it: a background job, waited for.
  fileops::TCopyJob job(QFileInfo(dest).absoluteFilePath(), options,
                        fileops::PrepareCopyList(items, options.withSubfolders), view);
  // The hooks must be in place before Start, since the job runs in the background from then on.
  // Capturing the arguments by reference works because Wait returns before they go out of scope.
  fileops::TCopyRun& run = job.Run();
  run.locateMedium = [&](DBNode* disk) { return DiskRoot(a, disk); };
  run.askOverwrite = overwrite.ask;
  job.Start();
  job.Wait();
  for (const fileops::TCopyFailure& f : run.Failures())
    PrintErr(QStringLiteral("%1: %2").arg(f.path, f.reason));
  // The summary goes to standard error like the failures above it. One failure or an abort makes
  // the exit code an error, even if other files were copied.
  PrintErr(QStringLiteral("Copied %1. %2").arg(run.TotalsText(), run.ResultText()));
  return run.Failures().empty() && !run.Aborted() ? kExitOk : kExitError;
}

// The records a PATH below an archive names: one member, or every member below a member
// folder.
std::vector<TItemHeader*> Members(const TItemAddress& address) {
  // Three cases, in this order: a member gives itself, an address with no member part gives the
  // archive's own record, and a member folder gives the entries whose names start with it. The
  // comparison ignores case. An empty result means that nothing lies below the folder, which
  // Extract reports as not a member.
  if (address.entry) return {address.entry};
  std::vector<TItemHeader*> out;
  if (address.memberFolder.isEmpty()) return {address.node->Data};
  const QString prefix = util::DisplayText(address.memberFolder).toCaseFolded();
  // The entries of an archive form a linked list that starts behind the record of its node.
  for (TFileEntryRec* e = address.node->Data->Next; e; e = e->Next)
    if (util::DisplayText(e->name().toByteArray()).toCaseFolded().startsWith(prefix))
      out.push_back(e);
  return out;
}

int Extract(const QStringList& args) {
  const ParsedArgs a = ParseArgs(args, {}, {"--overwrite", "--medium"});
  if (a.positional.size() < 4)
    throw UsageError("a catalog, a disk, an archive path and a destination expected");
  fileops::TOverwritePolicy overwrite = OverwritePolicy(a);
  if (!MediumUsable(a)) return kExitError;
  DBTree tree;
  DBNode* catalog = OpenCatalog(tree, a.positional[0]);
  if (!catalog) return kExitError;
  const QString archivePath = a.positional[2];
  const TItemAddress archive = ResolveItem(catalog, a.positional[1], archivePath);
  if (!archive.node) return kExitError;
  // The address has to be the archive itself: a path that goes on to a member or a member folder
  // inside it is refused too.
  if (archive.entry || !archive.memberFolder.isEmpty() || !fileops::ArchiveNodeOf(archive.node->Data)) {
    PrintErr(QStringLiteral("\"%1\" is not a catalogued archive.").arg(archivePath));
    return kExitError;
  }
  // Kept apart from the check above so that the message can name the type, taken from the path:
  // "\docs\old.rar" is reported as RAR.
  if (!fileops::IsExtractableItem(archive.node->Data)) {
    PrintErr(QStringLiteral("\"%1\" cannot be extracted: its type (%2) is not supported.")
                 .arg(archivePath, QFileInfo(archivePath).suffix().toUpper()));
    return kExitError;
  }
  std::vector<TItemHeader*> items;
  // Four arguments leave no members, and the archive's record then stands for its whole content;
  // with six, the fourth and fifth are members.
  const QStringList members = a.positional.mid(3, a.positional.size() - 4);
  if (members.isEmpty()) items.push_back(archive.node->Data);
  for (const QString& m : members) {
    // Members may be typed with slashes, but addresses use backslashes: "docs/x.txt" in "\a.zip"
    // is looked up as "\a.zip\docs\x.txt".
    const TItemAddress member =
        ResolveItem(catalog, a.positional[1], archivePath + '\\' + QString(m).replace('/', '\\'));
    const std::vector<TItemHeader*> found = member.node ? Members(member) : std::vector<TItemHeader*>{};
    if (found.empty()) {
      PrintErr(QStringLiteral("\"%1\" is not a member of %2.").arg(m, archivePath));
      return kExitError;
    }
    items.insert(items.end(), found.begin(), found.end());
  }
  // Looked for after the names have been checked, so exit 3 implies that the addresses were right.
  const std::optional<QString> root = DiskRoot(a, archive.node);
  if (!root) {
    PrintErr(media::NotMountedText(archive.node));
    return kExitNoMedium;
  }
  const QString dest = QFileInfo(a.positional.last()).absoluteFilePath();
  // As the desktop runs it: a background job, waited for.
  fileops::TExtractItemsResult r;
  // Constructed before the job and destroyed on return, so it spans the whole background run for
  // the disks of these items.
  const TChainHold hold(ItemDiskNodes(items));
  // The result is written by the job and read after RunAndWait has returned, so the two sides do
  // not touch it at the same time.
  jobs::RunAndWait([&] { r = fileops::ExtractItems(items, dest, true, false, overwrite, root); });
  // Printed before the result is checked: files extracted before a failure are listed as well.
  for (const QString& f : r.files) PrintOut(f + '\n');
  if (!r.ok) {
    // Messages may hold '\r' as a line break, which on a terminal would overwrite the start of the
    // line.
    PrintErr(QString(r.message).replace('\r', ' ') + QStringLiteral(" (%1)").arg(r.code));
    return kExitError;
  }
  PrintErr(fileops::ExtractSummary(int(r.files.size()), r.kept, dest));
  return kExitOk;
}

CliRegistrar copyReg({"copy",
                      "CATALOG DISK PATH... DEST [--overwrite ask|yes|no|newer] [--medium DIR|IMAGE]",
                      "copy catalogued files and folders from their medium into DEST, links as "
                      "links (--medium: the folder holding the disk's root, or its image file; "
                      "exit 3: the medium was not found)",
                      Copy});
CliRegistrar extractReg({"extract",
                         "CATALOG DISK ARCHIVEPATH [MEMBER...] DEST [--overwrite ask|yes|no|newer] "
                         "[--medium DIR|IMAGE]",
                         "extract members of a catalogued archive from its medium into DEST, "
                         "with their stored folders; existing files are asked about (without a "
                         "terminal: kept) unless --overwrite says; exit 3: the medium was not found",
                         Extract});

}  // namespace
}  // namespace cli
