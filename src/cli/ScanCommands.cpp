// ondrak-cli scan: catalogues a drive, or any folder as a virtual root, into a catalog file,
// with a progress bar on the terminal. Ctrl+C cancels like the progress window's Cancel:
// nothing is added and the catalog file stays as it was.
#include <signal.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <csignal>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>

#include "adddisk/AddDiskRun.h"
#include "adddisk/AddDiskState.h"
#include "catalogio/CatalogSession.h"
#include "cli/CliCatalogs.h"
#include "cli/CliCommand.h"
#include "cli/ItemAddress.h"
#include "cli/TerminalUi.h"
#include "media/ImageVolume.h"
#include "scan/DiskScanner.h"
#include "settings/Revision.h"
#include "settings/SettingsStore.h"
#include "settings/TSettings.h"
#include "uiservices/UiServices.h"
#include "util/Text.h"

namespace cli {
namespace {

// Written by the signal handler and read by the waiting loop; volatile sig_atomic_t is the type
// the language allows a handler to set for the interrupted code to read.
volatile std::sig_atomic_t g_interrupted = 0;

// Does nothing but set the flag, since printing, allocating or locking is not allowed in a signal
// handler. The cancelling itself happens in Scan, when its wait next polls.
void OnInterrupt(int) { g_interrupted = 1; }

// Ctrl+C sets a flag the walk polls, for as long as the scan runs.
class TInterruptGuard {
 public:
  TInterruptGuard() {
    // Cleared before the handler is installed, so an interrupt left from an earlier scan does not
    // cancel this one.
    g_interrupted = 0;
    struct sigaction sa = {};
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &old_);
    // Whoever started us may have blocked the signal; Ctrl+C must still reach the scan.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    // Unblocked only after the handler is in place: a SIGINT that was already pending is delivered
    // here and must meet OnInterrupt, not the action that was set before.
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
  }
  // Puts back the action found at the start, so Ctrl+C after the scan has its former effect again.
  ~TInterruptGuard() { sigaction(SIGINT, &old_, nullptr); }

 private:
  struct sigaction old_;
};

// Divides by 1024 until the value is below 1024 or the last unit is reached: 1023 gives "1023 B",
// 1536 gives "1.5 kB". Plain bytes are printed from the integer, without a decimal.
QString Bytes(int64_t n) {
  const char* units[] = {"B", "kB", "MB", "GB", "TB", "PB"};
  double v = static_cast<double>(n);
  int u = 0;
  // The limit 5 is the index of "PB"; a new unit in the table needs a higher limit here.
  while (v >= 1024 && u < 5) {
    v /= 1024;
    ++u;
  }
  return u == 0 ? QString("%1 B").arg(n) : QString("%1 %2").arg(v, 0, 'f', 1).arg(units[u]);
}

// The scan's progress as one line on a terminal (nothing when stderr is not one).
class TTerminalProgress final : public scan::TScanProgress {
 public:
  TTerminalProgress() : tty_(::isatty(STDERR_FILENO)) {}
  ~TTerminalProgress() override {
    // The bar leaves the cursor on its own line, so a line break is needed before anything else is
    // printed, but only if a bar was drawn.
    if (drawn_) std::fputc('\n', stderr);
  }
  void SetProgress(int percent, int64_t files, int64_t bytes) override {
    // Redraws at most about every 100 ms. The first call gets through because the timer has not
    // been started yet, and 100 percent is drawn however recent the last bar is, so the finished
    // state is not skipped.
    if (!tty_ || (shown_.isValid() && shown_.elapsed() < 100 && percent < 100)) return;
    shown_.start();
    // Integer division rounds the bar down: 45 percent fills 45 * 30 / 100 = 13 of 30 places. The
    // clamp keeps both fill lengths from going negative; the percentage beside the bar is printed
    // as it came.
    const int width = 30, filled = std::clamp(percent, 0, 100) * width / 100;
    // The carriage return overwrites the previous bar, and the closing escape sequence erases what
    // is left of a longer one.
    const QString line = QString("\r[%1%2] %3%  %4 files  %5\x1b[K")
                             .arg(QString(filled, '#'), QString(width - filled, '.'))
                             .arg(percent, 3)
                             .arg(files)
                             .arg(Bytes(bytes));
    // The line has no line break, so it is flushed explicitly to appear at once.
    std::fputs(line.toUtf8().constData(), stderr);
    std::fflush(stderr);
    drawn_ = true;
  }
  bool CancelRequested() const override { return g_interrupted != 0; }

