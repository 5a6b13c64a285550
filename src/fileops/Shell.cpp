/*
 * Starts programs and opens documents through a replaceable TShell. In the base class documents
 * and folders both end in StartProgram, so overriding that method redirects them too.
 */
#include "fileops/Shell.h"

#include <QFileInfo>
#include <QProcess>

namespace fileops {

namespace {
TShell* g_shell = nullptr;
}

bool TShell::OpenDocument(const QString& path) {
  return StartProgram(QStringLiteral("xdg-open"), {path}, QFileInfo(path).path());
}

bool TShell::StartProgram(const QString& program, const QStringList& args,
                          const QString& workDir) {
  return QProcess::startDetached(program, args, workDir);
}

bool TShell::ShowInFileManager(const QString& path, bool isFolder) {
  return OpenDocument(isFolder ? path : QFileInfo(path).path());
}

TShell& Shell() {
  static TShell fallback;
  return g_shell ? *g_shell : fallback;
}

// The pointer is not owned: the object must stay alive until another one or nullptr is set.
void SetShell(TShell* shell) { g_shell = shell; }

}  // namespace fileops
