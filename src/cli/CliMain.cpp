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
#include "cli/TerminalUi.h"
#ifdef ONDRAK_REPORT_PDF
#include "reports/print/PaintingApplication.h"
#endif

namespace cli {

static std::vector<CliCommand>& Commands() {
  static std::vector<CliCommand> commands;
  return commands;
}

const std::vector<CliCommand>& AllCommands() { return Commands(); }

CliRegistrar::CliRegistrar(CliCommand command) { Commands().push_back(std::move(command)); }

void PrintOut(const QByteArray& bytes) { std::fwrite(bytes.constData(), 1, bytes.size(), stdout); }
void PrintOut(const QString& text) { PrintOut(text.toUtf8()); }
void PrintErr(const QString& text) {
  QByteArray b = text.toUtf8();
  if (!b.endsWith('\n')) b += '\n';
  std::fflush(stdout);
  std::fwrite(b.constData(), 1, b.size(), stderr);
}

ParsedArgs ParseArgs(const QStringList& args, const QStringList& flagOptions,
                     const QStringList& valueOptions) {
  ParsedArgs parsed;
  bool optionsEnded = false;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (optionsEnded || !a.startsWith("--") || a == "-") {
      parsed.positional << a;
    } else if (a == "--") {
      optionsEnded = true;
    } else if (valueOptions.contains(a)) {
      if (i + 1 >= args.size()) throw UsageError(QString("%1 needs a value").arg(a).toStdString());
      parsed.values.insert(a, args[++i]);
      parsed.all.append({a, args[i]});
    } else if (flagOptions.contains(a)) {
      parsed.flags << a;
    } else {
      throw UsageError(QString("unknown option %1").arg(a).toStdString());
    }
  }
  return parsed;
}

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

static void PrintHelp(FILE* to) {
  QString text =
      "usage: ondrak-cli [--wait SECONDS] COMMAND [ARGS...]\n\n"
      "Headless use of Ondrak catalogs. A command that changes a catalog waits up to\n"
      "SECONDS (default 30, 0: not at all) while another program saves it. Commands:\n";
  for (const CliCommand& c : Commands())
    text += QString("  %1 %2\n      %3\n").arg(c.name, c.usage, c.summary);
  QByteArray b = text.toUtf8();
  std::fwrite(b.constData(), 1, b.size(), to);
}

#if defined(ONDRAK_REPORT_PDF) || defined(ONDRAK_PAINTING_TWIN)
// The command of these arguments paints (fonts and pages: a GUI application).
static bool Paints(int argc, char** argv) {
  if (argc < 2) return false;
  const QString name = QString::fromLocal8Bit(argv[1]);
  QStringList args;
  for (int i = 2; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  for (const CliCommand& c : Commands())
    if (c.paints && c.name == name && c.paints(args)) return true;
  return false;
}
#endif

#ifdef ONDRAK_PAINTING_TWIN
// Commands that paint run in the twin built with QtGui, found beside this program; the
// others never load it.
[[noreturn]] static void RunPaintingTwin(char** argv) {
  const QByteArray self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().toLocal8Bit();
  const QByteArray twin = self.left(self.lastIndexOf('/') + 1) + ONDRAK_PAINTING_TWIN;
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
    cli::PrintHelp(stderr);
    return cli::kExitUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    cli::PrintHelp(stdout);
    return cli::kExitOk;
  }
  for (const cli::CliCommand& c : cli::AllCommands()) {
    if (c.name != args[0]) continue;
    try {
      return c.run(args.mid(1));
    } catch (const cli::UsageError& e) {
      cli::PrintErr(QString("ondrak-cli %1: %2\nusage: ondrak-cli %1 %3")
                        .arg(c.name, QString::fromUtf8(e.what()), c.usage));
      return cli::kExitUsage;
    }
  }
  cli::PrintErr(QString("ondrak-cli: unknown command \"%1\" (see ondrak-cli --help)").arg(args[0]));
  return cli::kExitUsage;
}
