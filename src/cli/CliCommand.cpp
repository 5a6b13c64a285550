// The command table that every source file of the cli adds its commands to, and the
// parsing and output helpers they share.
#include <cstdio>

#include "cli/CliCommand.h"

namespace cli {

namespace {

// The function-local static is built on first use, so registrars in other source files can add to
// it in whatever order those files are initialized.
std::vector<CliCommand>& Commands() {
  static std::vector<CliCommand> commands;
  return commands;
}

}  // namespace

const std::vector<CliCommand>& AllCommands() { return Commands(); }

const CliCommand* CommandNamed(const QString& name) {
  for (const CliCommand& c : Commands())
    if (c.name == name) return &c;
  return nullptr;
}

CliRegistrar::CliRegistrar(CliCommand command) { Commands().push_back(std::move(command)); }

void PrintOut(const QByteArray& bytes) { std::fwrite(bytes.constData(), 1, bytes.size(), stdout); }
void PrintOut(const QString& text) { PrintOut(text.toUtf8()); }
void PrintErr(const QString& text) {
  QByteArray b = text.toUtf8();
  if (!b.endsWith('\n')) b += '\n';
  // Flushing stdout first keeps data and messages in order when both reach the same terminal.
  std::fflush(stdout);
  std::fwrite(b.constData(), 1, b.size(), stderr);
}

ParsedArgs ParseArgs(const QStringList& args, const QStringList& flagOptions,
                     const QStringList& valueOptions) {
  ParsedArgs parsed;
  bool optionsEnded = false;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    // Words with a single dash, such as "-x", count as positional, as does everything after a
    // "--".
    if (optionsEnded || !a.startsWith("--") || a == "-") {
      parsed.positional << a;
    } else if (a == "--") {
      optionsEnded = true;
    } else if (valueOptions.contains(a)) {
      // The next word is taken as the value even if it starts with "--"; only a missing word is an
      // error.
      if (i + 1 >= args.size()) throw UsageError(QString("%1 needs a value").arg(a).toStdString());
      // A repeated option overwrites its entry in values, while all keeps each occurrence.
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

}  // namespace cli
