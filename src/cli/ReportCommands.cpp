// ondrak-cli report: a custom report of a catalog, a disk, a folder or a saved selection,
// written as the report generator's text export writes it.
#include <QDateTime>
#include <QFile>
#include <cstdio>

#include "browse/UserColumns.h"
#include "catalogfile/CatalogReader.h"
#include "cli/CliCommand.h"
#include "cli/ItemAddress.h"
#include "reports/CustomTree.h"
#include "reports/CustomLayoutFile.h"
#include "reports/TextExport.h"
#include "reports/UserListColumns.h"
#include "settings/SettingsStore.h"
#include "settings/TSettings.h"
#include "util/StreamErrors.h"
#ifdef ONDRAK_REPORT_PDF
#include "reports/print/ReportPainting.h"
#endif

namespace cli {
namespace {

using namespace reports;

// Keys are looked up one by one, so the printed columns keep the order of the list and a key given
// twice gives two columns. Empty pieces are dropped before the check: "name,,size" gives two
// columns, while "" and "," are refused.
std::vector<TPrintedColumn> ParseColumns(const QString& list) {
  const std::vector<TSourceColumn> all = UserListColumns();
  std::vector<TPrintedColumn> columns;
  const QStringList keys = list.split(u',', Qt::SkipEmptyParts);
  if (keys.isEmpty()) throw UsageError("--columns: at least one column expected");
  for (const QString& key : keys) {
    const int c = browse::UserColumns().ColumnOfKey(key.trimmed());
    if (c < 0)
      throw UsageError(QString("--columns %1: name, ext, size, date, location, media, folder, "
                               "category or description expected").arg(key).toStdString());
    // The index found by ColumnOfKey is used on the list from UserListColumns, so both lists must
    // hold the columns in the same order.
    columns.push_back({c, all[c].caption, all[c].align});
  }
  return columns;
}

// Only switches headings off; a level that is not named keeps what the caller set before, and an
// empty list changes nothing. Case and surrounding spaces are ignored, but the error quotes the
// word as it was typed.
void ApplyNoHeaders(const QString& list, TStreamOptions& o) {
  for (const QString& word : list.split(u',', Qt::SkipEmptyParts)) {
    const QString w = word.trimmed().toLower();
    if (w == "catalog") o.catalogHeadings = false;
    else if (w == "disk") o.diskHeadings = false;
    else if (w == "folder") o.folderHeadings = false;
    else throw UsageError(QString("--no-headers %1: catalog, disk or folder expected").arg(word).toStdString());
  }
}

// The header's date: SOURCE_DATE_EPOCH (UTC) when set, so that outputs compare equal.
QString HeaderDate() {
  // toLongLong leaves ok false for an unset, empty or non-numeric variable, and the local time is
  // used then. A value of 0 counts as set and gives 1970-01-01 00:00 UTC.
  bool ok = false;
  const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
  if (ok) return ReportDateTime(QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC));
  return ReportDateTime(QDateTime::currentDateTime());
}

// The part of the copy a report covers; nullptr after printing why.
TCustomNode* SelectTarget(TCustomTree& copy, DBNode* cat, const ParsedArgs& a) {
  // The positionals are CATALOG [DISK [PATH]] OUT, so their number tells what was given: 2 means
  // the whole catalog, 3 adds a disk at index 1, 4 adds a folder at index 2. With --crp this
  // function is not called.
  DBNode* node = cat;
  if (a.positional.size() >= 3) {
    node = FindDisk(cat, a.positional[1]);
    if (!node) {
      PrintErr(QString("Disk \"%1\" is not in catalog %2.").arg(a.positional[1], a.positional[0]));
      return nullptr;
    }
  }
  if (a.positional.size() == 4) {
    DBNode* folder = FindFolder(node, a.positional[2]);
    if (!folder) {
      PrintErr(QString("Folder \"%1\" is not on disk \"%2\".").arg(a.positional[2], a.positional[1]));
      return nullptr;
    }
    node = folder;
  }
  TCustomNode* target = copy.NodeFor(node);
  if (a.has("--no-subfolders")) {
    // The order matters here: the target is switched on first, then CopyChildren runs on it, and
    // only then can the loop go over target->children and switch each direct child off again.
    copy.SetFilesIncluded(target, 1, true);
    copy.CopyChildren(target);
    for (auto& c : target->children) copy.SetFilesIncluded(c.get(), 1, false);
  } else {
    copy.SetFilesIncluded(target, 0, true);
  }
  return target;
}

#if defined(ONDRAK_REPORT_PDF) || defined(ONDRAK_PAINTING_TWIN)
const QStringList kFormats{"text", "tab", "comma", "csv", "pdf"};
#else
// Without pdf in this list, Report refuses --format pdf, and DefaultFormat treats an OUT name
// ending in .pdf as text.
const QStringList kFormats{"text", "tab", "comma", "csv"};
#endif

// Used when --format is absent. The tab and comma formats are never chosen from a file name, so
// they need the option.
QString DefaultFormat(const QString& out) {
  if (IsCsvFileName(out)) return "csv";
  if (kFormats.contains("pdf") && out.endsWith(".pdf", Qt::CaseInsensitive)) return "pdf";
  return "text";
}

#ifdef ONDRAK_REPORT_PDF
// The printed layout as a PDF file, on the report settings' paper (A4 where the settings
// leave it to the printer).
int WritePdf(TLineStream& stream, const TReportSettings& settings, const QString& dateText,
             const QString& out) {
  const TComposeOptions options = MakeComposeOptions(
      settings, dateText, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}));
  QString error;
  if (WriteReportPdf(stream, options, out, &error) != TExportResult::Done) {
    PrintErr(QString("Cannot write %1: %2").arg(out, error));
    return kExitError;
  }
  return kExitOk;
}
#endif

