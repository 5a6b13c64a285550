#pragma once
// The manual pages and shell completions, made from the command and help tables at build
// time, so that they say what `--help` says.
#include <QString>

namespace cli {

QString CliManPage();
QString DesktopManPage();
// shell: "bash", "zsh" or "fish"; empty for another.
QString Completion(const QString& shell);

}  // namespace cli
