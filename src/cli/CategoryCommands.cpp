// ondrak-cli categories: a catalog's categories and flag names listed or edited as the
// "Categories Setup" dialog edits them (removing a category or clearing a flag takes it
// off every item), then saved.
#include "categories/CategorySetup.h"
#include "cli/CliCatalogs.h"
#include "cli/CliCommand.h"
#include "util/StreamErrors.h"
#include "util/Text.h"

namespace cli {
namespace {

// The first column names the kind of row, so a script can split categories from flags. Flags
// without a name are listed too, with an empty last column.
void List(DBNode* catalog) {
  const TCatalogRec* c = AsCatalog(catalog->Data);
  QString out;
  for (const TCategory& cat : c->Categories)
    out += QString("category\t%1\t%2\n").arg(cat.Number).arg(util::DisplayText(cat.Name));
  for (int i = 0; i < categories::kFlagCount; ++i)
    out += QString("flag\t%1\t%2\n").arg(i + 1).arg(util::DisplayText(c->FlagNames[i]));
  PrintOut(out);
}

// A number argument in [low, high], or -1 (message printed).
int NumberArg(const QString& text, int low, int high, const QString& what) {
  bool ok = false;
  const int n = text.toInt(&ok);
  if (ok && n >= low && n <= high) return n;
  PrintErr(QString("%1 %2 does not exist: they are numbered %3 to %4.")
               .arg(what, text)
               .arg(low)
               .arg(high));
  return -1;
}

// Runs the sub-command on the setup; false (message printed) when it cannot be done.
bool Edit(categories::TCategorySetup& setup, const QStringList& p) {
  const QString& command = p[1];
  // The count includes the catalog and the command word, hence the 2 taken off in the message:
  // rename checks for 4 and reports 2 arguments.
  auto expect = [&](int count) {
    if (p.size() != count) throw UsageError(QString("%1 takes %2 argument(s)").arg(command).arg(count - 2).toStdString());
  };
  // Turns a category number into its index in the setup, or -1. The range check comes before the
  // cast to uint8_t, where 257 would wrap round to 1 and hit the wrong category. One message is
  // printed, either for the range or for a number not in use.
  auto existing = [&](const QString& text) {
    const int n = NumberArg(text, 1, categories::kMaxCategories, "Category");
    const int index = n < 0 ? -1 : setup.IndexOfNumber(static_cast<uint8_t>(n));
    if (n >= 0 && index < 0) PrintErr(QString("The catalog has no category %1.").arg(n));
    return index;
  };
  if (command == "add") {
    expect(3);
    if (p[2].isEmpty()) throw UsageError("a category needs a name");
    const int index = setup.Add(p[2].toUtf8());
    if (index < 0) {
      PrintErr(QString("The catalog already has %1 categories.").arg(categories::kMaxCategories));
      return false;
    }
    // Prints the number the new category was given, so a script can use it with set-category. This
    // happens before Accept and the save, so the number counts only if the exit code is good.
    PrintOut(QString("%1\n").arg(setup.Entries()[index].number));
    return true;
  }
  if (command == "rename") {
    expect(4);
    if (p[3].isEmpty()) throw UsageError("a category needs a name");
    const int index = existing(p[2]);
    if (index < 0) return false;
    setup.Rename(index, p[3].toUtf8());
    return true;
  }
  if (command == "remove") {
    expect(3);
    const int index = existing(p[2]);
    // The index test comes first, so -1 does not reach Delete.
    return index >= 0 && setup.Delete(index, false);
  }
  if (command == "flag") {
    expect(4);
    const int flag = NumberArg(p[2], 1, categories::kFlagCount, "Flag");
    if (flag < 0) return false;
    // Flags are numbered from 1 for the user and from 0 in the setup.
    setup.SetFlagText(flag - 1, p[3].toUtf8());
    // A flag without a name keeps no references.
    if (p[3].isEmpty()) setup.SetRemoveAll(flag - 1, true, false);
    return true;
  }
  throw UsageError("add, rename, remove or flag expected");
}

int Categories(const QStringList& args) {
  const ParsedArgs a = ParseArgs(args, {});
  const QStringList& p = a.positional;
  if (p.isEmpty()) throw UsageError("a catalog file expected");
  CliSession s;
  DBNode* cat = OpenOrCreateCatalog(s.session, p[0], false);
  if (!cat) return kExitError;
  // A catalog on its own is just listed: no setup is made and nothing is saved.
  if (p.size() == 1) {
    List(cat);
    return kExitOk;
  }
  categories::TCategorySetup setup(s.tree, cat);
  try {
    // Edit and Accept share the try block, so a stream error in either one returns before
    // SaveCatalog and the file stays as it was.
    if (!Edit(setup, p)) return kExitError;
    setup.Accept();
  } catch (const EStreamError& e) {
    PrintErr(e.message() + " The catalog was not changed.");
    return kExitError;
  }
  return s.session.SaveCatalog(cat, false) ? kExitOk : kExitError;
}

CliRegistrar categoriesCommand(
    {"categories", "CATALOG [add NAME | rename N NAME | remove N | flag N NAME]",
     "list the categories and flags (1-3) of a catalog, or add, rename or remove a category "
     "or name a flag (\"\" clears it); removing takes the category or flag off every item",
     Categories});

}  // namespace
}  // namespace cli
