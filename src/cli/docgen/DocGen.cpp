// Writes the manual pages and shell completions at build time:
//   ondrak-docgen man-cli|man-desktop|bash|zsh|fish OUT
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "cli/HelpDocs.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() != 2) {
    std::fputs("usage: ondrak-docgen man-cli|man-desktop|bash|zsh|fish OUT\n", stderr);
    return 2;
  }
  const QString& kind = args[0];
  const QString text = kind == "man-cli"       ? cli::CliManPage()
                       : kind == "man-desktop" ? cli::DesktopManPage()
                                               : cli::Completion(kind);
  // An empty text is taken as an unknown kind. This is tested before the output is opened, so a
  // mistyped kind leaves an existing file as it was.
  if (text.isEmpty()) {
    std::fprintf(stderr, "ondrak-docgen: unknown kind %s\n", qPrintable(kind));
    return 2;
  }
  QFile out(args[1]);
  // QFile buffers what is written, so flush belongs to the test: a full disk may show only there,
  // and is then reported with exit code 1.
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text.toUtf8()) < 0 || !out.flush()) {
    std::fprintf(stderr, "ondrak-docgen: cannot write %s\n", qPrintable(args[1]));
    return 1;
  }
  return 0;
}
