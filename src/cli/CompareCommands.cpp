// ondrak-cli compare and check: a disk against its medium, and a folder against catalogs.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <optional>

#include "cli/CliCommand.h"
#include "cli/ItemAddress.h"
#include "compare/CatalogItems.h"
#include "compare/CheckFiles.h"
#include "compare/CompareCommand.h"
#include "compare/CompareJob.h"
#include "media/FindMedia.h"
#include "media/ImageVolume.h"
#include "media/MediumPath.h"
#include "settings/TSettings.h"
#include "util/DateTime.h"
#include "util/StreamErrors.h"
#include "util/Text.h"

namespace cli {
namespace {

// Runs two commands that set files on a medium or in a folder against what catalogs record. Each
// parses its arguments, opens the catalogs into a DBTree, lets a background job do the comparing
// and waits for it. Results become TLine records, written as tab-separated text or as one JSON
// object per line, while messages go through PrintErr so that they do not mix with the data. Exit
// code 1 is taken by "there are differences", which is why an unreadable catalog needs the
// separate code 4 defined here.
constexpr int kExitNoCatalog = 4;
// A threshold of 1,048,576 bytes, not a cap: check tests it after adding all lines of one file, so
// the buffer can grow beyond it by that file's lines.
constexpr qsizetype kOutputChunk = 1 << 20;

// One output line: text cells joined by tabs ("-" for a missing value), or one JSON object
// whose missing values are null.
class TLine {
 public:
  // Only the pointer of `key` is kept, so it must outlive the line; the callers pass string
  // literals.
  void Text(const char* key, const QString& value, bool missing = false) {
    cells_.append({key, value, missing, false, 0});
  }
  // Kept as an integer so that JSON gets a number and not a quoted string.
  void Number(const char* key, int64_t value, bool missing = false) {
    cells_.append({key, QString(), missing, true, value});
  }
  // Cells come out in the order they were added, so the order of the callers' Text() and Number()
  // calls is the column order of the text form.
  QByteArray Render(bool json) const {
    if (!json) {
      QStringList out;
      for (const TCell& c : cells_) {
        QString v = c.missing ? QString("-") : c.number ? QString::number(c.value) : c.text;
        // A tab or line break inside a value would read as a new cell or a new record, so each
        // becomes a space. The JSON branch needs no such step, as the writer escapes them.
        out << v.replace('\t', ' ').replace('\n', ' ').replace('\r', ' ');
      }
      return out.join('\t').toUtf8() + '\n';
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    for (const TCell& c : cells_) {
      w.Key(c.key);
      if (c.missing) {
        w.Null();
      } else if (c.number) {
        w.Int64(c.value);
      } else {
        // A named variable keeps the bytes alive while String() reads them through the pointer.
        const QByteArray u = c.text.toUtf8();
        w.String(u.constData(), rapidjson::SizeType(u.size()));
      }
    }
    w.EndObject();
    return QByteArray(buffer.GetString(), qsizetype(buffer.GetSize())) + '\n';
  }

 private:
  // `missing` is tested first and overrides the value; after it `number` tells whether `value` or
  // `text` counts.
  struct TCell {
    const char* key;
    QString text;
    bool missing, number;
    int64_t value;
  };
  QList<TCell> cells_;
};

// The settings are loaded before the options are derived from them; in the other order the options
// would reflect whatever the live object held before.
scan::TScanOptions SettingsScanOptions() {
  settings::Live().LoadSettings();
  return scan::ScanOptionsFromSettings(settings::Live());
}

// --- compare

struct TSide {
  // A default TSide stands for the side that lacks the file. The flag keeps "no file" apart from
  // an empty file, whose size of 0 is a real value.
  bool present = false;
  int64_t size = 0;
  DosDateTime time = 0;
};

// A size is missing when its side is absent, but a time is missing when its text is empty, so a
// present file can show a size and still have "-" for a time. A new file of 0 bytes gives "-" as
// catalog_size and "0" as medium_size.
QByteArray CompareLine(const char* status, const QString& path, const TSide& catalog,
                       const TSide& medium, bool json) {
  TLine line;
  line.Text("status", status);
  line.Text("path", path);
  line.Number("catalog_size", catalog.size, !catalog.present);
  line.Number("medium_size", medium.size, !medium.present);
  const QString catalogTime = util::DosDateTimeText(catalog.time);
  const QString mediumTime = util::DosDateTimeText(medium.time);
  line.Text("catalog_time", catalogTime, catalogTime.isEmpty());
  line.Text("medium_time", mediumTime, mediumTime.isEmpty());
  return line.Render(json);
}

QString DiskPath(TItemHeader* rec) { return util::DisplayText(compare::PathInDisk(rec)); }

TSide CatalogSide(TItemHeader* rec) {
  return {true, compare::CatalogSize(rec), compare::CatalogWriteTime(rec)};
}

// Lines are grouped by status, in the order new, same (only with --all), changed, deleted; they
// are not merged into one order by path.
void PrintCompare(DBNode* node, const compare::TCompareResult& r, bool all, bool json) {
  QByteArray out;
  QByteArray base = ItemPath(node->Data, true, false);
  // The disk itself has the path "\", and a separator is added before each name below. Cleared,
  // the base gives "\a.jpg" for a file in the root instead of "\\a.jpg"; a base of "\photos" gives
  // "\photos\a.jpg".
  if (base == "\\") base.clear();
  for (int i = 0; i < r.newFiles.count(); ++i) {
    const compare::TNewFile& f = r.newFiles.at(i);
    const QByteArray path = base + r.newFiles.folders[f.folder].catalogPath + '\\' + f.name;
    out += CompareLine("new", util::DisplayText(path), {}, {true, f.size, f.writeTime}, json);
  }
  if (all)
    for (const compare::TMatch& m : r.same)
      out += CompareLine("same", DiskPath(m.rec), CatalogSide(m.rec), {true, m.size, m.writeTime},
                         json);
  for (const compare::TMatch& m : r.changed)
    out += CompareLine("changed", DiskPath(m.rec), CatalogSide(m.rec),
                       {true, m.size, m.writeTime}, json);
  for (TItemHeader* rec : r.deleted)
    out += CompareLine("deleted", DiskPath(rec), CatalogSide(rec), {}, json);
  PrintOut(out);
}

// The folder of the medium that holds what a node catalogues, with the medium's file
// drive and, for a disk image, the image file.
struct TMediumFolder {
  QString folder;
  media::TDrive drive;
  // Empty for a folder or a drive; Compare() uses that to tell whether an image has to be read.
  QString image;
};

// The folder of the medium for `node`: below --medium DIR, in --medium IMAGE, or where the
// medium is found.
std::optional<TMediumFolder> MediumOf(DBNode* node, const ParsedArgs& a) {
  // An explicit --medium is final: when it leads nowhere the result is empty, with no search
  // through the drives.
  if (a.values.contains("--medium")) {
    const QString dir = QFileInfo(a.values.value("--medium")).absoluteFilePath();
    // Only an existing regular file counts as an image. A path that does not exist therefore takes
    // the folder branch.
    if (QFileInfo(dir).isFile()) {
      // The folder is a path inside the image, so it starts from "/" and not from the place of the
      // image file.
      const std::optional<QString> folder = media::MediumPath("/", ItemPath(node->Data, true, false));
      if (!folder) return std::nullopt;
      return TMediumFolder{*folder, media::ImageDrive(dir), dir};
    }
    const std::optional<QString> folder =
        media::MediumPath(dir, ItemPath(node->Data, true, false));
    // The drive is needed besides the folder, because the rules for reading the medium are derived
    // from it in Compare().
    const std::optional<media::TDrive> drive = scan::DriveOf(dir);
    if (!folder || !drive) return std::nullopt;
    return TMediumFolder{*folder, *drive, {}};
  }
  const media::TFoundMedia found = media::FindMedia(node, true, false);
  if (found.result != media::TFoundMedia::fmFound) return std::nullopt;
  const std::optional<QString> folder = compare::MediumFolderOf(node, found.drive.mountPoint);
  if (!folder) return std::nullopt;
  return TMediumFolder{*folder, found.drive, {}};
}

// Checks go from arguments to catalog, item and medium, and each failure returns its own code
// before the job starts. Results are printed only after a complete run, so an interrupted compare
// leaves no partial list.
int Compare(const QStringList& args) {
  const ParsedArgs a = ParseArgs(args, {"--all", "--json"}, {"--medium"});
  if (a.positional.size() < 2 || a.positional.size() > 3)
    throw UsageError("a catalog file, a disk and an optional folder path expected");
  DBTree tree;
  DBNode* catalog = OpenCatalog(tree, a.positional[0]);
  if (!catalog) return kExitNoCatalog;
  // value(2) gives a null string when PATH is left out, where an index would be out of range.
  const TItemAddress item = ResolveItem(catalog, a.positional[1], a.positional.value(2));
  if (!item.node) return kExitUsage;
  if (item.entry || !compare::CanCompare(item.node->Data)) {
    PrintErr(QString("\"%1\" is no folder of disk \"%2\".").arg(a.positional.value(2), a.positional[1]));
    return kExitUsage;
  }
  const scan::TScanOptions options = SettingsScanOptions();
  const auto medium = MediumOf(item.node, a);
  QString why;
  // The image is tried before the job so that the user gets the reason it cannot be read, not just
  // the message that nothing was found.
  if (medium && !medium->image.isEmpty() && !media::ReadImageVolume(medium->image, &why)) {
    PrintErr(media::UnreadableImageText(medium->image, why));
    return kExitNoMedium;
  }
  if (!medium) {
    PrintErr("The media of disk \"" + a.positional[1] + "\" was not found.");
    return kExitNoMedium;
  }
  compare::TCompareProgress quiet;
  compare::TCompareResult r;
  try {
    // As the desktop runs it: a background job, waited for.
    const TChainHold hold({ItemDiskNode(item.node->Data)});
    // The lambda uses locals by reference, which holds only because this call returns after the
    // job has ended.
    jobs::RunAndWait([&] {
      r = compare::CompareWithMedium(item.node, QFile::encodeName(medium->folder),
                                     scan::MediumRulesOf(medium->drive, options), quiet,
                                     medium->image);
    });
  } catch (const EStreamError& e) {
    PrintErr(e.message());
    return kExitNoCatalog;
  }
  // Both endings return the same code; only the message tells a medium lost on the way from one
  // that could not be read.
  if (r.end != compare::TCompareEnd::ceDone) {
    PrintErr(r.end == compare::TCompareEnd::ceLost
                 ? "The media could no longer be read, so the compare was stopped."
                 : compare::UnreadableText(medium->folder, medium->image, r));
    return kExitNoMedium;
  }
  PrintCompare(item.node, r, a.has("--all"), a.has("--json"));
  std::fflush(stdout);
  // Decided by the result and not by the lines printed: with --all an unchanged disk prints "same"
  // lines and still returns 0.
  if (r.Unchanged()) {
    PrintErr(compare::NoChangesText(item.node));
    return kExitOk;
  }
  return kExitError;
}

CliRegistrar compareCommand(
    {"compare", "CATALOG DISK [PATH] [--medium DIR|IMAGE] [--all] [--json]",
     "compares a disk (or its folder PATH) with its medium, found as the program finds it or "
     "given as DIR, the folder holding the disk's root, or as an ISO 9660 image file. One line per new, changed and deleted "
     "file (--all: same files too): status, path in the disk, size in the catalog and on the "
     "medium, time in the catalog and on the medium; --json gives JSON Lines. Exit 0: no "
     "changes, 1: changes, 2: usage, 3: the medium was not found or could not be read, "
     "4: the catalog could not be read",
     Compare});

// --- check

compare::TCheckOptions CheckOptions(const ParsedArgs& a) {
  compare::TCheckOptions o;
  o.subfolders = !a.has("--no-subfolders");
  if (a.values.contains("--same")) {
    // A given list replaces the defaults instead of adding to them: "--same attr" asks for equal
    // attributes and ignores size and date.
    o.sameSize = o.sameDate = o.sameAttr = false;
    for (const QString& part : a.values.value("--same").split(',', Qt::SkipEmptyParts)) {
      const QString p = part.trimmed();
      if (p == "size") o.sameSize = true;
      else if (p == "date") o.sameDate = true;
      else if (p == "attr") o.sameAttr = true;
      else throw UsageError(("--same " + p + ": size, date and attr expected").toStdString());
    }
  }
  return o;
}

int Check(const QStringList& args) {
  const ParsedArgs a =
      ParseArgs(args, {"--no-subfolders", "--json"}, {"--same", "--disk"});
  if (a.positional.size() < 2) throw UsageError("catalog files and a folder expected");
  const compare::TCheckOptions options = CheckOptions(a);
  // The last argument is the folder and all before it are catalogs, so at least two are required.
  const QString folder = QFileInfo(a.positional.last()).absoluteFilePath();
  if (!QFileInfo(folder).isDir()) {
    PrintErr("Folder \"" + compare::CheckFolderText(a.positional.last()) + "\" does not exist!");
    return kExitUsage;
  }
  DBTree tree;
  QHash<const DBNode*, QString> files;
  for (const QString& file : a.positional.mid(0, a.positional.size() - 1)) {
    DBNode* cat = OpenCatalog(tree, file);
    // One unreadable catalog ends the command before any line is printed, as its files would
    // otherwise be reported as new.
    if (!cat) return kExitNoCatalog;
    files.insert(cat, file);
  }
  const QStringList names = a.valuesOf("--disk");
  std::vector<DBNode*> disks;
  for (DBNode* cat : tree.roots())
    for (DBNode* d : cat->children())
      if (AsDisk(d->Data) && (names.isEmpty() || names.contains(util::DisplayText(d->Text))))
        disks.push_back(d);
  // A name has to exist in at least one catalog, not in each. A misspelt one is refused here,
  // since it would only narrow the search unnoticed.
  for (const QString& name : names) {
    bool known = false;
    for (DBNode* cat : tree.roots()) known = known || FindDisk(cat, name);
    if (!known) throw UsageError(("--disk " + name + ": no catalog has such a disk").toStdString());
  }

  const bool json = a.has("--json");
  QByteArray out;
  // Starts true, so a folder without files ends with exit code 0 and a message.
  bool allSame = true;
  // Lines go out as the files are told: a common name can give very many.
  const auto told = [&](const compare::TNewFiles& checked, int f,
                        const std::vector<compare::TCheckMatch>& matches) {
    const QString path = checked.RelativePath(f);
    // A file without a match still gets all five cells, three of them missing, so the columns stay
    // aligned.
    if (matches.empty()) {
      TLine line;
      line.Text("status", "new");
      line.Text("path", path);
      line.Text("catalog", QString(), true);
      line.Text("disk", QString(), true);
      line.Text("disk_path", QString(), true);
      out += line.Render(json);
    }
    // One equal match is enough: a file with one "same" and two "changed" lines counts as found.
    // Without matches this stays false and the exit code becomes 1.
    bool same = false;
    for (const compare::TCheckMatch& m : matches) {
      DBNode* disk = ItemDiskNode(m.rec);
      TLine line;
      line.Text("status", m.equal ? "same" : "changed");
      line.Text("path", path);
      line.Text("catalog", files.value(disk->rootNode()));
      line.Text("disk", util::DisplayText(disk->Text));
      line.Text("disk_path", DiskPath(m.rec));
      out += line.Render(json);
      same = same || m.equal;
    }
    allSame = allSame && same;
    if (out.size() >= kOutputChunk) {
      PrintOut(out);
      out.clear();
    }
  };
  compare::TCheckResult r;
  try {
    // The job calls `told`, which changes `out` and `allSame`, so neither may be touched here
    // between Start() and Wait().
    compare::TCheckJob job(folder, disks, options, compare::CheckRulesOf(folder), told);
    job.Start();
    job.Wait();
    // A failure inside the job is thrown again here to reach the handler below, and before the
    // result is taken. Chunks already printed by then stay printed.
    if (job.Failure()) std::rethrow_exception(job.Failure());
    r = std::move(job.Result());
  } catch (const EStreamError& e) {
    PrintErr(e.message());
    return kExitNoCatalog;
  }
  // Writes the rest, which stayed below the chunk size.
  PrintOut(out);
  std::fflush(stdout);
  if (r.Empty())
    PrintErr(compare::NoFilesText(folder));
  return allSame ? kExitOk : kExitError;
}

CliRegistrar checkCommand(
    {"check", "CATALOG... FOLDER [--no-subfolders] [--same LIST] [--disk NAME]... [--json]",
     "looks up every file of FOLDER (and its sub-folders) by name in the catalogs (or their "
     "disks NAME): one line per file not found (new) and per catalogued file of its name, "
     "found the same (same) or by name only (changed), with its path below FOLDER and where "
     "it was found (catalog, disk, path in the disk); --json gives JSON Lines. LIST: what "
     "must be equal besides the name, of size,date,attr (default size,date). Exit 0 when "
     "every file was found the same somewhere, 1 otherwise, 2 for usage errors and a FOLDER "
     "that does not exist, 4 when a catalog could not be read",
     Check});

}  // namespace
}  // namespace cli
