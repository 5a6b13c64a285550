// ondrak-cli duplicates: the duplicate search of the search window, without widgets.
#include "cli/CliCommand.h"
#include "cli/HitLines.h"
#include "search/DuplicateWalk.h"
#include "search/SearchInput.h"
#include "settings/TSettings.h"

namespace cli {
namespace {

using namespace search;

// The flags start cleared, so a list replaces the default instead of adding to it. Empty parts are
// skipped before trimming: "name,,size" gives two keys, while "name, ,size" is a usage error
// because the blank part trims to an unknown key. A list of just "," yields no key, which the
// caller has to check.
TDupKeys ParseKeys(const QString& list) {
  TDupKeys keys{false, false, false, false};
  for (const QString& raw : list.split(',', Qt::SkipEmptyParts)) {
    const QString key = raw.trimmed();
    if (key == "name") keys.name = true;
    else if (key == "size") keys.size = true;
    else if (key == "date") keys.date = true;
    else if (key == "attr") keys.attributes = true;
    else throw UsageError(("--by " + list + ": name, size, date and attr expected").toStdString());
  }
  return keys;
}

// The name filter as the search window's name group takes it.
bool SetNameFilter(TSearchInput& in, const ParsedArgs& a) {
  const bool name = a.values.contains("--name"), mask = a.values.contains("--mask");
  if (name && mask) throw UsageError("--name and --mask exclude each other");
  // With neither option the input keeps its state, and the search goes on without a name filter.
  if (!name && !mask) return true;
  in.byName = true;
  in.nameMode = mask ? nmMask : nmPart;
  in.nameText = a.values.value(mask ? "--mask" : "--name");
  QString problem;
  // The validator reports through this callback. The text up to the first '\r' is kept, so a
  // message of several lines becomes one line on the terminal; a later report replaces an earlier
  // one.
  const bool valid = ValidateSearchInput(in, {}, [&](const QString&, const QString& text) {
    problem = text.section('\r', 0, 0);
    return false;
  });
  // byName is checked again because the validator works on the input itself: if the filter were
  // switched off there, the search would run over items the user meant to exclude.
  if (!valid || !in.byName) {
    PrintErr(problem.isEmpty() ? QString("The name filter is not valid.") : problem);
    return false;
  }
  return true;
}

int Duplicates(const QStringList& args) {
  const ParsedArgs a = ParseArgs(args, {"--files", "--folders", "--disks", "--archives", "--json"},
                                 {"--by", "--name", "--mask"});
  if (a.positional.isEmpty()) throw UsageError("at least one catalog file expected");
  TDuplicateCriteria c;
  c.Keys = ParseKeys(a.values.value("--by", "name,size"));
  if (!c.AnyKey()) {
    PrintErr(NoDuplicateCriterionText());
    return kExitUsage;
  }
  TSearchInput in;
  // One of these flags is enough to set the three fields, so --files alone turns folders and disks
  // off. With none of them the defaults of TSearchInput stay.
  if (a.has("--files") || a.has("--folders") || a.has("--disks")) {
    in.forFiles = a.has("--files");
    in.forFolders = a.has("--folders");
    in.forDisks = a.has("--disks");
  }
  in.skipArchiveMembers = !a.has("--archives");
  if (!SetNameFilter(in, a)) return kExitUsage;
  // The settings have to be loaded before the criteria are completed, since ArchivesAsFiles below
  // is read from them.
  settings::Live().LoadSettings();
  c.Filter = FreezeCriteria(in);
  c.ArchivesAsFiles = !settings::Live().ArchivesSortCheck;

  DBTree tree;
  // The catalogs are opened into one tree, so a single walk covers them together. The map is
  // declared ahead of the writer and the walk and outlives both.
  const auto files = OpenCatalogFiles(tree, a.positional);
  if (!files) return kExitError;
  const bool json = a.has("--json");
  int group = 0;
  THitWriter writer(*files, json);
  TDirectHost host;
  TDuplicateWalk walk(c, FreezeScope(tree, true), {}, host);
  // Called with the members of one group. Numbers start at 1, because JsonLine leaves the key out
  // for 0. In text form a blank line goes before a group unless it is the first, so three groups
  // have two blank lines and none at the end.
  walk.OnGroup = [&](const std::vector<TItemHeader*>& members) {
    QByteArray out;
    if (!json && group > 0) out += '\n';
    ++group;
    for (TItemHeader* rec : members) writer.Append(out, rec, group);
    PrintOut(out);
  };
  walk.Run();
  // Hits go out before SearchEnd writes its messages to standard error, which keeps the order
  // right where both streams end in the same place.
  std::fflush(stdout);
  return SearchEnd(walk);
}

CliRegistrar duplicates(
    {"duplicates",
     "CATALOG... [--by LIST] [--files] [--folders] [--disks] [--archives] "
     "[--name TEXT | --mask MASK] [--json]",
     "groups of items that are equal by LIST (a comma-separated subset of name,size,date,attr; "
     "default name,size), one item per line as the search command shows it and a blank line "
     "between groups, or JSON Lines with the key group; members of archives only with "
     "--archives",
     Duplicates});

}  // namespace
}  // namespace cli
