// ondrak-cli info, ls, dump, new and resave: reading and writing catalog files headless.
#include <cstdio>

#include "catalogfile/CatalogDump.h"
#include "catalogfile/CatalogErrors.h"
#include "catalogfile/CatalogReader.h"
#include "catalogio/CatalogSession.h"
#include "catalogio/FileSteps.h"
#include "cli/CliCommand.h"
#include "cli/CliCatalogs.h"
#include "cli/HitLines.h"
#include "cli/ItemAddress.h"
#include "cli/TerminalUi.h"
#include "settings/TSettings.h"
#include "util/DateTime.h"
#include "util/Text.h"

namespace cli {
namespace {

QString Show(QByteArrayView bytes) { return util::DisplayText(bytes.data(), bytes.size()); }

// ScaledBytes counts ten-thousandths of a byte. Adding half a unit before the integer division
// rounds to the nearest byte: 14999 becomes 19999 / 10000 = 1, and 15000 becomes 20000 / 10000 =
// 2.
QString Bytes(ScaledBytes c) { return QString::number((c + 5000) / 10000); }

// The cells follow the order of the heading row that Info and Ls each print before these lines, so
// a column added here must be added to both headings.
QString DiskLine(DBNode* node) {
  TDiskRec* d = AsDisk(node->Data);
  return QString("%1\t%2\t%3\t%4\t%5\t%6\n")
      .arg(CellText(node->Text))
      .arg(d->MediaKind)
      .arg(d->FileCount)
      .arg(d->FolderCount)
      .arg(Bytes(DiskSize(d, dsTotal)))
      .arg(Bytes(DiskSize(d, dsFree)));
}

int Info(const QStringList& args) {
  ParsedArgs a = ParseArgs(args, {});
  if (a.positional.size() != 1) throw UsageError("one catalog file expected");
  DBTree tree;
  DBNode* cat = OpenCatalog(tree, a.positional[0]);
  if (!cat) return kExitError;
  TCatalogRec* c = AsCatalog(cat->Data);
  QString out;
  out += "Name: " + Show(cat->Text) + "\n";
  out += "Version: " + Show(c->Version) + "\n";
  // Continuation lines are indented by two spaces, so a description of several lines can't be
  // taken for the next labelled field.
  out += "Description: " + Show(c->Description).replace("\r\n", "\n  ") + "\n";
  QStringList cats;
  for (const TCategory& k : c->Categories) cats << QString("%1 %2").arg(k.Number).arg(Show(k.Name));
  out += "Categories: " + cats.join(", ") + "\n";
  QStringList flags;
  // An unnamed flag still gets a "-", so the position in the list keeps telling which flag a name
  // belongs to.
  for (const QByteArray& f : c->FlagNames) flags << (f.isEmpty() ? QString("-") : Show(f));
  out += "Flags: " + flags.join(", ") + "\n";
  out += QString("Disks: %1\n").arg(cat->childCount());
  out += "name\tmedia_kind\tfiles\tfolders\ttotal_bytes\tfree_bytes\n";
  for (DBNode* d : cat->children()) out += DiskLine(d);
  PrintOut(out);
  return kExitOk;
}

// Letters and bits are paired by index, and a clear bit leaves its dash, so the column is always
// five wide: 33 = 1 + 32 gives "R---A". Bits outside the table, such as 8, are not shown.
QString Attributes(uint8_t a) {
  QString s = "-----";
  const char letters[] = "RHSDA";
  const uint8_t bits[] = {1, 2, 4, 16, 32};
  for (int i = 0; i < 5; ++i)
    if (a & bits[i]) s[i] = QChar(letters[i]);
  return s;
}

// A time without text becomes "-", so the column is never blank.
QString Time(DosDateTime t) {
  const QString text = util::DosDateTimeText(t);
  return text.isEmpty() ? QString("-") : text;
}

// Stops at the first CR or LF, because a line break inside a description would split the entry's
// row: "ab\r\ncd" gives "ab".
QString FirstLine(QByteArrayView desc) {
  qsizetype cut = 0;
  while (cut < desc.size() && desc[cut] != '\r' && desc[cut] != '\n') ++cut;
  return CellText(desc.first(cut));
}

// One line of a file list: a file entry, or an archive member with its packed size and
// CRC, named as `name`.
QString EntryLine(const TFileEntryRec* e, QByteArrayView name) {
  // For an archive member this one string holds three tab-separated cells, so its row has seven
  // columns where a plain file has five. The CRC is padded to eight hex digits: 0x1a2b prints as
  // 00001a2b.
  const QString sizes =
      ItemIs(e, ifArchive)
          ? QString("%1\t%2\t%3").arg(e->Size).arg(e->PackedSize()).arg(e->Crc(), 8, 16, QChar('0'))
          : QString::number(e->Size);
  // All values go into one arg() call, which fills the places in a single pass, so a "%1" inside a
  // file name is printed as it is and not taken for a place to fill.
  return QString("%1\t%2\t%3\t%4\t%5\n")
      .arg(CellText(name), sizes, Time(e->WriteTime), Attributes(e->Attributes),
           FirstLine(PText(e->Description)));
}

// The number of arguments picks the listing: the catalog alone gives its disks, a disk gives its
// root folder, and a path gives a folder or a single file.
int Ls(const QStringList& args) {
  ParsedArgs a = ParseArgs(args, {});
  if (a.positional.isEmpty() || a.positional.size() > 3)
    throw UsageError("a catalog file, then optionally a disk name and a folder path");
  DBTree tree;
  DBNode* cat = OpenCatalog(tree, a.positional[0]);
  if (!cat) return kExitError;
  QString out;
  if (a.positional.size() == 1) {
    out += "name\tmedia_kind\tfiles\tfolders\ttotal_bytes\tfree_bytes\n";
    for (DBNode* d : cat->children()) out += DiskLine(d);
    PrintOut(out);
    return kExitOk;
  }
  DBNode* disk = FindDisk(cat, a.positional[1]);
  if (!disk) {
    PrintErr(QString("Disk \"%1\" is not in catalog %2.").arg(a.positional[1], a.positional[0]));
    return kExitError;
  }
  const TItemAddress address =
      ResolvePath(disk, a.positional.size() == 3 ? a.positional[2] : QString("\\"));
  if (!address.node) {
    PrintErr(QString("Folder \"%1\" is not on disk \"%2\".").arg(a.positional[2], a.positional[1]));
    return kExitError;
  }
  // A path that ends at a file prints just that row, under its own full name.
  if (address.entry) {
    PrintOut(EntryLine(address.entry, address.entry->name()));
    return kExitOk;
  }
  DBNode* node = address.node;
  // Must come before the loop, which reads the node's children.
  EnsureSubfolders(node, false, false);
  for (DBNode* c : node->children()) {
    TFolderRec* f = AsFolder(c->Data);
    // The trailing backslash tells a folder from a file; the other cells match the five columns of
    // a plain file row.
    out += QString("%1\\\t%2\t%3\t%4\t%5\n")
               .arg(CellText(c->Text), Bytes(f->TotalSize), Time(f->WriteTime),
                    Attributes(f->Attributes), FirstLine(PText(f->Description)));
  }
  // Inside an archive, members below a member folder are named from there on.
  const QByteArray& below = address.memberFolder;
  if (TItemHeader* rec = EnsureFiles(node)) {
    // The record is the head of the chain, not an entry, so the walk starts at its Next. An empty
    // prefix matches every name and cuts nothing off.
    for (TFileEntryRec* e = rec->Next; e; e = e->Next)
      if (e->name().startsWith(below)) out += EntryLine(e, e->name().sliced(below.size()));
  }
  PrintOut(out);
  return kExitOk;
}

int Dump(const QStringList& args) {
  ParsedArgs a = ParseArgs(args, {"--json"});
  if (!a.has("--json")) throw UsageError("only --json is supported");
  if (a.positional.size() != 1) throw UsageError("one catalog file expected");
  DBTree tree;
  DBNode* cat = OpenCatalog(tree, a.positional[0]);
  if (!cat) return kExitError;
  try {
    // Each piece goes to stdout as it is produced, so a catalog that fails midway has already
    // printed part of its JSON; the exit code tells the caller that the output is incomplete.
    DumpCatalogJson(cat, [](const char* p, size_t n) { std::fwrite(p, 1, n, stdout); });
  } catch (const EStreamError& e) {
    std::fflush(stdout);
    PrintErr(QString("%1: %2").arg(a.positional[0], e.message()));
    return kExitError;
  }
  // Output may still be buffered here, so a failure that shows up only in this flush, such as a
  // full disk, also ends in kExitError.
  return std::fflush(stdout) == 0 ? kExitOk : kExitError;
}


// Runs the session's own create and save steps with their questions answered in advance: name and
// path are queued on the terminal before the calls that ask for them.
int New(const QStringList& args) {
  ParsedArgs a = ParseArgs(args, {"--yes"});
  if (a.positional.size() != 2) throw UsageError("a catalog name and an output file expected");
  if (a.has("--yes")) Terminal().AnswerYes(true);
  Terminal().QueueText(a.positional[0]);
  Terminal().QueuePath(a.positional[1]);
  CliSession s;
  DBNode* cat = s.session.NewCatalog();
  return cat && s.session.SaveCatalog(cat, true) ? kExitOk : kExitError;
}

// Saves as the program does: through a temporary file, with a .BAK when CreateBakCheck is
// on, so a failed write never destroys the file at OUT (which may be CATALOG itself).
int Resave(const QStringList& args) {
  ParsedArgs a = ParseArgs(args, {"--full", "--yes"});
  if (a.positional.size() != 2) throw UsageError("a catalog file and an output file expected");
  if (a.has("--yes")) Terminal().AnswerYes(true);
  // Decides the whole course below: the same file is locked and saved in place, another one is
  // saved under a new name.
  const bool saveAs = !catalogio::SameCatalogFile(a.positional[1], a.positional[0]);
  CliSession s;
  // Made anew in place: no other writer between the reading and the save.
  if (!saveAs && !s.session.LockCatalogFiles({a.positional[0]})) return kExitError;
  QStringList files{a.positional[0]};
  s.session.OpenCatalogFiles(&files, catalogio::TOpenMode::Silent);
  // Success is read from the tree: it started empty in this session, so any root is the catalog
  // just opened.
  if (s.tree.roots().empty()) return kExitError;
  DBNode* cat = s.tree.roots().front();
  // Written even without changes: the file is made anew.
  MarkCatalogModified(cat, true);
  if (a.has("--full"))
    for (DBNode* d : cat->children()) AsDisk(d->Data)->Modified = true;
  // Queued only when saving under another name; in place the catalog keeps the file it was opened
  // from.
  if (saveAs) Terminal().QueuePath(a.positional[1]);
  return s.session.SaveCatalog(cat, saveAs) ? kExitOk : kExitError;
}

// These static objects fill the command table before main runs. The braces follow the field order
// of CliCommand; paints is left out, so these commands never ask for a GUI application.
CliRegistrar info({"info", "CATALOG", "catalog header and one line per disk", Info});
CliRegistrar ls({"ls", "CATALOG [DISK [PATH]]",
                 "the disks of a catalog, or one folder's sub-folders and files (PATH with "
                 "backslashes, \"\\\" = the disk's root; it may go on into an archive, whose "
                 "members show size, packed size and CRC)",
                 Ls});
CliRegistrar dump({"dump", "--json CATALOG", "the whole catalog as JSON on stdout", Dump});
CliRegistrar newCatalog({"new", "[--yes] NAME OUT",
                         "create an empty catalog NAME and save it as OUT (a name without "
                         "extension gets .ctf; --yes: replace an existing OUT)",
                         New});
CliRegistrar resave({"resave", "[--full] [--yes] CATALOG OUT",
                     "write CATALOG anew to OUT as the program saves it (temporary file, .BAK "
                     "when CreateBakCheck is on; --full: every disk written in full; --yes: "
                     "replace an existing OUT)",
                     Resave});

}  // namespace
}  // namespace cli