// Shared by Report and ReportPaints, so that both read a command line the same way. The first list
// holds plain flags, the second the options that take a value.
ParsedArgs ParseReportArgs(const QStringList& args) {
  return ParseArgs(args, {"--no-subfolders", "--sort"}, {"--crp", "--columns", "--no-headers", "--title", "--format"});
}

// An explicit --format wins and is not checked here. The default is worked out even then, and
// ReportPaints calls this before the positionals have been counted, so the test for an empty list
// must stay: last() may not be called on an empty list.
QString FormatOf(const ParsedArgs& a) {
  return a.values.value("--format", a.positional.isEmpty() ? QString() : DefaultFormat(a.positional.last()));
}

// Only the printed layout needs fonts; the text formats start without a display layer.
bool ReportPaints(const QStringList& args) {
  try {
    return FormatOf(ParseReportArgs(args)) == "pdf";
  } catch (const UsageError&) {
    // A bad command line is not reported from here; Report parses the same arguments again and
    // lets the usage error out.
    return false;
  }
}

// Writes the report as `format` asks to `out` (- for stdout).
int WriteOut(TLineStream& stream, const TExportOptions& exportOptions,
             const TReportSettings& reportSettings, const QString& format, const QString& out) {
#ifdef ONDRAK_REPORT_PDF
  // PDF is handled before the test for "-", because Report has already refused that combination.
  if (format == "pdf") return WritePdf(stream, reportSettings, exportOptions.dateTime, out);
#else
  Q_UNUSED(reportSettings);
  Q_UNUSED(format);
#endif
  if (out == "-") {
    QFile stdoutFile;
    // With the default handle flags QFile does not close stdout when it goes out of scope.
    stdoutFile.open(stdout, QIODevice::WriteOnly);
    // The flush belongs to the test: buffered bytes may fail only when they are really written,
    // for instance on a full disk.
    if (WriteReport(stream, exportOptions, stdoutFile) != TExportResult::Done ||
        !stdoutFile.flush()) {
      PrintErr("Cannot write the report: " + stdoutFile.errorString());
      return kExitError;
    }
    return kExitOk;
  }
  QString error;
  if (ExportReportFile(stream, exportOptions, out, {}, &error) != TExportResult::Done) {
    PrintErr(QString("Cannot write %1: %2").arg(out, error));
    return kExitError;
  }
  return kExitOk;
}

