// ondrak-cli search: the search window's criteria and walk, without widgets.
#include <QRegularExpression>

#include "cli/CliCommand.h"
#include "cli/HitLines.h"
#include "cli/ItemAddress.h"
#include "search/CategoryChoices.h"
#include "search/FileTypes.h"
#include "search/SearchInput.h"
#include "search/SearchWalk.h"
#include "util/Text.h"

namespace cli {
namespace {

using namespace search;

// Marked noreturn so that functions such as ParseField may end in a call to it without a return
// value.
[[noreturn]] void Bad(const QString& option, const QString& value, const QString& why) {
  throw UsageError(QString("%1 %2: %3").arg(option, value, why).toStdString());
}

// N with an optional unit K, M, G or T (1024-based).
TSizeValue ParseSize(const QString& option, const QString& text) {
  // The number is kept as text and the unit as an index: "1.5 kB" gives "1.5" and 1, "4T" gives
  // "4" and 4. The B is optional and letter case does not matter; a sign is not accepted.
  static const QRegularExpression re("^\\s*([0-9]+(?:\\.[0-9]+)?)\\s*([KMGT]?)B?\\s*$",
                                     QRegularExpression::CaseInsensitiveOption);
  const auto m = re.match(text);
  if (!m.hasMatch()) Bad(option, text, "a number with an optional unit K, M, G or T expected");
  const QString unit = m.captured(2).toUpper();
  // The place of the letter in "KMGT" plus one is the unit's number, so this string has to follow
  // the order of the size units that start with suBytes.
  const int u = unit.isEmpty() ? int(suBytes) : QString("KMGT").indexOf(unit) + 1;
  return {m.captured(1), u};
}

void SetSize(TSearchInput& in, const QString& expr) {
  const QString opt = "--size";
  in.bySize = true;
  QString e = expr.trimmed();
  const bool negated = e.startsWith('!');
  if (negated) e = e.mid(1);
  // Ranges are recognized first. "!10K..2M" loses its "!", is split at position 3 and becomes not
  // between 10K and 2M. An open end such as "..5" is refused by ParseSize, which wants a number on
  // both sides.
  const int dots = e.indexOf("..");
  if (dots >= 0) {
    in.sizeMode = negated ? smNotBetween : smBetween;
    in.size1 = ParseSize(opt, e.left(dots));
    in.size2 = ParseSize(opt, e.mid(dots + 2));
    return;
  }
  // Only a range can be negated. The test for an empty text also protects the access to the first
  // character below.
  if (negated || e.isEmpty()) Bad(opt, expr, "=N, <N, >N, A..B or !A..B expected");
  const QChar op = e[0];
  if (op == '=') in.sizeMode = smEqual;
  else if (op == '<') in.sizeMode = smSmaller;
  else if (op == '>') in.sizeMode = smLarger;
  else Bad(opt, expr, "=N, <N, >N, A..B or !A..B expected");
  in.size1 = ParseSize(opt, e.mid(1));
}

// A date or time range: PREFIX:V, V1..V2 or !V1..V2, with `prefixes` naming the modes
// 0 (on / at), 1 (before) and 2 (after).
template <typename T>
void ParseRange(const QString& option, const QString& expr, const QStringList& prefixes,
                T (*parse)(const QString&), int& mode, T& v1, T& v2) {
  // Shared by --date and --time, which differ in the value parser and in the word for mode 0.
  // `mode`, `v1` and `v2` may already be written when the value is refused; that does no harm to a
  // caller, since the refusal is an exception.
  QString e = expr.trimmed();
  const bool negated = e.startsWith('!');
  if (negated) e = e.mid(1);
  const int dots = e.indexOf("..");
  if (dots >= 0) {
    mode = negated ? rmNotBetween : rmBetween;
    v1 = parse(e.left(dots));
    v2 = parse(e.mid(dots + 2));
  } else {
    const int colon = e.indexOf(':');
    // Splits at the first colon only, so "at:10:30" yields the prefix "at" and the value "10:30".
    // The prefix's place in the list is the mode; a negated single value, a missing colon and an
    // unknown prefix all end as -1.
    mode = negated || colon < 0 ? -1 : prefixes.indexOf(e.left(colon));
    if (mode < 0)
      Bad(option, expr, QString("%1:V, V1..V2 or !V1..V2 expected").arg(prefixes.join(":V, ")));
    // Both ends get the single value, so one validity check serves ranges and single values alike.
    v1 = v2 = parse(e.mid(colon + 1));
  }
  if (!v1.isValid() || !v2.isValid()) Bad(option, expr, "not a valid value");
}

QDate ParseDate(const QString& s) { return QDate::fromString(s.trimmed(), "yyyy-MM-dd"); }
QTime ParseTime(const QString& s) {
  const QString t = s.trimmed();
  // Tries hours and minutes first, then seconds as well. Text that fits neither gives an invalid
  // time, which ParseRange refuses.
  QTime v = QTime::fromString(t, "HH:mm");
  return v.isValid() ? v : QTime::fromString(t, "HH:mm:ss");
}

// Times are offered without "accessed", so the caller says whether that word is allowed.
int ParseField(const QString& option, const QString& value, bool withAccessed) {
  if (value == "created") return dfCreated;
  if (value == "modified") return dfModified;
  if (withAccessed && value == "accessed") return dfAccessed;
  Bad(option, value, withAccessed ? "created, modified or accessed expected"
                                  : "created or modified expected");
}

int ParseCount(const QString& option, const QString& value, int low, int high) {
  bool ok = false;
  const int n = value.toInt(&ok);
  // Both bounds are allowed values. Text that is no integer, or one too large for int, clears `ok`
  // and is refused the same way.
  if (!ok || n < low || n > high) Bad(option, value, QString("a number %1..%2 expected").arg(low).arg(high));
  return n;
}

void SetAttributes(TSearchInput& in, const QString& spec) {
  // The text must start with a sign, and each sign needs at least one letter after it.
  static const QRegularExpression re("^([+-][AHSRahsr]+)+$");
  if (!re.match(spec).hasMatch()) Bad("--attr", spec, "letters A H S R after + or -, e.g. +r-h");
  // A sign holds until the next one: "+rh-a" asks for read-only and hidden set and archive clear.
  // Letters not named keep the state they had.
  TTriState state = tsSet;
  for (QChar ch : spec) {
    if (ch == '+' || ch == '-') {
      state = ch == '+' ? tsSet : tsClear;
      continue;
    }
    switch (ch.toUpper().toLatin1()) {
      case 'A': in.attrArchive = state; break;
      case 'H': in.attrHidden = state; break;
      case 'S': in.attrSystem = state; break;
      default: in.attrReadOnly = state; break;
    }
  }
}

void SetName(TSearchInput& in, const ParsedArgs& a) {
  // The order matters: the index of the chosen option is stored as the name mode below, so this
  // list has to match the nm constants.
  const QStringList modes = {"--name", "--mask", "--exact", "--ext", "--type"};
  QString chosen;
  for (const QString& m : modes)
    if (a.values.contains(m)) {
      if (!chosen.isEmpty()) throw UsageError((chosen + " and " + m + " exclude each other").toStdString());
      chosen = m;
    }
  // Attributes belong to the name criterion, so --attr alone switches it on as well.
  const bool attrs = a.values.contains("--attr");
  if (chosen.isEmpty() && !attrs) return;
  in.byName = true;
  in.nameCase = a.has("--case");
  // Repeated --attr options add up, a later letter overriding an earlier one.
  for (const QString& spec : a.valuesOf("--attr")) SetAttributes(in, spec);
  if (chosen.isEmpty()) {  // attributes alone: every name
    in.nameMode = nmMask;
    in.nameText = "*";
    return;
  }
  const QString value = a.values.value(chosen);
  in.nameMode = modes.indexOf(chosen);
  if (in.nameMode == nmFileType) {
    // A file type is turned into its pattern here and kept apart from `nameText`, which this mode
    // leaves unset.
    const TFileType* type = FindFileType(value);
    if (!type) Bad(chosen, value, "no such file type");
    in.fileTypePattern = type->pattern;
  } else {
    in.nameText = in.nameMode == nmExtension ? TidyExtensionList(value) : value;
  }
}

void SetDescription(TSearchInput& in, const ParsedArgs& a) {
  // Counts whether --desc was given, not whether its text is empty, so an empty --desc still
  // excludes the other two.
  const int given = int(a.values.contains("--desc")) + int(a.has("--any-desc")) + int(a.has("--no-desc"));
  if (given > 1) throw UsageError("--desc, --any-desc and --no-desc exclude each other");
  if (given == 0) return;
  in.byDesc = true;
  in.descCase = a.has("--desc-case");
  in.descMode = a.has("--any-desc") ? dmAny : a.has("--no-desc") ? dmNone : dmText;
  in.descText = a.values.value("--desc");
}

// Date and time both switch on the one `byDate` criterion but keep their own field, mode and
// tolerance, so they can be given together or singly. The field defaults to "modified" for each.
void SetDates(TSearchInput& in, const ParsedArgs& a) {
  if (a.values.contains("--date")) {
    in.byDate = true;
    in.dateField = ParseField("--date-field", a.values.value("--date-field", "modified"), true);
    ParseRange<QDate>("--date", a.values.value("--date"), {"on", "before", "after"}, ParseDate,
                      in.dateMode, in.date1, in.date2);
    if (a.values.contains("--date-tolerance")) {
      in.dateTolerance = true;
      in.dateToleranceDays = ParseCount("--date-tolerance", a.values.value("--date-tolerance"), 0, 99);
    }
  }
  if (a.values.contains("--time")) {
    in.byDate = true;
    in.timeField = ParseField("--time-field", a.values.value("--time-field", "modified"), false);
    ParseRange<QTime>("--time", a.values.value("--time"), {"at", "before", "after"}, ParseTime,
                      in.timeMode, in.time1, in.time2);
    if (a.values.contains("--time-tolerance")) {
      in.timeTolerance = true;
      in.timeToleranceMinutes =
          ParseCount("--time-tolerance", a.values.value("--time-tolerance"), 0, 999);
    }
  }
}

// Ticks by name (or "none") and flag number, in every catalog that defines them.
TCategoryFilter CategoryFilter(const DBTree& tree, const QStringList& names, const QStringList& flags) {
  // The entry for items without a category is in the list in any case and is ticked only by the
  // name "none"; that word therefore cannot select a category of the same name.
  QList<TChoice> categories{{kWithoutCategory, names.contains("none")}};
  for (const QString& n : names)
    if (n != "none") categories.append({n.toUtf8(), true});
  // Needs the catalogs already opened in `tree`, as the ticks are worked out for their categories.
  TCategoryFilter f = FreezeCategoryFilter(tree, categories, {});
  for (const QString& flag : flags) {
    const int n = ParseCount("--flag", flag, 1, 3);
    // Flags 1, 2 and 3 become the bits 0x20, 0x40 and 0x80. They are or-ed into the marks, so
    // several --flag options add up and the category ticks stay.
    for (auto it = f.marks.begin(); it != f.marks.end(); ++it) it->flags |= uint8_t(0x20 << (n - 1));
  }
  return f;
}

// The criteria are collected and validated before a catalog is opened; disk names and flag numbers
// are checked afterwards. The criteria and scope are then frozen, and the walk prints hits as it
// meets them.
int Search(const QStringList& args) {
  const ParsedArgs a = ParseArgs(
      args,
      {"--case", "--any-desc", "--no-desc", "--desc-case", "--any", "--files", "--folders",
       "--disks", "--no-archives", "--json"},
      {"--name", "--mask", "--exact", "--ext", "--type", "--attr", "--desc", "--category",
       "--flag", "--size", "--size-tolerance", "--date", "--date-field", "--date-tolerance",
       "--time", "--time-field", "--time-tolerance", "--disk", "--limit"});
  if (a.positional.isEmpty()) throw UsageError("at least one catalog file expected");

  TSearchInput in;
  SetName(in, a);
  SetDescription(in, a);
  const QStringList categories = a.valuesOf("--category"), flags = a.valuesOf("--flag");
  in.byCategory = !categories.isEmpty() || !flags.isEmpty();
  if (a.values.contains("--size")) SetSize(in, a.values.value("--size"));
  if (a.values.contains("--size-tolerance")) {
    if (!in.bySize) throw UsageError("--size-tolerance needs --size");
    in.sizeTolerance = true;
    in.size3 = ParseSize("--size-tolerance", a.values.value("--size-tolerance"));
  }
  SetDates(in, a);
  in.matchAny = a.has("--any");
  // Naming one kind replaces the whole default choice: with --files alone, folders and disks are
  // switched off.
  if (a.has("--files") || a.has("--folders") || a.has("--disks")) {
    in.forFiles = a.has("--files");
    in.forFolders = a.has("--folders");
    in.forDisks = a.has("--disks");
  }
  in.skipArchiveMembers = a.has("--no-archives");
  if (a.values.contains("--limit")) {
    in.limitFound = true;
    in.maxFound = ParseCount("--limit", a.values.value("--limit"), 1, 1 << 30);
  }
  // Has to follow all the setters above, as it looks at which criteria they switched on.
  if (!FindEnabled(in, false)) throw UsageError("no criteria given");
  QString problem;
  const bool valid = ValidateSearchInput(in, {}, [&](const QString&, const QString& text) {
    // Only the text up to the first carriage return is kept for the terminal.
    problem = text.section('\r', 0, 0);
    return false;
  });
  if (!valid) {
    PrintErr(problem);
    return kExitUsage;
  }

  DBTree tree;
  const auto files = OpenCatalogFiles(tree, a.positional);
  if (!files) return kExitError;
  const QStringList disks = a.valuesOf("--disk");
  for (const QString& name : disks) {
    bool known = false;
    // A disk needs to be in just one of the open catalogs; a name found in none is a usage error.
    for (DBNode* cat : tree.roots()) known = known || FindDisk(cat, name);
    if (!known) Bad("--disk", name, "no open catalog has such a disk");
  }
  // Marks each disk as in or out of the search by its displayed name. This must precede
  // FreezeScope, which is told by its second argument whether disks were named.
  if (!disks.isEmpty())
    for (DBNode* cat : tree.roots())
      for (DBNode* d : cat->children())
        if (AsDisk(d->Data)) SetItemKind(d->Data, ifInSearch, disks.contains(util::DisplayText(d->Text)));

  const TSearchCriteria criteria = FreezeCriteria(in, CategoryFilter(tree, categories, flags));
  const bool json = a.has("--json");
  TDirectHost host;
  host.keepsHits = false;  // printed as they come: their chains need not stay loaded
  // Keeps a reference to the catalog file table, so `files` has to live as long as the writer.
  THitWriter writer(*files, json);
  // Each batch is built up in one buffer and printed in a single call.
  host.OnHits = [&](std::vector<TItemHeader*> hits) {
    QByteArray out;
    for (TItemHeader* rec : hits) writer.Append(out, rec);
    PrintOut(out);
  };
  TSearchWalk walk(criteria, FreezeScope(tree, disks.isEmpty()), {}, host);
  walk.Run();
  // Pushes out the buffered hits before SearchEnd writes its closing message to stderr, so the two
  // appear in that order on a terminal.
  std::fflush(stdout);
  return SearchEnd(walk);
}

CliRegistrar search(
    {"search",
     "CATALOG... [--name TEXT | --mask MASK | --exact NAME | --ext LIST | --type TYPE] [--case] "
     "[--attr SPEC]... [--desc TEXT | --any-desc | --no-desc] [--desc-case] [--category NAME]... "
     "[--flag N]... [--size EXPR [--size-tolerance N]] [--date EXPR] [--date-field FIELD] "
     "[--date-tolerance DAYS] [--time EXPR] [--time-field FIELD] [--time-tolerance MIN] [--any] "
     "[--files] [--folders] [--disks] [--no-archives] [--disk NAME]... [--limit N] [--json]",
     "the items of the catalogs that match the criteria, one per line (catalog, disk, folder "
     "path, name, size, modified) or as JSON Lines. Sizes =N <N >N A..B !A..B with units K M "
     "G T; dates on:/before:/after:YYYY-MM-DD, D1..D2, !D1..D2; times at:/before:/after:HH:MM, "
     "T1..T2, !T1..T2 (a minute named holds all its seconds); repeated --attr add up",
     Search});

}  // namespace
}  // namespace cli
