// Manual pages in roff and completions for bash, zsh and fish.
#include "cli/HelpDocs.h"

#include "app/DesktopOptions.h"
#include "cli/CliCommand.h"
#include "cli/CommandHelp.h"
#include "util/Version.h"

namespace cli {

namespace {

// Text safe in roff: backslashes escaped, hyphens as minus signs (so that options can be
// copied from the page), no line starting with a control character.
QString Roff(const QString& text) {
  // Backslashes come first; later they would also hit the ones added by the other replacements.
  // "a\b-c" becomes "a\eb\-c".
  QString out = text;
  out.replace('\\', QStringLiteral("\\e"));
  out.replace('-', QStringLiteral("\\-"));
  // roff takes a line starting with a dot or an apostrophe as a request. The zero-width \& in
  // front makes it text again.
  out.replace(QStringLiteral("\n."), QStringLiteral("\n\\&."));
  out.replace(QStringLiteral("\n'"), QStringLiteral("\n\\&'"));
  // The replacements above need a preceding newline, so the start of the text is handled
  // separately; callers put it at the start of a line.
  if (out.startsWith('.') || out.startsWith('\'')) out.prepend(QStringLiteral("\\&"));
  return out;
}

// `what` is inserted as it is, so callers must pass text that needs no roff escaping. The three
// values go into one arg() call, which keeps a % in one of them from being taken as a placeholder.
QString ManHeader(const QString& name, const QString& what) {
  return QStringLiteral(".TH %1 1 \"\" \"Ondrak %2\" \"User Commands\"\n.SH NAME\n%1 \\- %3\n")
      .arg(name, QString::fromLatin1(util::kProgramVersion), what);
}

// Expects lines of a code, two spaces and a text. "3  the medium is not mounted" has its gap at 1,
// so "3" becomes the bold tag and the text starts at index 3. A line without the two spaces would
// not split properly.
QString ExitLines(const QString& exits) {
  QString out;
  for (const QString& line : exits.split('\n')) {
    const qsizetype gap = line.indexOf(QStringLiteral("  "));
    out += QStringLiteral(".TP\n.B %1\n%2\n").arg(line.left(gap), Roff(line.mid(gap + 2)));
  }
  return out;
}

// A one-line description for the shells, without the characters their syntax uses.
QString ShortText(QString text, const QString& drop) {
  // The first clause is kept, which is why summaries put their details after "; ". A text of 95
  // characters is cut to 87 plus three dots, 90 in total. Characters are dropped last, which can
  // only shorten it further.
  const qsizetype end = text.indexOf(QStringLiteral("; "));
  if (end > 0) text.truncate(end);
  if (text.size() > 90) text = text.left(87) + QStringLiteral("...");
  for (QChar c : drop) text.remove(c);
  return text;
}

QString Words(const QStringList& words) { return words.join(' '); }

QStringList CommandNames() {
  QStringList names;
  for (const CommandHelp& h : AllCommandHelp()) names << h.name;
  return names;
}

QString BashCompletion() {
  // The script completes by position: the first word from the command names, the word after help
  // likewise, then options for a word starting with a dash, and file names otherwise. The command
  // list appears twice, and a single arg() fills both places.
  QString text = QStringLiteral(
      "# bash completion for ondrak-cli\n"
      "_ondrak_cli() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]}\n"
      "  if (( COMP_CWORD == 1 )); then\n"
      "    COMPREPLY=($(compgen -W \"%1 help --help --version --wait\" -- \"$cur\"))\n"
      "    return\n"
      "  fi\n"
      "  if [[ ${COMP_WORDS[1]} == help ]]; then\n"
      "    (( COMP_CWORD == 2 )) && COMPREPLY=($(compgen -W \"%1\" -- \"$cur\"))\n"
      "    return\n"
      "  fi\n"
      "  if [[ $cur == -* ]]; then\n"
      "    local opts=\"--help\"\n"
      "    case ${COMP_WORDS[1]} in\n")
                     .arg(Words(CommandNames()));
  // Commands without options get no case branch; for them the value "--help", set before the case,
  // stays in force.
  for (const CommandHelp& h : AllCommandHelp()) {
    QStringList opts;
    for (const OptionHelp& o : h.options) opts << o.name;
    if (!opts.isEmpty()) text += QStringLiteral("      %1) opts=\"%2 --help\" ;;\n").arg(h.name, Words(opts));
  }
  text += QStringLiteral(
      "    esac\n"
      "    COMPREPLY=($(compgen -W \"$opts\" -- \"$cur\"))\n"
      "    return\n"
      "  fi\n"
      "  COMPREPLY=($(compgen -f -- \"$cur\"))\n"
      "}\n"
      "complete -o filenames -o bashdefault -F _ondrak_cli ondrak-cli\n");
  return text;
}

QString ZshCompletion() {
  QString text = QStringLiteral("#compdef ondrak-cli\n_ondrak_cli() {\n  local -a commands\n  commands=(\n");
  // Descriptions stand in single quotes after a colon, so quotes, colons, brackets and backslashes
  // are removed from them. A help entry with no registered command has no summary and is left out
  // of this list.
  for (const CommandHelp& h : AllCommandHelp())
    if (const CliCommand* c = CommandNamed(h.name))
      text += QStringLiteral("    '%1:%2'\n").arg(h.name, ShortText(c->summary, QStringLiteral("'[]:\\")));
  // The generated function remembers the command, then shifts the words and lowers CURRENT, so
  // that _arguments sees the command as the first word and counts its arguments from there.
  text += QStringLiteral(
      "  )\n"
      "  if (( CURRENT == 2 )); then\n"
      "    _describe -t commands 'ondrak-cli command' commands\n"
      "    _arguments '--help[the commands]' '--version[the version]' '--wait[seconds to wait for a locked catalog]:SECONDS: '\n"
      "    return\n"
      "  fi\n"
      "  local cmd=$words[2]\n"
      "  shift words\n"
      "  (( CURRENT-- ))\n"
      "  case $cmd in\n"
      "    help) _describe -t commands 'ondrak-cli command' commands ;;\n");
  // Builds one case branch per command. An option --by with the value LIST becomes
  // '*--by[text]:LIST: ', where the star lets it be given more than once; an option without a
  // value ends after the bracket. Other arguments complete as files.
  for (const CommandHelp& h : AllCommandHelp()) {
    text += QStringLiteral("    %1) _arguments '--help[this command]'").arg(h.name);
    for (const OptionHelp& o : h.options) {
      const QString what = ShortText(o.text, QStringLiteral("'[]:\\"));
      // The value's name sits between colons, so colons are taken out of it as well.
      text += o.value.isEmpty() ? QStringLiteral(" '*%1[%2]'").arg(o.name, what)
                                : QStringLiteral(" '*%1[%2]:%3: '").arg(o.name, what,
                                                                         ShortText(o.value, QStringLiteral("':\\")));
    }
    text += QStringLiteral(" '*:file:_files' ;;\n");
  }
  text += QStringLiteral("  esac\n}\n_ondrak_cli \"$@\"\n");
  return text;
}

QString FishCompletion() {
  QString text = QStringLiteral(
      "# fish completion for ondrak-cli\n"
      "complete -c ondrak-cli -n __fish_use_subcommand -l help -d 'the commands'\n"
      "complete -c ondrak-cli -n __fish_use_subcommand -l version -d 'the version'\n"
      "complete -c ondrak-cli -n __fish_use_subcommand -l wait -r -d 'seconds to wait for a catalog another program saves'\n"
      "complete -c ondrak-cli -f -n __fish_use_subcommand -a help -d 'the help of a command'\n");
  // Inside fish's single quotes just the quote and the backslash are special, so brackets and
  // colons may stay, unlike for zsh.
  const QString drop = QStringLiteral("'\\");
  for (const CommandHelp& h : AllCommandHelp()) {
    if (const CliCommand* c = CommandNamed(h.name))
      text += QStringLiteral("complete -c ondrak-cli -f -n __fish_use_subcommand -a %1 -d '%2'\n")
                  .arg(h.name, ShortText(c->summary, drop));
    text += QStringLiteral("complete -c ondrak-cli -n '__fish_seen_subcommand_from %1' -l help -d 'this command'\n")
                .arg(h.name);
    // The -l switch of complete wants the name without dashes: "--medium" becomes "-l medium",
    // with -r added because it takes a value. Option names must therefore start with two dashes.
    for (const OptionHelp& o : h.options)
      text += QStringLiteral("complete -c ondrak-cli -n '__fish_seen_subcommand_from %1' -l %2%3 -d '%4'\n")
                  .arg(h.name, o.name.mid(2), o.value.isEmpty() ? QString() : QStringLiteral(" -r"),
                       ShortText(o.text, drop));
  }
  return text;
}

}  // namespace

// Joins fixed sections with the ones made from the command tables. Literals that contain requests
// are already written as roff, while plain text and table entries go through Roff; passing a
// literal with requests through it would turn its markup into visible text.
QString CliManPage() {
  QString page = ManHeader(QStringLiteral("ondrak-cli"), QStringLiteral("headless use of Ondrak disk catalogs"));
  page += QStringLiteral(
      ".SH SYNOPSIS\n.B ondrak-cli\n[\\-\\-wait \\fISECONDS\\fR]\n.I COMMAND\n[\\fIARGS\\fR...]\n.br\n.B ondrak-cli help\n.I COMMAND\n"
      ".br\n.B ondrak-cli\n\\-\\-help | \\-\\-version\n"
      ".SH DESCRIPTION\n");
  page += Roff(QStringLiteral(
      "ondrak-cli does every job of the Ondrak desktop program that needs no window, on the same "
      "catalog files (.ctf): scanning media, listing, searching, describing, comparing, copying "
      "files back and reports. Items are addressed as CATALOG DISK PATH, PATH written with "
      "backslashes and \\ standing for the disk itself. Data goes to standard output, messages "
      "and progress to standard error; without a terminal nothing is asked: options answer the "
      "questions, else the safe answer is taken.")) +
          '\n';
  page += QStringLiteral(".SH OPTIONS\n.TP\n.B \\-\\-wait \\fISECONDS\\fR\n") +
          Roff(QStringLiteral("A command that changes a catalog waits up to SECONDS (default 30) while another "
                              "program saves it; 0 fails at once, naming the catalog.")) +
          '\n';
  // The table is scanned once for each group, so sections follow the order of the groups and
  // commands keep their table order within one. A command whose group is not in AllGroups would be
  // missing from the page.
  for (CommandGroup group : AllGroups()) {
    page += QStringLiteral(".SH \"%1\"\n").arg(GroupTitle(group).toUpper());
    for (const CommandHelp& h : AllCommandHelp()) {
      if (h.group != group) continue;
      const CliCommand* c = CommandNamed(h.name);
      // Usage and summary come from the registered command, so a help entry without one is skipped
      // instead of dereferencing null.
      if (!c) continue;
      page += QStringLiteral(".SS \"%1 %2\"\n%3\n").arg(c->name, Roff(c->usage), Roff(c->summary));
      // An option --by with the value LIST is printed as ".B \-\-by \fILIST\fR": the name bold,
      // the value in italics.
      for (const OptionHelp& o : h.options)
        page += QStringLiteral(".TP\n.B %1%2\n%3\n")
                    .arg(Roff(o.name), o.value.isEmpty() ? QString() : QStringLiteral(" \\fI%1\\fR").arg(Roff(o.value)),
                         Roff(o.text));
      if (!h.exits.isEmpty()) page += QStringLiteral(".PP\nExit codes:\n") + ExitLines(h.exits);
      // .nf and .fi switch line filling off and on again, so the example keeps its line breaks.
      page += QStringLiteral(".PP\nExample:\n.PP\n.RS\n.nf\n%1\n.fi\n.RE\n").arg(Roff(h.example));
    }
  }
  // Code 3 is added here to the common ones. The leading newline makes it a line of its own when
  // ExitLines splits the text.
  page += QStringLiteral(".SH \"EXIT STATUS\"\n") + ExitLines(CommonExits() +
          QStringLiteral("\n3  the medium is not mounted (commands that read it)"));
  page += QStringLiteral(
      ".SH FILES\n.TP\n.I ~/.config/ondrak/\nthe settings, shared with the desktop program\n"
      ".SH \"SEE ALSO\"\n.BR ondrak (1)\n");
  return page;
}

// Takes its texts from the constants of the desktop program's own options instead of the command
// tables.
QString DesktopManPage() {
  QString page = ManHeader(QStringLiteral("ondrak"), QStringLiteral("disk cataloguer"));
  page += QStringLiteral(".SH SYNOPSIS\n.B ondrak\n[\\fI%1\\fR...]\n.br\n.B ondrak\n\\-\\-help | \\-\\-version\n")
              .arg(QString::fromLatin1(app::kDesktopFilesArgument));
  page += QStringLiteral(".SH DESCRIPTION\n") + Roff(QString::fromUtf8(app::kDesktopSummary)) + '\n';
  page += QStringLiteral(".SH OPTIONS\n.TP\n.I %1\n%2\n.TP\n.B \\-\\-help\nthe command line's help\n"
                         ".TP\n.B \\-\\-version\nthe program's version\n")
              .arg(QString::fromLatin1(app::kDesktopFilesArgument), Roff(QString::fromUtf8(app::kDesktopFilesText)));
  page += QStringLiteral(
      ".SH FILES\n.TP\n.I ~/.config/ondrak/\nthe settings\n"
      ".SH \"SEE ALSO\"\n.BR ondrak\\-cli (1)\n");
  return page;
}

// The name has to match exactly, in lower case. The three scripts have fixed text and so are never
// empty, which lets a caller tell an unknown shell by the empty result.
QString Completion(const QString& shell) {
  if (shell == QLatin1String("bash")) return BashCompletion();
  if (shell == QLatin1String("zsh")) return ZshCompletion();
  if (shell == QLatin1String("fish")) return FishCompletion();
  return {};
}

}  // namespace cli
