// The help of every command: its task, options, exit codes and an example.
#include "cli/CommandHelp.h"

namespace cli {

namespace {

// Holds the help table that the help texts read through AllCommandHelp(): for each command its
// group, options, exit codes and an example. Option texts that serve several commands unchanged
// are constants copied into the entries, while an option that means something else for one command
// is written out there, as --json is for dump and scan. The table is built on the first call and
// then kept. These constants are initialised at program start, so that first call must not come
// from the initialiser of a static object in another source file, or the table could be built from
// constants that are not ready.
const OptionHelp kJson{"--json", "", "write JSON (JSON Lines for lists of items) instead of text"};
// Fits only commands that write a whole OUT file: new, resave and import-quillbox use it. The
// --yes of scan confirms something different and so has its own text in that entry.
const OptionHelp kYes{"--yes", "", "replace an existing OUT without asking"};
// Takes a folder only, to agree with export-descriptions, whose DiskRoot() refuses a --medium that
// is not an existing folder. Widening this text to images would need a change there first.
const OptionHelp kMediumDir{"--medium", "DIR",
                            "the folder that holds the disk's root, instead of the medium found in "
                            "the mounted drives"};
// The wording for copy and extract. The compare command also takes a folder or an image, but its
// entry spells the option out because it names the image format it accepts.
const OptionHelp kMediumDirOrImage{"--medium", "DIR|IMAGE",
                                   "the folder that holds the disk's root, or the disk's image file, "
                                   "instead of the medium found where it was last seen"};
// The value is printed right after the name, so the choices appear in the help as "--overwrite
// ask|yes|no|newer". The text must also tell what ask does without a terminal, because a script
// would otherwise wait for a question that is not put.
const OptionHelp kOverwrite{"--overwrite", "ask|yes|no|newer",
                            "what to do with an existing item of the same name (ask needs a "
                            "terminal; without one, no)"};
// The empty second field marks a flag: CommandHelpText() then prints the name alone, with no space
// or value after it. For check and export-descriptions the flag switches off a descent into
// subfolders that is on by default, hence the negative name.
const OptionHelp kNoSubfolders{"--no-subfolders", "", "only the folder itself, not the folders below it"};

// The order of the entries within one group is the order in which the general help lists them. The
// order between groups has no effect there, because OverviewText() goes through the whole table
// once for each group and takes the matching entries; the blocks below are kept together for the
// reader. A name must equal the registered one letter for letter: with a misspelt name the command
// drops out of the general help, and its own help shrinks to usage and summary.
QList<CommandHelp> MakeTable() {
  using G = CommandGroup;
  // The fields are filled by position: name, group, options, exits, example. The last two are both
  // strings, so swapping them compiles and only shows in the printed help. An empty exits field
  // selects the common codes 0, 1 and 2; a text there replaces them all, so it has to list 0 as
  // well, as compare does with its five lines from 0 to 4. It must not end in a line break, which
  // would print as an extra indented line. In the examples a doubled backslash is one backslash on
  // the command line, and the single quotes keep the shell from removing it.
  return {
      // Catalogs
      {"new", G::Catalogs, {kYes}, "", "ondrak-cli new Backups backups.ctf"},
      {"info", G::Catalogs, {}, "", "ondrak-cli info backups.ctf"},
      {"ls", G::Catalogs, {}, "", "ondrak-cli ls backups.ctf \"USB stick\" '\\photos'"},
      {"dump", G::Catalogs, {{"--json", "", "required: the catalog is written as one JSON document"}},
       "", "ondrak-cli dump --json backups.ctf > backups.json"},
      {"resave",
       G::Catalogs,
       {{"--full", "", "every disk written in full, also those whose folders were never read"}, kYes},
       "",
       "ondrak-cli resave backups.ctf backups-copy.ctf"},
      {"properties", G::Catalogs, {kJson}, "", "ondrak-cli properties backups.ctf \"USB stick\" --json"},
      {"move-disk", G::Catalogs, {}, "", "ondrak-cli move-disk old.ctf \"CD 12\" archive.ctf"},
      {"copy-disk", G::Catalogs, {}, "", "ondrak-cli copy-disk old.ctf \"CD 12\" archive.ctf"},
      {"rename-disk", G::Catalogs, {}, "", "ondrak-cli rename-disk backups.ctf \"CD 12\" \"Photos 2019\""},
      {"delete-disk", G::Catalogs, {}, "", "ondrak-cli delete-disk backups.ctf \"CD 12\""},
      {"import-quillbox", G::Catalogs, {kYes}, "0  imported\n1  failed\n2  usage, or BASE.DSK is no Quillbox database",
       "ondrak-cli import-quillbox /media/old/BASE.DSK imported.ctf"},
      // Scanning
      {"scan",
       G::Scanning,
       {{"--name", "NAME", "the new disk's name (default: the medium's label or folder name)"},
        {"--update", "DISK", "catalogue the medium as a new image of DISK, descriptions carried over"},
        {"--description-sources", "LIST",
         "description sources in order of priority: FILE_ID.DIZ, FILES.BBS, DESCRIPT.ION, comment, or none"},
        {"--carry", "none|disk|all",
         "carry descriptions over from no disk, the updated disk, or every disk of the catalog"},
        {"--if-catalogued", "add|update", "a medium already in the catalog is added as new (default) or updates its disk"},
        {"--archives", "", "list archives as folders of their members, whatever the settings say"},
        {"--no-archives", "", "keep archives as plain files, whatever the settings say"},
        {"--change-serial", "", "give a medium added as new a new serial number when it matches catalogued disks"},
        {"--yes", "", "go on when the medium does not match DISK or descriptions would be lost"},
        {"--json", "", "write what was catalogued, left out and cut as one JSON object on stdout"}},
       "",
       "ondrak-cli scan backups.ctf /media/$USER/STICK --name \"USB stick\""},
      {"drives", G::Scanning, {kJson}, "", "ondrak-cli drives --json"},
      // Finding
      {"search",
       G::Finding,
       {{"--name", "TEXT", "names containing TEXT"},
        {"--mask", "MASK", "names matching the wildcard MASK (* and ?; several separated by ;)"},
        {"--exact", "NAME", "names equal to NAME"},
        {"--ext", "LIST", "extensions in the comma-separated LIST"},
        {"--type", "TYPE", "files of the file type TYPE"},
        {"--case", "", "names compared with regard to case"},
        {"--attr", "SPEC", "attributes that must be set or clear: letters A H S R after + or -, e.g. +r-h"},
        {"--desc", "TEXT", "descriptions containing TEXT"},
        {"--any-desc", "", "items with any description"},
        {"--no-desc", "", "items without a description"},
        {"--desc-case", "", "descriptions compared with regard to case"},
        {"--category", "NAME", "items of the category NAME (repeatable)"},
        {"--flag", "N", "items with flag N set (repeatable)"},
        {"--size", "EXPR", "sizes =N <N >N A..B !A..B, with units K M G T"},
        {"--size-tolerance", "N", "the tolerance of --size =N"},
        {"--date", "EXPR", "dates on:/before:/after:YYYY-MM-DD, D1..D2, !D1..D2"},
        {"--date-field", "FIELD", "which date --date tests: modified, created or accessed"},
        {"--date-tolerance", "DAYS", "the tolerance of --date on:"},
        {"--time", "EXPR", "times at:/before:/after:HH:MM, T1..T2, !T1..T2"},
        {"--time-field", "FIELD", "which time --time tests: modified or created"},
        {"--time-tolerance", "MIN", "the tolerance of --time at:"},
        {"--any", "", "an item matches when any criterion matches (default: all)"},
        {"--files", "", "look at files"},
        {"--folders", "", "look at folders"},
        {"--disks", "", "look at disks"},
        {"--no-archives", "", "leave out the members of archives"},
        {"--disk", "NAME", "only the disk NAME (repeatable)"},
        {"--limit", "N", "stop after N items"},
        kJson},
       "0  done (also with no hits)\n1  failed, or part of a catalog could not be read\n2  usage",
       "ondrak-cli search backups.ctf --mask '*.jpg' --size '>2M' --json"},
      {"duplicates",
       G::Finding,
       {{"--by", "LIST", "what must be equal: a comma-separated subset of name,size,date,attr (default name,size)"},
        {"--files", "", "look at files"},
        {"--folders", "", "look at folders"},
        {"--disks", "", "look at disks"},
        {"--archives", "", "include the members of archives"},
        {"--name", "TEXT", "only items whose names contain TEXT"},
        {"--mask", "MASK", "only items whose names match MASK"},
        kJson},
       "",
       "ondrak-cli duplicates a.ctf b.ctf --by name,size --files"},
      {"check",
       G::Finding,
       {kNoSubfolders,
        {"--same", "LIST", "what must be equal besides the name, of size,date,attr (default size,date)"},
        {"--disk", "NAME", "look only in the disk NAME (repeatable)"},
        kJson},
       "0  every file was found the same somewhere\n1  some file was not\n2  usage, or FOLDER does not "
       "exist\n4  a catalog could not be read",
       "ondrak-cli check backups.ctf ~/Downloads"},
      {"compare",
       G::Finding,
       {{"--medium", "DIR|IMAGE", "the folder that holds the disk's root, or an ISO 9660 image file"},
        {"--all", "", "also list the files that are the same"},
        kJson},
       "0  no changes\n1  changes\n2  usage\n3  the medium was not found or could not be read\n4  the "
       "catalog could not be read",
       "ondrak-cli compare backups.ctf \"USB stick\" --medium /media/$USER/STICK"},
      // Annotating
      {"describe", G::Annotating, {}, "", "ondrak-cli describe backups.ctf \"USB stick\" '\\photos' \"Holiday 2019\""},
      {"set-category",
       G::Annotating,
       {{"--category", "N|NAME|none", "the category, by number or name, or none"},
        {"--flag", "N on|off", "set or clear flag N (repeatable)"}},
       "",
       "ondrak-cli set-category backups.ctf \"USB stick\" '\\photos' --category Pictures --flag 1 on"},
      {"categories", G::Annotating, {}, "", "ondrak-cli categories backups.ctf add Pictures"},
      {"export-descriptions",
       G::Annotating,
       {{"--format", "descript.ion|files.bbs|file_id.diz", "the description file to write"},
        kNoSubfolders,
        {"--keep", "", "descriptions already in the files win"},
        {"--max-width", "N", "wrap descriptions at N characters"},
        {"--max-lines", "N", "write at most N lines of a description"},
        kMediumDir},
       "0  every folder was written\n1  some folder could not be written\n2  usage\n3  the medium is not mounted",
       "ondrak-cli export-descriptions backups.ctf \"USB stick\" --format descript.ion"},
      // Files back
      {"copy",
       G::FilesBack,
       {kOverwrite, kMediumDirOrImage},
       "0  everything was copied\n1  something was not\n2  usage\n3  the medium is not mounted",
       "ondrak-cli copy backups.ctf \"USB stick\" '\\photos' ~/restore"},
      {"extract", G::FilesBack, {kOverwrite, kMediumDirOrImage},
       "0  the members were extracted\n1  failed\n2  usage\n3  the medium is not mounted",
       "ondrak-cli extract backups.ctf \"USB stick\" '\\src\\tools.zip' ~/restore"},
      {"archive", G::FilesBack, {kJson}, "", "ondrak-cli archive list --json tools.zip"},
      // Reports
      {"report",
       G::Reports,
       {{"--crp", "FILE", "a saved report definition to use"},
        kNoSubfolders,
        {"--columns", "LIST", "the columns, comma-separated"},
        {"--sort", "", "sort the items"},
        {"--no-headers", "catalog,disk,folder", "leave out these headings"},
        {"--title", "TEXT", "the report's title"},
        {"--format", "text|tab|comma|csv|pdf", "the output's form (default text)"}},
       "",
       "ondrak-cli report backups.ctf \"USB stick\" --format pdf sticks.pdf"},
      // Settings
      {"settings", G::Settings, {kJson}, "", "ondrak-cli settings set CreateBakCheck true"},
  };
}

}  // namespace

// Every call returns the same list, and HelpOf() hands out pointers to its elements. The list
// therefore has to stay constant once built: adding or removing entries later could move the
// elements and leave those pointers dangling.
const QList<CommandHelp>& AllCommandHelp() {
  // Built once, on first use, and the language makes that first initialisation safe when several
  // threads arrive together.
  static const QList<CommandHelp> table = MakeTable();
  return table;
}

}  // namespace cli
