#pragma once
// What `--help`, `help COMMAND`, the manual page and the shell completions say of each
// command beyond its registration (name, usage, summary): the task it belongs to, every
// option with its meaning, the exit codes and an example. One entry per registered
// command; the cli's tests hold the two tables to each other and to the parsers.
#include <QList>
#include <QString>
#include <QStringList>

namespace cli {

struct CliCommand;

// The tasks that --help groups the commands by, in the order it lists them.
enum class CommandGroup { Catalogs, Scanning, Finding, Annotating, FilesBack, Reports, Settings };
QString GroupTitle(CommandGroup group);
QList<CommandGroup> AllGroups();

struct OptionHelp {
  QString name;   // "--json"
  QString value;  // what follows it ("DIR", "ask|yes|no|newer"), empty for a flag
  QString text;
};

struct CommandHelp {
  QString name;
  CommandGroup group;
  QList<OptionHelp> options;
  QString exits;    // lines "N  meaning"; empty = the common 0/1/2
  QString example;  // one command line
};

const QList<CommandHelp>& AllCommandHelp();
const CommandHelp* HelpOf(const QString& command);

// The exit codes every command shares, as lines "N  meaning".
QString CommonExits();

// The option names that a usage line mentions ("--medium" of "[--medium DIR]").
QStringList OptionsInUsage(const QString& usage);

// The texts that the dispatcher prints: the overview grouped by task, and one command's.
QString OverviewText();
QString CommandHelpText(const CliCommand& command);

// ondrak-cli's version, as every program of the package reports it.
QString VersionText();

}  // namespace cli
