// ondrak-cli describe and set-category: an item's description, category and flags set
// from a script, through the same write-back as the properties dialog, and saved.
#include <QFile>

#include "categories/CategoryBits.h"
#include "cli/CliCatalogs.h"
#include "cli/CliCommand.h"
#include "cli/ItemAddress.h"
#include "properties/ItemEdits.h"
#include "util/StreamErrors.h"
#include "util/Text.h"

namespace cli {
namespace {

// The item at DISK PATH of the catalog; prints why when there is none.
TItemAddress ItemAt(DBNode* catalog, const QString& disk, const QString& path) {
  // The whole check rests on one address. A path that ends in a folder inside an archive comes
  // back with a node and a non-empty memberFolder; that case is turned into an empty address here,
  // so callers need to test only node.
  const TItemAddress a = ResolveItem(catalog, disk, path);
  if (a.node && !a.memberFolder.isEmpty()) {
    PrintErr(QString("\"%1\" is a folder of archive members, not an item.").arg(path));
    return {};
  }
  return a;
}

// Reads until the input is closed and decodes it as UTF-8. Nothing is trimmed, so a line break at
// the end of piped text is handed on with it.
QString ReadStdin() {
  QFile in;
  if (!in.open(stdin, QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(in.readAll());
}

// The text is fetched before the catalog is opened, so nothing is held open while stdin is being
// read.
int Describe(const QStringList& args) {
  const ParsedArgs a = ParseArgs(args, {});
  if (a.positional.size() != 4)
    throw UsageError("a catalog, a disk, a path and the text (- for stdin) expected");
  const QString text = a.positional[3] == "-" ? ReadStdin() : a.positional[3];
  CliSession s;
  DBNode* cat = OpenOrCreateCatalog(s.session, a.positional[0], false);
  if (!cat) return kExitError;
  try {
    const TItemAddress item = ItemAt(cat, a.positional[1], a.positional[2]);
    if (!item.node) return kExitError;
    // A false result ends the command successfully without a save, so the file on disk is not
    // rewritten for it. Only a true result goes on to SaveCatalog below.
    if (!properties::StoreDescription(item.node, item.entry, text)) return kExitOk;
  } catch (const EStreamError& e) {
    PrintErr(e.message());
    return kExitError;
  }
  return s.session.SaveCatalog(cat, false) ? kExitOk : kExitError;
}

// --category N|NAME|none: the category number, or -1 (message printed) when there is none.
int CategoryNumberOf(const TCatalogRec* c, const QString& given) {
  // Tested before names, so a category that is itself called "none" can be chosen only by its
  // number. 0 is the number that stands for no category.
  if (given.compare("none", Qt::CaseInsensitive) == 0) return 0;
  bool isNumber = false;
  const int number = given.toInt(&isNumber);
  // Text that reads as an integer is compared with numbers alone: "7" finds category number 7, not
  // one named "7". Other text must equal the whole name, case included, and the first match wins.
  for (const TCategory& cat : c->Categories)
    if (isNumber ? cat.Number == number : util::DisplayText(cat.Name) == given) return cat.Number;
  PrintErr(QString("The catalog has no category \"%1\".").arg(given));
  return -1;
}

// Works out the new byte completely in a local variable and stores it once. An unknown category or
// an undefined flag therefore returns before the record or the file is touched.
int SetCategory(const QStringList& args) {
  // --flag takes two words, its number and on or off: taken out before the usual parsing.
  QStringList rest;
  QList<QPair<int, bool>> flags;
  // For "--flag 2 on" at index 1, the number is at 2 and the state at 3. The step of 2 below and
  // the loop's own increment then move on to index 4.
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] != "--flag") {
      rest << args[i];
      continue;
    }
    if (i + 2 >= args.size()) throw UsageError("--flag takes a flag number and on or off");
    const QString state = args[i + 2].toLower();
    if (state != "on" && state != "off") throw UsageError("--flag takes a flag number and on or off");
    bool ok = false;
    const int flag = args[i + 1].toInt(&ok);
    // This range is what makes the FlagNames[flag - 1] lookup further down valid, so it has to
    // hold before a flag enters the list.
    if (!ok || flag < 1 || flag > categories::kFlagCount) {
      PrintErr(QString("Flag %1 does not exist: flags are numbered 1 to 3.").arg(args[i + 1]));
      return kExitError;
    }
    flags.append({flag, state == "on"});
    i += 2;
  }
  const ParsedArgs a = ParseArgs(rest, {}, {"--category"});
  const QStringList& positional = a.positional;
  if (positional.size() != 3) throw UsageError("a catalog, a disk and a path expected");
  if (!a.values.contains("--category") && flags.isEmpty())
    throw UsageError("--category or --flag expected");

  CliSession s;
  DBNode* cat = OpenOrCreateCatalog(s.session, positional[0], false);
  if (!cat) return kExitError;
  const TCatalogRec* c = AsCatalog(cat->Data);
  try {
    const TItemAddress item = ItemAt(cat, positional[1], positional[2]);
    if (!item.node) return kExitError;
    TItemHeader* rec = item.record();
    if (!AsFile(rec) && !AsFolder(rec)) {
      PrintErr("Only folders and files carry a category and flags.");
      return kExitError;
    }
    // Starts from the stored value, so a flag or category that is not mentioned on the command
    // line keeps its state.
    uint8_t byte = AsFile(rec) ? AsFile(rec)->Category : AsFolder(rec)->Category;
    if (a.values.contains("--category")) {
      const int number = CategoryNumberOf(c, a.values["--category"]);
      if (number < 0) return kExitError;
      byte = categories::WithNumber(byte, static_cast<uint8_t>(number));
    }
    // Flags are applied in the order given: "--flag 1 on --flag 1 off" leaves flag 1 cleared.
    // Setting needs a name for the flag in the catalog, while clearing is allowed without one.
    for (const auto& [flag, on] : flags) {
      if (on && c->FlagNames[flag - 1].isEmpty()) {
        PrintErr(QString("Flag %1 is not defined in the catalog.").arg(flag));
        return kExitError;
      }
      byte = on ? byte | categories::FlagBit(flag) : byte & ~categories::FlagBit(flag);
    }
    if (!properties::StoreCategory(rec, byte)) return kExitOk;
  } catch (const EStreamError& e) {
    PrintErr(e.message());
    return kExitError;
  }
  return s.session.SaveCatalog(cat, false) ? kExitOk : kExitError;
}

// The registrars are namespace-scope objects built at program start, which is how a command
// becomes known without a call from elsewhere.
CliRegistrar describe({"describe", "CATALOG DISK PATH TEXT",
                       "set the description of the item at PATH (\\ for the disk itself); "
                       "TEXT - reads it from stdin, an empty TEXT removes it",
                       Describe});
CliRegistrar setCategory({"set-category",
                          "CATALOG DISK PATH [--category N|NAME|none] [--flag N on|off]...",
                          "give the folder or file at PATH a category and set or clear its flags",
                          SetCategory});

}  // namespace
}  // namespace cli
