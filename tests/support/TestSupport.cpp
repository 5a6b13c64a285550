#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace testsupport {

namespace {

// What the program keeps of its own in the user's data folder (where each medium was last
// seen) is a test's own: never read from, nor left in, the real home of whoever runs them.
const bool kPrivateDataHome = [] {
  static QTemporaryDir home;
  qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
  return true;
}();

}  // namespace

QString dataDir() { return QStringLiteral(ONDRAK_TEST_DATA_DIR); }

QString sharedDir() {
  QDir dir(QStringLiteral(ONDRAK_SHARED_DIR));
  return dir.exists() ? dir.canonicalPath() : QString();
}

QString cliPath() { return QStringLiteral(ONDRAK_CLI_PATH); }

QByteArray readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot read " << path.toStdString();
    return {};
  }
  return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  // Replace rather than truncate: truncating a file with data makes ext4 flush it.
  QFile::remove(path);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    ADD_FAILURE() << "cannot write " << path.toStdString();
}

std::unique_ptr<QProcess> startCli(const QStringList& args, const QString& home) {
  auto p = std::make_unique<QProcess>();
  if (!home.isEmpty()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_CACHE_HOME", home + "/.cache");
    p->setProcessEnvironment(env);
  }
  p->start(cliPath(), args);
  p->closeWriteChannel();
  return p;
}

CliResult finishCli(QProcess& p) {
  CliResult r;
  if (!p.waitForFinished(120000)) {
    ADD_FAILURE() << "ondrak-cli did not finish";
    p.kill();
    p.waitForFinished();
    return r;
  }
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

CliResult runCli(const QStringList& args, const QString& home) {
  return finishCli(*startCli(args, home));
}

void EnsureCoreApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
}

}  // namespace testsupport
