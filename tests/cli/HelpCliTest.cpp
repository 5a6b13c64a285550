// The cli's help, manual page and completions come from one command table and say what
// the parsers accept.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "cli/CliCommand.h"
#include "cli/CommandHelp.h"
#include "cli/HelpDocs.h"
#include "support/TestSupport.h"
#include "util/Version.h"

using testsupport::runCli;

namespace {

// Holds the help tables against the registered commands, the option literals in the sources, the
// running cli and the generated documents. The checks go in both directions: what exists must be
// documented, and what is documented must exist and be accepted. Option names are gathered into
// sets, so order and repetition do not matter. Some tests read the source and build folders
// through compile-time paths, and the last one also needs bash and man on the machine.
QSet<QString> Documented(const cli::CommandHelp& help) {
  QSet<QString> names;
  for (const cli::OptionHelp& o : help.options) names << o.name;
  return names;
}

TEST(HelpCliTest, EveryCommandHasHelpAndTheOptionsOfItsUsageLine) {
  QSet<QString> registered;
  for (const cli::CliCommand& c : cli::AllCommands()) {
    registered << c.name;
    const cli::CommandHelp* help = cli::HelpOf(c.name);
    // Has to be an ASSERT: the lines below dereference the pointer.
    ASSERT_NE(help, nullptr) << c.name.toStdString() << " has no help";
    const QStringList inUsage = cli::OptionsInUsage(c.usage);
    const QSet<QString> usage(inUsage.begin(), inUsage.end());
    const QSet<QString> documented = Documented(*help);
    // Equality catches both kinds of drift, and the message lists each side's surplus separately.
    EXPECT_EQ(usage, documented) << c.name.toStdString() << ": in the usage line only: "
                                 << QStringList((usage - documented).values()).join(' ').toStdString()
                                 << "; documented only: "
                                 << QStringList((documented - usage).values()).join(' ').toStdString();
    EXPECT_FALSE(help->example.isEmpty()) << c.name.toStdString();
    EXPECT_TRUE(help->example.startsWith("ondrak-cli " + c.name)) << c.name.toStdString();
  }
  // The way back: an entry left in the help table after its command was removed or renamed fails
  // here.
  for (const cli::CommandHelp& h : cli::AllCommandHelp())
    EXPECT_TRUE(registered.contains(h.name)) << h.name.toStdString() << " is documented but not a command";
}

// Every option that a command's source hands to the parser is documented for some
// command: a new option cannot slip in without help.
TEST(HelpCliTest, EveryOptionTheParsersKnowIsDocumented) {
  // The union over all commands, so an option documented for one command satisfies every source
  // file. Whether the right command takes it is left to the next test.
  QSet<QString> documented;
  for (const cli::CommandHelp& h : cli::AllCommandHelp()) documented += Documented(h);
  // Matches only a whole quoted literal: "--overwrite" with its quotes is found, while a bare "--"
  // or an option inside a longer message is not.
  const QRegularExpression literal(QStringLiteral("\"(--[a-z][a-z0-9-]*)\""));
  // Without the Subdirectories flag only the files directly in src/cli are visited.
  QDirIterator it(QStringLiteral(ONDRAK_SOURCE_DIR "/src/cli"), {"*.cpp"}, QDir::Files);
  int files = 0;
  while (it.hasNext()) {
    const QString path = it.next();
    if (path.endsWith("/CliMain.cpp") || path.contains("CommandHelp")) continue;
    ++files;
    const QString source = QString::fromUtf8(testsupport::readFile(path));
    for (const QRegularExpressionMatch& m : literal.globalMatch(source))
      EXPECT_TRUE(documented.contains(m.captured(1)))
          << m.captured(1).toStdString() << " of " << QFileInfo(path).fileName().toStdString()
          << " is not documented";
  }
  // A wrong path would give an empty listing and let the loop pass without checking anything.
  EXPECT_GT(files, 10);
}

// A documented option that the command's parser refuses is a lie in the help.
TEST(HelpCliTest, EveryDocumentedOptionIsAcceptedByItsCommand) {
  QTemporaryDir home;
  for (const cli::CommandHelp& h : cli::AllCommandHelp()) {
    for (const cli::OptionHelp& o : h.options) {
      QStringList args{h.name};
      // archive gets a subcommand before the option under test.
      if (h.name == "archive") args << "list";
      args << o.name;
      // A filler for options that take a value. It may well be refused, as in "copy --overwrite
      // 1"; only the complaint about an unknown option counts, so the exit code is not looked at.
      if (!o.value.isEmpty()) args << "1";
      const testsupport::CliResult r = runCli(args, home.path());
      EXPECT_FALSE(r.err.contains("unknown option"))
          << h.name.toStdString() << " " << o.name.toStdString() << ": " << r.err.toStdString();
    }
  }
}

TEST(HelpCliTest, HelpVersionAndCommandHelpAnswerOnStdout) {
  const testsupport::CliResult version = runCli({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // The newline closes the version: if it were 1.2, an answer of 1.20 would not pass.
  EXPECT_TRUE(version.out.startsWith(QByteArray("ondrak-cli ") + util::kProgramVersion + "\n")) << version.out.toStdString();

  const testsupport::CliResult overview = runCli({"--help"});
  EXPECT_EQ(overview.exitCode, 0);
  EXPECT_TRUE(overview.err.isEmpty());
  // Grouped by task: every group's title, every command's usage once.
  for (cli::CommandGroup g : cli::AllGroups())
    EXPECT_TRUE(overview.out.contains((cli::GroupTitle(g) + ":\n").toUtf8())) << cli::GroupTitle(g).toStdString();
  // The line break, the indent and the space after the name tie the match to the start of a usage
  // line, so mentions of a command elsewhere in the text are not counted.
  for (const cli::CliCommand& c : cli::AllCommands())
    EXPECT_EQ(overview.out.count(("\n  " + c.name + " ").toUtf8()), 1) << c.name.toStdString();

  const testsupport::CliResult viaHelp = runCli({"help", "copy"});
  const testsupport::CliResult viaOption = runCli({"copy", "--help"});
  EXPECT_EQ(viaHelp.exitCode, 0);
  EXPECT_EQ(viaOption.exitCode, 0);
  EXPECT_EQ(viaHelp.out, viaOption.out);
  for (const char* part : {"usage: ondrak-cli copy", "--overwrite ask|yes|no|newer", "Exit codes:", "3  the medium",
                           "Example:\n  ondrak-cli copy"})
    EXPECT_TRUE(viaHelp.out.contains(part)) << part;

  // After "--" a --help is an argument, not a request for help.
  EXPECT_NE(runCli({"describe", "--", "--help"}).exitCode, 0);
  const testsupport::CliResult unknown = runCli({"help", "nosuch"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_TRUE(unknown.err.contains("unknown command \"nosuch\""));
}

// The pages and completions installed are the ones the tables make now, and each names
// every command and option.
TEST(HelpCliTest, ManualPageAndCompletionsNameEveryCommandAndOption) {
  const QString built = QStringLiteral(ONDRAK_BUILD_DIR "/doc/");
  // Pairs each file of the build folder with the text the tables make now. A table changed without
  // building the documents again shows up as a stale file.
  const QList<QPair<QString, QString>> docs = {{"ondrak-cli.1", cli::CliManPage()},
                                               {"completions/ondrak-cli", cli::Completion("bash")},
                                               {"completions/_ondrak-cli", cli::Completion("zsh")},
                                               {"completions/ondrak-cli.fish", cli::Completion("fish")}};
  for (const auto& [file, text] : docs) {
    EXPECT_EQ(QString::fromUtf8(testsupport::readFile(built + file)), text) << file.toStdString() << " is stale";
    // The manual page writes hyphens as \- so that options copy right.
    QString plain = text;
    // Needed before the search: the page has "\-\-overwrite" where the table has "--overwrite".
    plain.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    for (const cli::CommandHelp& h : cli::AllCommandHelp()) {
      EXPECT_TRUE(plain.contains(h.name)) << file.toStdString() << " lacks " << h.name.toStdString();
      for (const cli::OptionHelp& o : h.options) {
        // fish declares long options without their dashes, so "--overwrite" is looked for as "-l
        // overwrite".
        const QString name = file.endsWith(".fish") ? "-l " + o.name.mid(2) : o.name;
        EXPECT_TRUE(plain.contains(name)) << file.toStdString() << " lacks " << name.toStdString();
      }
    }
  }
  QProcess bash;
  // With -n bash only parses the script and runs none of it, so this finds syntax errors and no
  // others.
  bash.start("bash", {"-n", built + "completions/ondrak-cli"});
  ASSERT_TRUE(bash.waitForFinished());
  EXPECT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();

  // man renders the page without complaints.
  QProcess man;
  man.setProcessEnvironment([] {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A fixed width keeps line breaking, and the warnings that come from it, independent of the
    // terminal the tests run in.
    env.insert("MANWIDTH", "100");
    return env;
  }());
  // -l takes the file by its path instead of searching the installed pages. Warnings are caught by
  // the empty error output below, not by the exit code.
  man.start("man", {"--warnings", "-l", "-Tutf8", built + "ondrak-cli.1"});
  ASSERT_TRUE(man.waitForFinished());
  EXPECT_EQ(man.exitCode(), 0);
  EXPECT_TRUE(man.readAllStandardError().isEmpty());
}

}  // namespace
