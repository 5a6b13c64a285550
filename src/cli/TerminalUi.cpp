/*
 * Answers the program's dialogs without windows. Text prompts and choosers go through Answer,
 * which uses up one queued command-line answer per question before it turns to ReadLine.
 * MessageBox consults yes_ instead, which is not used up and so answers later questions too.
 * SaveFile joins the two: it takes a path from the queue, then may put an overwrite question
 * through MessageBox. Queued answers are matched to questions by order alone, so they must be
 * queued in the order in which the questions come.
 */
#include "cli/TerminalUi.h"

#include <unistd.h>

#include <QFileInfo>
#include <cstdio>
#include <string>

#include "cli/CliCommand.h"

namespace cli {

namespace {

bool Interactive() { return ::isatty(STDIN_FILENO) == 1; }

// Message texts may break lines with a bare \r, as SaveFile's does; on a terminal that would send
// the cursor back and overwrite the line. Pairs are replaced first, so that \r\n gives one break
// and not two.
QString Flat(const QString& text) {
  QString flat = text;
  return flat.replace("\r\n", "\n").replace("\n\r", "\n").replace('\r', '\n');
}

// One line typed on the terminal, without its line break; nothing at the end of input.
std::optional<QString> ReadLine(const QString& question) {
  QByteArray q = question.toUtf8();
  std::fwrite(q.constData(), 1, q.size(), stderr);
  std::fflush(stderr);
  std::string line;
  for (int c = std::getchar(); c != '\n'; c = std::getchar()) {
    if (c == EOF) {
      // An empty line returns an empty string instead, so callers can tell Enter from the end of
      // input. A last line without a line break still counts as an answer.
      if (line.empty()) return std::nullopt;
      break;
    }
    line += static_cast<char>(c);
  }
  return QString::fromLocal8Bit(line).trimmed();
}

struct ButtonName {
  ui::MsgButton button;
  const char* name;
};
constexpr ButtonName kButtonNames[] = {{ui::mbYes, "yes"},         {ui::mbNo, "no"},
                                       {ui::mbOK, "ok"},           {ui::mbCancel, "cancel"},
                                       {ui::mbRetry, "retry"},     {ui::mbAbort, "abort"},
                                       {ui::mbIgnore, "ignore"},   {ui::mbYesToAll, "yestoall"},
                                       {ui::mbNoToAll, "notoall"}, {ui::mbAll, "all"}};

// Asks on the terminal until an offered button is named (in full or by a prefix that
// names only one of them).
ui::MsgButton AskButton(ui::MsgButtons buttons) {
  QStringList names;
  for (const ButtonName& n : kButtonNames)
    if (buttons & n.button) names << n.name;
  for (;;) {
    std::optional<QString> line = ReadLine("[" + names.join('/') + "]? ");
    // Without this return, a stdin that has ended would repeat the question forever.
    if (!line) return ui::DismissedAnswer(buttons);
    ui::MsgButton match = ui::mbNone;
    int matches = 0;
    for (const ButtonName& n : kButtonNames) {
      if (!(buttons & n.button) || line->isEmpty()) continue;
      // A full name wins over prefixes: with Yes and YesToAll offered, "yes" picks Yes, while "y"
      // matches both and is asked again.
      if (QString(n.name) == line->toLower()) return n.button;
      if (QString(n.name).startsWith(line->toLower())) {
        match = n.button;
        ++matches;
      }
    }
    if (matches == 1) return match;
  }
}

}  // namespace

std::optional<QString> TerminalUi::Answer(std::deque<QString>& queue, const QString& question) {
  if (!queue.empty()) {
    QString a = queue.front();
    queue.pop_front();
    return a;
  }
  if (Interactive()) return ReadLine(question);
  return std::nullopt;
}

ui::MsgButton TerminalUi::MessageBox(const QString& caption, const QString& text,
                                     ui::MsgButtons buttons, ui::MsgIcon) {
  const QString message = caption + ": " + Flat(text);
  if ((buttons & ~ui::mbOK) == 0) {  // a notice, not a question
    PrintErr(message);
    return ui::mbOK;
  }
  // A question the command line answered is not asked, so it is not printed either.
  if (yes_) {
    // Row 0 serves a "no", row 1 a "yes", each in order of preference. When neither button of the
    // row is offered, as with Retry and Abort alone, the question goes on to the terminal.
    static constexpr ui::MsgButton kPreferred[2][2] = {{ui::mbNo, ui::mbCancel},
                                                       {ui::mbYes, ui::mbOK}};
    for (ui::MsgButton b : kPreferred[*yes_ ? 1 : 0])
      if (buttons & b) return b;
  }
  PrintErr(message);
  if (Interactive()) return AskButton(buttons);
  // Nobody to ask: the safe answer, said as such so that a script's log tells why.
  const ui::MsgButton answer = ui::DismissedAnswer(buttons);
  for (const ButtonName& n : kButtonNames)
    if (n.button == answer) PrintErr(QString("(no terminal to ask: answered %1)").arg(n.name));
  return answer;
}

bool TerminalUi::Prompt(const QString& caption, const QString& label, QString& value) {
  std::optional<QString> a = Answer(texts_, caption + ": " + label + " [" + value + "] ");
  if (!a) return false;
  if (!a->isEmpty()) value = *a;  // an empty answer keeps the proposal
  return true;
}

QStringList TerminalUi::OpenFiles(const ui::FileDialogOptions& options) {
  std::optional<QString> a = Answer(paths_, options.title + ": ");
  if (!a || a->isEmpty()) return {};
  return {*a};
}

QString TerminalUi::SaveFile(const ui::FileDialogOptions& options) {
  std::optional<QString> a = Answer(paths_, options.title + ": ");
  if (!a || a->isEmpty()) return {};
  QString path = *a;
  // The extension is added before the existence test, so that the question is about the file
  // finally named: "list" with the default "txt" is tested as "list.txt", while "list.v2" keeps
  // its own suffix.
  if (!options.defaultExt.isEmpty() && QFileInfo(path).suffix().isEmpty())
    path += "." + options.defaultExt;
  if (options.overwritePrompt && QFileInfo::exists(path) &&
      MessageBox(options.title, path + " already exists.\rDo you want to replace it?",
                 ui::mbYes | ui::mbNo, ui::MsgIcon::Warning) != ui::mbYes)
    return {};
  return path;
}

QString TerminalUi::ChooseFolder(const QString& caption, const QString&) {
  return Answer(paths_, caption + ": ").value_or(QString());
}

// The reference cast throws std::bad_cast when the installed services are not a TerminalUi.
TerminalUi& Terminal() { return dynamic_cast<TerminalUi&>(ui::Ui()); }

}  // namespace cli