 private:
  bool tty_;
  bool drawn_ = false;
  QElapsedTimer shown_;
};

// "--description-sources DIZ,DESCRIPT.ION": the sources to import, in their order.
descfiles::TDescImport ParseSources(const QString& list, int lineLimit) {
  descfiles::TDescImport import;
  import.lineLimit = lineLimit;
  // The next free place in `order`. "DIZ,DESCRIPT.ION" puts the code of FILE_ID.DIZ at 0 and that
  // of DESCRIPT.ION at 1.
  int position = 0;
  for (const QString& item : list.split(',', Qt::SkipEmptyParts)) {
    const QString word = item.trimmed();
    // Takes no place, so "none" alone returns an import with no source added. Scan still applies
    // that result, because it asks whether the option was given, not whether the list has entries.
    if (word.compare("none", Qt::CaseInsensitive) == 0) continue;
    // The short words "comment" and "diz" are looked at after the item names and override their
    // result.
    int code = settings::DescSourceOfItem(word);
    if (word.compare("comment", Qt::CaseInsensitive) == 0) code = settings::dsArchiveComment;
    if (word.compare("diz", Qt::CaseInsensitive) == 0) code = settings::dsFileIdDiz;
    // kNoDescSource must be tested first, as it is no index into `enabled`. A source named twice
    // is refused because it would take two places in the order.
    if (code == settings::kNoDescSource || import.enabled[code] ||
        position >= settings::kDescSources)
      throw UsageError(("unknown or repeated description source " + word).toStdString());
    import.order[position++] = code;
    import.enabled[code] = true;
  }
  return import;
}

// "--carry none|disk|all": whether and from where an update carries descriptions over.
void ApplyCarry(const ParsedArgs& a, adddisk::TAddDiskState& state) {
  // Without the option, the choice that Prepare left in the state stands.
  if (!a.values.contains("--carry")) return;
  const QString carry = a.values.value("--carry");
  adddisk::TAddDiskOptions& o = state.Options();
  // Read from the state, so this has to run after Prepare has set the mode. "disk" means the disk
  // being updated and is refused for a new one.
  const bool update = state.Mode() == adddisk::TAddDiskMode::amUpdateDisk;
  if (carry == "none") {
    o.keepCurrent = false;
  } else if (carry == "all" || (carry == "disk" && update)) {
    o.keepCurrent = true;
    o.carrySource = carry == "all" ? adddisk::csAllDisks : adddisk::csUpdatedDisk;
  } else {
    throw UsageError(("--carry " + carry + ": none, all, or disk with --update").toStdString());
  }
}

// The new disk's figures and what the scan left out, as one JSON object.
QByteArray ScanJson(const scan::TScanOutcome& outcome) {
  // Reads the disk record of the outcome, so it is called only after a scan that succeeded.
  const TDiskRec* disk = AsDisk(outcome.disk->Data);
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
  const QByteArray name = util::DisplayText(outcome.disk->Text).toUtf8();
  w.StartObject();
  w.Key("disk");
  w.String(name.constData(), rapidjson::SizeType(name.size()));
  w.Key("files");
  w.Int64(disk->FileCount);
  w.Key("folders");
  w.Int64(disk->FolderCount);
  w.Key("ignored_items");
  w.Int64(outcome.ignoredItems);
  w.Key("unreadable_folders");
  w.Int(outcome.unreadableFolders);
  w.Key("cut_folders");
  w.Int(outcome.cutFolders);
  w.EndObject();
  return QByteArray(buffer.GetString(), qsizetype(buffer.GetSize())) + '\n';
}

// Everything that can be refused from the arguments and the path is settled before the catalog is
// opened or created. Then the add-disk state is prepared, given the command line's choices and
// confirmed, the job runs, and the catalog is saved only when the scan has succeeded. Wrong usage
// throws; other failures print a reason and return kExitError.
int Scan(const QStringList& args) {
  const ParsedArgs a =
      ParseArgs(args, {"--yes", "--change-serial", "--archives", "--no-archives", "--json"},
                {"--name", "--update", "--description-sources", "--carry", "--if-catalogued"});
  if (a.positional.size() != 2)
    throw UsageError("a catalog file and a folder or disk image expected");
  if (a.has("--archives") && a.has("--no-archives"))
    throw UsageError("--archives and --no-archives exclude each other");
  const QString ifCatalogued = a.values.value("--if-catalogued", "add");
  if (ifCatalogued != "add" && ifCatalogued != "update")
    throw UsageError("--if-catalogued takes add or update");
  const QString catalogFile = QFileInfo(a.positional[0]).absoluteFilePath();
  const QString folder = a.positional[1];
  // Filled by either branch below, from the image file or from the volume holding the folder; past
  // the checks it has a value.
  std::optional<media::TDrive> drive;
  if (QFileInfo(folder).isFile()) {
    // A disk image is read in place of the disc it holds.
    QString why;
    if (!media::ReadImageVolume(folder, &why)) {
      PrintErr(media::UnreadableImageText(folder, why));
      return kExitError;
    }
    drive = media::ImageDrive(QFileInfo(folder).absoluteFilePath());
  } else if (!QFileInfo(folder).isDir()) {
    PrintErr(folder + " is not a folder.");
    return kExitError;
  } else if (!(drive = scan::DriveOf(folder))) {
    PrintErr(folder + " is not on a mounted volume.");
    return kExitError;
  }

  settings::SettingsStore store;
  settings::TSettings s(store);
  // With a marker of another revision or an unreadable one, `s` keeps the values it was
  // constructed with; the store is only looked at here.
  if (settings::PeekRevisionMarker(store) == settings::TRevisionCheck::rcCurrent) s.LoadSettings();
  DBTree tree;
  catalogio::TCatalogSession session(tree, s);
  UseCliLocking(session);
  DBNode* catalog = OpenOrCreateCatalog(session, catalogFile, true);
  if (!catalog) return kExitError;

  DBNode* updateDisk = nullptr;
  if (a.values.contains("--update")) {
    // Looked up before the state is prepared, because the disk found decides between the two
    // modes.
    updateDisk = FindDisk(catalog, a.values.value("--update"));
    if (!updateDisk) {
      PrintErr(QString("Disk \"%1\" is not in catalog %2.")
                   .arg(a.values.value("--update"), catalogFile));
      return kExitError;
    }
  }
  adddisk::TAddDiskState state(tree, s);
  // Comes before the command line's choices below, which override what it sets up.
  state.Prepare(updateDisk ? adddisk::TAddDiskMode::amUpdateDisk : adddisk::TAddDiskMode::amNewDisk,
                updateDisk, catalog);
  ApplyCarry(a, state);
  // Archives are listed as the settings say unless the command line decides.
  if (a.has("--archives") || a.has("--no-archives")) state.SetBrowseArchives(a.has("--archives"));
  state.Options().ejectMedia = false;
  descfiles::TDescImport sources;
  if (a.values.contains("--description-sources")) {
    // Only the line limit is taken from the settings; the sources and their order come from the
    // option alone.
    sources = ParseSources(a.values.value("--description-sources"),
                           descfiles::DescImportFromSettings(s).lineLimit);
    // The state takes just the on/off flags, in time for its questions in ConfirmOk. The order and
    // the line limit follow with the request.
    state.Options().importSources = sources.enabled;
  }
  // An image is read from its top, hence the empty root. For a folder the symbolic links are
  // resolved first, so that its path can be expressed relative to the mount point.
  const QByteArray root =
      drive->image ? QByteArray()
                   : scan::RootPathOf(drive->mountPoint, QFileInfo(folder).canonicalFilePath());
  if (!state.SelectDrive(*drive, root)) {
    PrintErr("Scan cancelled; the catalog was not changed.");
    return kExitError;
  }
  // Applied after the drive is selected, so the name from the command line has the last word.
  if (a.values.contains("--name")) state.SetDiskName(a.values.value("--name").toUtf8());

  // A catalogued medium found again is updated or added as new as the option says; other
  // questions take --yes or are asked on the terminal.
  const bool updateFound = ifCatalogued == "update";
  // For a new disk the answer comes from --if-catalogued, where yes stands for updating. For an
  // update it is set only when --yes was given.
  if (state.Mode() == adddisk::TAddDiskMode::amNewDisk)
    Terminal().AnswerYes(updateFound);
  else if (a.has("--yes"))
    Terminal().AnswerYes(true);
  const adddisk::TOkStep step =
      state.ConfirmOk([&](const std::vector<DBNode*>& disks, DBNode*& chosen) {
        // When several catalogued disks match the medium, the first one offered is taken without
        // asking.
        chosen = disks.front();
        return updateFound ? adddisk::TDiskSelectAnswer::dsUpdate
                           : adddisk::TDiskSelectAnswer::dsAddNew;
      });
  if (step != adddisk::TOkStep::okClose) {
    PrintErr("Scan cancelled; the catalog was not changed.");
    return kExitError;
  }
  // A medium's serial number is written only when asked for on the command line.
  const bool changeSerial = a.has("--change-serial") &&
                            state.DecideSerialChange([] { return adddisk::TSerialAnswer{true}; });
  // Built once all choices are made; later changes to the state's options would come too late for
  // this request.
  scan::TScanRequest request = state.Request(changeSerial);
  if (a.values.contains("--description-sources")) request.options.descriptions = sources;

  scan::TScanOutcome outcome;
  {
    // The block ends the job, then the progress bar, then the interrupt guard, in that order. The
    // messages below therefore start on a fresh line, and SIGINT has its old action back before
    // the catalog is saved.
    TInterruptGuard interrupts;
    TTerminalProgress progress;
    adddisk::TAddDiskJob job(request, progress);
    job.Start();
    job.Wait([&] { return progress.CancelRequested(); });
    // Taken out of the job, which does not outlive the block.
    outcome = job.Outcome();
  }
  if (outcome.cancelled) {
    PrintErr("Scan cancelled; the catalog was not changed.");
    return kExitError;
  }
  // Called before the success test, so the end of a failed scan is reported too.
  adddisk::ReportScanEnd(outcome);
  if (!outcome.succeeded) return kExitError;
  if (!session.SaveCatalog(request.catalog, false)) return kExitError;
  const TDiskRec* disk = AsDisk(outcome.disk->Data);
  // Goes out through PrintErr, so the JSON or tab-separated result remains the only text sent
  // through PrintOut.
  if (outcome.ignoredItems > 0) PrintErr(scan::IgnoredItemsText(outcome.ignoredItems) + ".");
  if (a.has("--json")) {
    PrintOut(ScanJson(outcome));
    return kExitOk;
  }
  PrintOut(QString("%1\t%2 files\t%3 folders\n")
               .arg(util::DisplayText(outcome.disk->Text))
               .arg(disk->FileCount)
               .arg(disk->FolderCount));
  return kExitOk;
}

// The option list in the usage text is kept by hand beside the one Scan gives to ParseArgs; change
// both together.
const CliRegistrar kScan(
    {"scan",
     "CATALOG PATH [--name NAME] [--update DISK] [--description-sources LIST] "
     "[--carry none|disk|all] [--if-catalogued add|update] [--archives|--no-archives] "
     "[--change-serial] [--yes] [--json]",
     "catalogue the drive or folder PATH, or the ISO 9660 image file PATH, as a new disk of CATALOG (created when "
     "missing), or as a new image of DISK; LIST names the description sources in order "
     "(FILE_ID.DIZ, FILES.BBS, DESCRIPT.ION, comment, or none; an update reads by default "
     "those DISK was scanned with or had exported to it); --carry: carry "
     "descriptions over from no disk, the updated disk or every disk of the catalog "
     "(the settings decide for an update, none for a new disk); --if-catalogued: a "
     "medium already in the catalog is added as new (default) or its disk updated; "
     "--archives, --no-archives: list archives as folders or not, whatever the settings say; "
     "--change-serial: a medium added as new although it matches catalogued disks gets a "
     "new serial number as the settings allow; --yes: proceed when the medium does not "
     "match DISK or descriptions would be lost; --json: the new disk's figures as JSON (disk, files, "
     "folders, ignored_items, unreadable_folders, cut_folders)",
     Scan});

}  // namespace
}  // namespace cli