// The command line is checked completely before settings or catalog are touched, so a usage error
// leaves with nothing opened. Later failures return kExitError instead of throwing UsageError.
int Report(const QStringList& args) {
  const ParsedArgs a = ParseReportArgs(args);
  const bool crp = a.values.contains("--crp");
  // With --crp the layout file makes the selection, so exactly CATALOG and OUT may remain.
  if (a.positional.size() < 2 || a.positional.size() > 4 || (crp && a.positional.size() != 2))
    throw UsageError("a catalog file, optionally a disk and a folder (not with --crp), then OUT");
  const QString out = a.positional.last();
  const QString format = FormatOf(a);
  if (!kFormats.contains(format))
    throw UsageError(("--format: " + kFormats.join(", ") + " expected").toStdString());
  if (format == "pdf" && out == "-") throw UsageError("--format pdf: a file name expected for OUT");

  TStreamOptions options;
  options.columns = ParseColumns(a.values.value("--columns", "name,ext,size,date,location,media,folder,category,description"));
  options.title = a.values.value("--title", "Custom Report");
  options.sort = a.has("--sort");
  // Set before ApplyNoHeaders runs, so that --no-headers folder can still switch it off.
  options.folderHeadings = true;
  ApplyNoHeaders(a.values.value("--no-headers"), options);

  settings::Live().LoadSettings();
  const settings::SettingsStore store;
  const TReportSettings reportSettings = LoadReportSettings(store);
  TExportOptions exportOptions = ExportOptionsFrom(LoadReportGenValues(store), reportSettings);
  // Both csv and pdf end up with asSpaces here; csv is told apart by its own flag on the next
  // line, pdf by the format string that WriteOut gets.
  exportOptions.sep = format == "tab" ? asTab : format == "comma" ? asComma : asSpaces;
  exportOptions.csv = format == "csv";
  exportOptions.formattedSizes = options.formattedSizes = settings::Live().FormattedSizesCheck;
  exportOptions.dateTime = HeaderDate();

  DBTree tree;
  DBNode* cat = OpenCatalog(tree, a.positional[0]);
  if (!cat) return kExitError;
  // Declared outside the try block so that ReleaseGathered also runs after an EStreamError. If
  // Gather itself throws, this is still the empty value; the early returns inside the block all
  // come before Gather.
  TGathered gathered;
  int rc = kExitOk;
  try {
    TCustomTree copy(tree);
    // Stays null with --crp, where LoadLayoutFile has worked on the copy and Gather is given no
    // starting node.
    TCustomNode* from = nullptr;
    if (crp) {
      if (!LoadLayoutFile(copy, a.values.value("--crp"))) return kExitError;
    } else if (!(from = SelectTarget(copy, cat, a))) {
      return kExitError;
    }
    // Chains not in memory are read as the report reaches them and let go after.
    gathered = copy.Gather({}, from, true);
    // Only the items are moved out; onFile stays in gathered, which is still needed after the
    // block.
    const TReportList list =
        UserListReportList(std::move(gathered.items), options.formattedSizes, gathered.onFile);
    TLineStream stream(list, options);
    // Sorting has to be finished before WriteOut starts to read from the stream.
    if (options.sort) stream.SortBySource();
    rc = WriteOut(stream, exportOptions, reportSettings, format, out);
  } catch (const EStreamError& e) {
    PrintErr(QString("%1: %2").arg(a.positional[0], e.message()));
    rc = kExitError;
  }
  ReleaseGathered(gathered);
  return rc;
}

CliRegistrar report({"report",
                     "CATALOG [DISK [PATH]] [--crp FILE] [--no-subfolders] [--columns LIST] [--sort] "
                     "[--no-headers catalog,disk,folder] [--title TEXT] [--format text|tab|comma|csv|pdf] OUT",
                     "a custom report as a text file (OUT - for stdout) or as printed, in a PDF file",
                     Report, ReportPaints});

}  // namespace
}  // namespace cli
