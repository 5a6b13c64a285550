// The help texts, made from the command table and the help table.
#include "cli/CommandHelp.h"

#include <QRegularExpression>

#include "cli/CliCommand.h"
#include "util/Version.h"

namespace cli {

// Builds the general help and the help of one command by joining two tables: the registered
// commands give name, usage and summary, the entries of AllCommandHelp() give group, options, exit
// codes and example. The general text walks the groups in the order returned here and picks out
// the entries of each, so a group left out of this list would take its commands out of that text.
// The functions return strings and leave the printing to their callers.
QList<CommandGroup> AllGroups() {
  using G = CommandGroup;
  return {G::Catalogs, G::Scanning, G::Finding, G::Annotating, G::FilesBack, G::Reports, G::Settings};
}

QString GroupTitle(CommandGroup group) {
  switch (group) {
    case CommandGroup::Catalogs: return QStringLiteral("Catalogs and disks");
    case CommandGroup::Scanning: return QStringLiteral("Scanning media");
    case CommandGroup::Finding: return QStringLiteral("Finding and comparing");
    case CommandGroup::Annotating: return QStringLiteral("Descriptions and categories");
    case CommandGroup::FilesBack: return QStringLiteral("Getting files back");
    case CommandGroup::Reports: return QStringLiteral("Reports");
    case CommandGroup::Settings: return QStringLiteral("Settings");
  }
  return {};
}

// The match is exact and case-sensitive. The pointer goes into the static table, so it stays valid
// and must not be deleted; null means there is no entry.
const CommandHelp* HelpOf(const QString& command) {
  for (const CommandHelp& h : AllCommandHelp())
    if (h.name == command) return &h;
  return nullptr;
}

QString CommonExits() {
  return QStringLiteral("0  success\n1  failure (a message on stderr says why)\n2  usage error");
}

QStringList OptionsInUsage(const QString& usage) {
  // A letter must follow the two dashes, and the name ends at the first other character:
  // "[--medium DIR|IMAGE]" gives "--medium".
  static const QRegularExpression option(QStringLiteral("--[a-z][a-z0-9-]*"));
  QStringList out;
  // Names keep the order of their first mention; a repeated one is dropped.
  for (const QRegularExpressionMatch& m : option.globalMatch(usage))
    if (!out.contains(m.captured())) out << m.captured();
  return out;
}

QString VersionText() { return QStringLiteral("ondrak-cli ") + QString::fromLatin1(util::kProgramVersion); }

QString OverviewText() {
  QString text = QStringLiteral(
      "usage: ondrak-cli [--wait SECONDS] COMMAND [ARGS...]\n"
      "       ondrak-cli help COMMAND | COMMAND --help | --version\n\n"
      "Headless use of Ondrak catalogs. Items are addressed as CATALOG DISK PATH, PATH with\n"
      "backslashes and \\ for the disk itself. A command that changes a catalog waits up to\n"
      "SECONDS (default 30, 0: not at all) while another program saves it.\n");
  for (CommandGroup group : AllGroups()) {
    text += QStringLiteral("\n%1:\n").arg(GroupTitle(group));
    for (const CommandHelp& h : AllCommandHelp()) {
      if (h.group != group) continue;
      // An entry whose name is not registered is skipped, since usage and summary come from the
      // registration.
      if (const CliCommand* c = CommandNamed(h.name))
        text += QStringLiteral("  %1 %2\n      %3\n").arg(c->name, c->usage, c->summary);
    }
  }
  text += QStringLiteral("\nExit codes:\n") + CommonExits() +
          QStringLiteral("\n3  the medium is not mounted (commands that read it)\n");
  return text;
}

static QString Indented(const QString& lines) {
  QString out;
  // split() keeps empty parts, so a text ending in a line break would add a line of two spaces.
  for (const QString& line : lines.split('\n')) out += QStringLiteral("  ") + line + '\n';
  return out;
}

QString CommandHelpText(const CliCommand& command) {
  QString text = QStringLiteral("usage: ondrak-cli %1 %2\n\n%3\n").arg(command.name, command.usage, command.summary);
  const CommandHelp* help = HelpOf(command.name);
  // Without an entry the usage and summary still make a complete, shorter text.
  if (!help) return text;
  if (!help->options.isEmpty()) {
    text += QStringLiteral("\nOptions:\n");
    for (const OptionHelp& o : help->options) {
      const QString head = o.value.isEmpty() ? o.name : o.name + ' ' + o.value;
      text += QStringLiteral("  %1\n      %2\n").arg(head, o.text);
    }
  }
  text += QStringLiteral("\nExit codes:\n") + Indented(help->exits.isEmpty() ? CommonExits() : help->exits);
  text += QStringLiteral("\nExample:\n  %1\n").arg(help->example);
  return text;
}

}  // namespace cli
