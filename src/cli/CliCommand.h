#pragma once
// ondrak-cli sub-commands. Each source file of the cli registers its commands with a
// static CliRegistrar, so adding a command never touches the dispatcher.
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

namespace cli {

constexpr int kExitOk = 0;
constexpr int kExitError = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoMedium = 3;  // the medium was not found or could not be read

struct CliCommand {
  QString name;     // first argument that selects the command, e.g. "info"
  QString usage;    // arguments after the name, e.g. "CATALOG [DISK [PATH]]"
  QString summary;  // one line for --help
  std::function<int(const QStringList& args)> run;  // args after the name
  // Whether these arguments (after the name) ask for fonts and painting (a GUI
  // application, offscreen); empty = never.
  std::function<bool(const QStringList& args)> paints = nullptr;
};

// Thrown for malformed command lines; the dispatcher prints the usage and exits 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

const std::vector<CliCommand>& AllCommands();
// The command of that name, or null.
const CliCommand* CommandNamed(const QString& name);

struct CliRegistrar {
  explicit CliRegistrar(CliCommand command);
};

// Output helpers: stdout carries data (bytes as they are), stderr messages.
void PrintOut(const QByteArray& bytes);
void PrintOut(const QString& text);
void PrintErr(const QString& text);

// Splits args into options ("--name value" or "--flag") and positional arguments.
// `valueOptions` lists the options that take a value; any other "--x" must be in
// `flagOptions`, else UsageError.
struct ParsedArgs {
  QStringList positional;
  QStringList flags;
  QMap<QString, QString> values;  // the last value of each option
  QList<QPair<QString, QString>> all;  // every value option in order (repeatable ones)
  bool has(const QString& flag) const { return flags.contains(flag); }
  QStringList valuesOf(const QString& option) const {
    QStringList out;
    for (const auto& [name, value] : all)
      if (name == option) out << value;
    return out;
  }
};
ParsedArgs ParseArgs(const QStringList& args, const QStringList& flagOptions,
                     const QStringList& valueOptions = {});

}  // namespace cli
