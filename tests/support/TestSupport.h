#pragma once
// Small helpers shared by the test programs: where test data lives, temporary folders,
// and running ondrak-cli as a child process.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

// tests/data in the source tree (data that is part of the repository).
// The process's QCoreApplication, made on first use (tests of work that posts events).
void EnsureCoreApp();

QString dataDir();
// ../shared beside the checkout, or an empty string when it is absent (a fresh clone).
QString sharedDir();
// Path of the ondrak-cli executable built with the tests.
QString cliPath();

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

struct CliResult {
  int exitCode = -1;
  QByteArray out;
  QByteArray err;
};
// Runs ondrak-cli with the given arguments; XDG folders point into `home` when given.
CliResult runCli(const QStringList& args, const QString& home = QString());
// The same in two steps, for programs that run at the same time: started (its input
// closed), then waited for.
std::unique_ptr<QProcess> startCli(const QStringList& args, const QString& home = QString());
CliResult finishCli(QProcess& p);

}  // namespace testsupport

// Skips the current test when ../shared is not present.
#define ONDRAK_REQUIRE_SHARED()                                             \
  do {                                                                      \
    if (testsupport::sharedDir().isEmpty()) GTEST_SKIP() << "no ../shared"; \
  } while (0)
