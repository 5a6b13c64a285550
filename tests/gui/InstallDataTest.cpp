// What the package installs for the desktop: valid to the desktop's own validators, the
// same as what a program run from its build folder registers, and the program's own
// command line answered without a display.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/FileTypeRegistration.h"
#include "support/TestSupport.h"
#include "util/Version.h"

namespace {

struct ToolRun {
  // Stays -1 unless the tool ran to a normal end, so a tool that never started can't pass for one
  // that exited with 0.
  int exitCode = -1;
  QByteArray out, err;
};

// Blocks until the tool ends, for at most 60 seconds. When it can't be started or takes longer,
// the result keeps exitCode -1 and both outputs empty.
ToolRun RunTool(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(program, args);
  ToolRun r;
  if (!p.waitForFinished(60000)) return r;
  // After a crash QProcess's exit code means nothing, so a crash is reported as -1 as well.
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

const QString kData = QStringLiteral(ONDRAK_SOURCE_DIR "/data/");

TEST(InstallData, DesktopEntryAndAppStreamDataPassTheirValidators) {
  // Checked first, so that a missing validator is reported by name and not as an unexplained exit
  // code of -1.
  for (const char* tool : {"desktop-file-validate", "appstreamcli"})
    ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty()) << tool << " (scripts/install-deps.sh installs it)";
  const ToolRun desktop = RunTool("desktop-file-validate", {kData + app::kDesktopFileName});
  EXPECT_EQ(desktop.exitCode, 0) << desktop.out.toStdString() << desktop.err.toStdString();
  const QString metainfo = QStringLiteral(ONDRAK_BUILD_DIR "/data/org.ondrak.Ondrak.metainfo.xml");
  const ToolRun appstream = RunTool("appstreamcli", {"validate", "--no-net", "--no-color", metainfo});
  EXPECT_EQ(appstream.exitCode, 0) << appstream.out.toStdString() << appstream.err.toStdString();
  // The release it announces is the program's version.
  EXPECT_TRUE(testsupport::readFile(metainfo).contains(QByteArray("<release version=\"") + util::kProgramVersion + "\""));
}

// A program run from its build folder registers what the package installs.
TEST(InstallData, InstalledFilesMatchTheRegistrationOfAProgramRunFromItsBuildFolder) {
  EXPECT_EQ(testsupport::readFile(kData + "ondrak-catalog.xml"), app::MimePackage());
  // Turns an entry into a map, so the order of its lines doesn't matter. Each line splits at its
  // first '=': "Name=a=b" would give the key "Name" and the value "a=b". Group headers and blank
  // lines have no '=' and drop out, and the Exec and Keywords lines are left out of the
  // comparison.
  auto keys = [](const QByteArray& entry) {
    QMap<QByteArray, QByteArray> out;
    for (const QByteArray& line : entry.split('\n')) {
      const qsizetype eq = line.indexOf('=');
      if (eq > 0 && !line.startsWith("Exec=") && !line.startsWith("Keywords=")) out.insert(line.left(eq), line.mid(eq + 1));
    }
    return out;
  };
  EXPECT_EQ(keys(testsupport::readFile(kData + app::kDesktopFileName)), keys(app::DesktopEntry("/usr/bin/ondrak")));
}

TEST(InstallData, AnInstalledProgramLeavesTheRegistrationToThePackage) {
  QTemporaryDir prefix;
  QDir().mkpath(prefix.filePath("bin"));
  // The prefix has a bin folder but no desktop entry yet. Once that entry lies in
  // share/applications beside bin, the answer turns to true; its content, a mere "x", plays no
  // part.
  EXPECT_FALSE(app::InstalledWithPackage(prefix.filePath("bin/ondrak")));
  QDir().mkpath(prefix.filePath("share/applications"));
  testsupport::writeFile(prefix.filePath(QStringLiteral("share/applications/") + app::kDesktopFileName), "x");
  EXPECT_TRUE(app::InstalledWithPackage(prefix.filePath("bin/ondrak")));
}

TEST(InstallData, HelpAndVersionNeedNoDisplay) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  // Removed too, since a platform chosen for the test run, such as offscreen, would let the
  // program start its GUI without a display.
  env.remove("QT_QPA_PLATFORM");
  const ToolRun version = RunTool(ONDRAK_DESKTOP_PATH, {"--version"}, env);
  EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
  EXPECT_TRUE(version.out.contains(util::kProgramVersion)) << version.out.toStdString();
  const ToolRun help = RunTool(ONDRAK_DESKTOP_PATH, {"--help"}, env);
  EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
  EXPECT_TRUE(help.out.contains("CATALOG")) << help.out.toStdString();
  EXPECT_TRUE(help.out.contains("--version"));
  // A bad option is refused (exit 1), on stderr, without a window either.
  const ToolRun bad = RunTool(ONDRAK_DESKTOP_PATH, {"--no-such-option"}, env);
  EXPECT_NE(bad.exitCode, 0);
}

}  // namespace
