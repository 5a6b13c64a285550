// copy and extract: files of catalogued items fetched from their mounted media.
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "cli/CliCommand.h"
#include "cli/ItemAddress.h"
#include "fileops/CopyList.h"
#include "fileops/CopyRun.h"
#include "fileops/Extract.h"
#include "fileops/ExtractItems.h"
#include "fileops/ItemFiles.h"
#include "media/MediumPath.h"
#include "util/Text.h"

namespace cli {
namespace {

// A bar on stderr while stderr is a terminal.
class TTerminalCopyView : public fileops::TCopyView {
 public:
  TTerminalCopyView() : shown_(isatty(STDERR_FILENO)) {}
  ~TTerminalCopyView() override {
    // The bar's line is left open by the carriage return style of drawing; drawn_ keeps a run
    // without a bar from printing a stray line break.
    if (drawn_) std::fputc('\n', stderr);
  }
  // Draws again only when the whole percent has changed. percent_ starts at -1, so 0% counts as a
  // change too, and a total of zero returns before the division.
  void ShowProgress(double doneKB, double totalKB) override {
    if (!shown_ || totalKB <= 0) return;
    const int percent = int(qBound(0.0, doneKB * 100.0 / totalKB, 100.0));
    if (percent == percent_) return;
    percent_ = percent;
    // The bar is 30 cells wide: 50 of 200 KB is 25 percent, 25 * 30 / 100 rounds down to 7 marks,
    // and 23 blanks fill the rest, so each bar fully covers the one before.
    const int filled = percent * 30 / 100;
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

// --medium DIR, or the medium found as the desktop finds it.
std::optional<QString> DiskRoot(const ParsedArgs& a, DBNode* node) {
  if (a.values.contains("--medium")) return QFileInfo(a.values["--medium"]).absoluteFilePath();
  return media::FindDiskRootFolder(node, false);
}

// Empty when the node has no disk above it.
QString DiskNameOf(DBNode* node) {
  DBNode* disk = ItemDiskNode(node->Data);
  return disk ? util::DisplayText(disk->Text) : QString();
}

// Copy calls this before it opens the catalog, so a wrong word ends the command with nothing read
// or written.
fileops::TOverwriteMode OverwriteMode(const ParsedArgs& a) {
  const QString mode = a.values.value("--overwrite", "ask");
  if (mode == u"ask") return fileops::TOverwriteMode::Ask;
  if (mode == u"yes") return fileops::TOverwriteMode::Yes;
  if (mode == u"no") return fileops::TOverwriteMode::No;
  if (mode == u"newer") return fileops::TOverwriteMode::Newer;
  throw UsageError("--overwrite takes ask, yes, no or newer");
}

int Copy(const QStringList& args) {
  const ParsedArgs a = ParseArgs(args, {}, {"--overwrite", "--medium"});
  if (a.positional.size() < 4)
    throw UsageError("a catalog, a disk, at least one path and a destination expected");
  fileops::TCopyOptions options;
  options.overwrite = OverwriteMode(a);
  // Failures are printed by Copy itself once the run is over.
  options.reportMissing = false;
  options.interactive = false;
  if (a.values.contains("--medium") && !QFileInfo(a.values["--medium"]).isDir()) {
    PrintErr(QStringLiteral("%1 is not a folder.").arg(a.values["--medium"]));
    return kExitError;
  }
  DBTree tree;
  DBNode* catalog = OpenCatalog(tree, a.positional[0]);
  if (!catalog) return kExitError;
  std::vector<TItemHeader*> items;
  // The paths lie between the disk and the destination: with five arguments, mid(2, 2) takes the
  // third and fourth. All of them are resolved before the destination is made, so one wrong path
  // ends the command with nothing copied.
  for (const QString& path : a.positional.mid(2, a.positional.size() - 3)) {
    const TItemAddress address = ResolveItem(catalog, a.positional[1], path);
    if (!address.node) return kExitError;
    // For a folder of archive members, record() gives the record of the archive itself, so without
    // the first test the whole archive would be copied instead.
    if (!address.memberFolder.isEmpty() || !fileops::IsCopyable(address.record())) {
      PrintErr(QStringLiteral("\"%1\" is not a file or folder that can be copied.").arg(path));
      return kExitError;
    }
    items.push_back(address.record());
  }
  const QString dest = a.positional.last();
  if (!QDir().mkpath(dest)) {
    PrintErr(QStringLiteral("Cannot make the folder %1.").arg(dest));
    return kExitError;
  }
  TTerminalCopyView view;
  fileops::TCopyRun run(QFileInfo(dest).absoluteFilePath(), options, &view);
  // Both `a` and `run` live to the end of Copy, so the arguments can be held by reference.
  run.locateMedium = [&](DBNode* disk) { return DiskRoot(a, disk); };
  // A question only where someone can answer it; else the safe answer, No.
  const auto ask = run.askOverwrite;
  // The run's own handler was copied out above because this assignment replaces it; the wrapper
  // still needs it to put the question.
  run.askOverwrite = [ask](const QString& existing, const QString& incoming) {
    return isatty(STDIN_FILENO) ? ask(existing, incoming) : fileops::TOverwriteReply{};
  };
  run.Run(fileops::PrepareCopyList(items, options.withSubfolders));
  for (const fileops::TCopyFailure& f : run.Failures())
    PrintErr(QStringLiteral("%1: %2").arg(f.path, f.reason));
  PrintErr(QStringLiteral("Copied %1. %2").arg(run.TotalsText(), run.ResultText()));
  // An aborted run counts as failed even when no single file did.
  return run.Failures().empty() && !run.Aborted() ? kExitOk : kExitError;
}

// The records a PATH below an archive names: one member, or every member below a member
// folder.
std::vector<TItemHeader*> Members(const TItemAddress& address) {
  // An address with neither an entry nor a member folder stands for its node, so the archive's own
  // record is returned, which means the archive as a whole.
  if (address.entry) return {address.entry};
  std::vector<TItemHeader*> out;
  if (address.memberFolder.isEmpty()) return {address.node->Data};
  // The prefix ends with a backslash, so "Src\" takes in "src\a.c" but not "Src2\a.c"; case is
  // folded on both sides. The chain can be walked directly, since ResolvePath sets memberFolder
  // only after HasMembersBelow has called EnsureFiles.
  const QString prefix = util::DisplayText(address.memberFolder).toCaseFolded();
  for (TFileEntryRec* e = address.node->Data->Next; e; e = e->Next)
    if (util::DisplayText(e->name().toByteArray()).toCaseFolded().startsWith(prefix))
      out.push_back(e);
  return out;
}

int Extract(const QStringList& args) {
  const ParsedArgs a = ParseArgs(args, {}, {"--medium"});
  if (a.positional.size() < 4)
    throw UsageError("a catalog, a disk, an archive path and a destination expected");
  DBTree tree;
  DBNode* catalog = OpenCatalog(tree, a.positional[0]);
  if (!catalog) return kExitError;
  const QString archivePath = a.positional[2];
  const TItemAddress archive = ResolveItem(catalog, a.positional[1], archivePath);
  if (!archive.node) return kExitError;
  // The path has to stop at the archive: a member or a member folder also resolves to the
  // archive's node, so the node alone would not tell them apart.
  if (archive.entry || !archive.memberFolder.isEmpty() || !fileops::ArchiveNodeOf(archive.node->Data)) {
    PrintErr(QStringLiteral("\"%1\" is not a catalogued archive.").arg(archivePath));
    return kExitError;
  }
  if (!fileops::IsExtractableItem(archive.node->Data)) {
    // The message may hold carriage returns, which would send a terminal back to the start of the
    // line.
    PrintErr(fileops::ExtractErrorMessage(25138).replace('\r', ' '));
    return kExitError;
  }
  std::vector<TItemHeader*> items;
  // With just four arguments the list is empty and the archive's own record stands for everything
  // in it. With five, the fourth is the one member.
  const QStringList members = a.positional.mid(3, a.positional.size() - 4);
  if (members.isEmpty()) items.push_back(archive.node->Data);
  for (const QString& m : members) {
    // Members are looked up from the disk down again: archive "Backup.zip" and member "Src/a.c"
    // become "Backup.zip\Src\a.c". The test of member.node keeps Members from following a null
    // node.
    const TItemAddress member =
        ResolveItem(catalog, a.positional[1], archivePath + '\\' + QString(m).replace('/', '\\'));
    const std::vector<TItemHeader*> found = member.node ? Members(member) : std::vector<TItemHeader*>{};
    if (found.empty()) {
      PrintErr(QStringLiteral("\"%1\" is not a member of %2.").arg(m, archivePath));
      return kExitError;
    }
    items.insert(items.end(), found.begin(), found.end());
  }
  // The medium is looked for after all names are resolved, so a mistyped member is reported even
  // when the disk is not mounted.
  const std::optional<QString> root = DiskRoot(a, archive.node);
  if (!root) {
    PrintErr(QStringLiteral("The medium of disk \"%1\" is not mounted.").arg(DiskNameOf(archive.node)));
    return kExitError;
  }
  const fileops::TExtractItemsResult r =
      fileops::ExtractItems(items, QFileInfo(a.positional.last()).absoluteFilePath(), true, false, root);
  // The file list is printed before r.ok is tested, so a failed run still shows the files the
  // result names.
  for (const QString& f : r.files) PrintOut(f + '\n');
  if (!r.ok) {
    PrintErr(fileops::ExtractErrorMessage(r.code).replace('\r', ' ') +
             QStringLiteral(" (%1)").arg(r.code));
    return kExitError;
  }
  return kExitOk;
}

CliRegistrar copyReg({"copy",
                      "CATALOG DISK PATH... DEST [--overwrite ask|yes|no|newer] [--medium DIR]",
                      "copy catalogued files and folders from their mounted medium into DEST "
                      "(--medium: the folder holding the disk's root)",
                      Copy});
CliRegistrar extractReg({"extract", "CATALOG DISK ARCHIVEPATH [MEMBER...] DEST [--medium DIR]",
                         "extract members of a catalogued archive from its medium into DEST, "
                         "with their stored folders",
                         Extract});

}  // namespace
}  // namespace cli
