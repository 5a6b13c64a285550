#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#ifdef ONDRAK_PAINTING_TWIN
#include <unistd.h>

#include <QFileInfo>
#endif

#include "catalogfile/CatalogReader.h"
#include "cli/CliCatalogs.h"
#include "cli/CliCommand.h"
#include "cli/CommandHelp.h"
#include "cli/TerminalUi.h"
#ifdef ONDRAK_REPORT_PDF
#include "reports/print/PaintingApplication.h"
#endif

namespace cli {

// Takes "--wait SECONDS" out of the arguments (anywhere before a "--"): every command that
// changes a catalog waits that long for another program's lock on it.
static void TakeWaitOption(QStringList& args) {
  for (int i = 0; i < args.size() && args[i] != "--"; ++i) {
    if (args[i] != "--wait") continue;
    bool ok = false;
    const int seconds = i + 1 < args.size() ? args[i + 1].toInt(&ok) : 0;
    if (!ok || seconds < 0) throw UsageError("--wait needs a number of seconds (0 or more)");
    SetLockWaitSeconds(seconds);
    args.remove(i, 2);
    return;
  }
}

#if defined(ONDRAK_REPORT_PDF) || defined(ONDRAK_PAINTING_TWIN)
// The command of these arguments paints (fonts and pages: a GUI application).
static bool Paints(int argc, char** argv) {
  if (argc < 2) return false;
  const QString name = QString::fromLocal8Bit(argv[1]);
  QStringList args;
  for (int i = 2; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  const CliCommand* command = CommandNamed(name);
  return command && command->paints && command->paints(args);
}
#endif

#ifdef ONDRAK_PAINTING_TWIN
// Commands that paint run in the twin built with QtGui, found beside this program in the
// build folder or in the package's private program folder once installed; the others never
// load it.
[[noreturn]] static void RunPaintingTwin(char** argv) {
  const QByteArray self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().toLocal8Bit();
  const QByteArray folder = self.left(self.lastIndexOf('/') + 1);
  QByteArray twin = folder + ONDRAK_PAINTING_TWIN;
#ifdef ONDRAK_INSTALLED_TWIN
  if (::access(twin.constData(), X_OK) != 0) twin = folder + ONDRAK_INSTALLED_TWIN;
#endif
  ::execv(twin.constData(), argv);
  std::fprintf(stderr, "ondrak-cli: cannot start %s, which writes PDF files: %s\n",
               twin.constData(), std::strerror(errno));
  std::exit(kExitError);
}
#endif

// A command that paints gets a GUI application on the offscreen platform; the others the
// plain one, which loads no platform plugin.
static std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv) {
#ifdef ONDRAK_REPORT_PDF
  if (Paints(argc, argv)) return reports::MakePaintingApplication(argc, argv);
#elif defined(ONDRAK_PAINTING_TWIN)
  if (Paints(argc, argv)) RunPaintingTwin(argv);
#endif
  return std::make_unique<QCoreApplication>(argc, argv);
}

}  // namespace cli

int main(int argc, char** argv) {
  const std::unique_ptr<QCoreApplication> application = cli::MakeApplication(argc, argv);
  QCoreApplication& app = *application;
  QCoreApplication::setApplicationName("ondrak");
  cli::TerminalUi terminal;
  ui::SetUi(&terminal);
  // A report, export, dump or search that could not read part of a catalog fails.
  SetDamagedChainsFail(true);
  QStringList args = app.arguments().mid(1);
  try {
    cli::TakeWaitOption(args);
  } catch (const cli::UsageError& e) {
    cli::PrintErr(QString("ondrak-cli: %1").arg(QString::fromUtf8(e.what())));
    return cli::kExitUsage;
  }
  if (args.isEmpty()) {
    cli::PrintErr(cli::OverviewText());
    return cli::kExitUsage;
  }
  if (args[0] == "--version") {
    cli::PrintOut(cli::VersionText() + '\n');
    return cli::kExitOk;
  }
  const bool helpAsked = args[0] == "--help" || args[0] == "-h" || args[0] == "help";
  if (helpAsked && args.size() == 1) {
    cli::PrintOut(cli::OverviewText());
    return cli::kExitOk;
  }
  // "help COMMAND" and "COMMAND --help" (before any "--") print the command's help.
  const QString name = helpAsked ? args[1] : args[0];
  const qsizetype optionsEnd = args.indexOf("--");
  const QStringList options = optionsEnd < 0 ? args : args.mid(0, optionsEnd);
  const bool commandHelp = helpAsked || options.contains("--help") || options.contains("-h");
  const cli::CliCommand* command = cli::CommandNamed(name);
  if (!command) {
    cli::PrintErr(QString("ondrak-cli: unknown command \"%1\" (see ondrak-cli --help)").arg(name));
    return cli::kExitUsage;
  }
  if (commandHelp) {
    cli::PrintOut(cli::CommandHelpText(*command));
    return cli::kExitOk;
  }
  try {
    return command->run(args.mid(1));
  } catch (const cli::UsageError& e) {
    cli::PrintErr(QString("ondrak-cli %1: %2\nusage: ondrak-cli %1 %3\n(ondrak-cli %1 --help tells more)")
                      .arg(command->name, QString::fromUtf8(e.what()), command->usage));
    return cli::kExitUsage;
  }
}
