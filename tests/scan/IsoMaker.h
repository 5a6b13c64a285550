#pragma once
// ISO 9660 images made by genisoimage or xorriso from a folder (Joliet and Rock Ridge
// names), for the tests of disk images. Tests skip when the tool is not installed.
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace testsupport {

inline bool HaveGenisoimage() { return !QStandardPaths::findExecutable("genisoimage").isEmpty(); }

// Makes the image `iso` of `folder` with the volume label `label`; without `rockRidge`
// only Joliet names are there, without `joliet` either only ISO 9660's own. `tool` is
// "genisoimage" or "xorriso" (as mkisofs).
inline bool MakeIso(const QString& folder, const QString& iso, const QString& label,
                    bool rockRidge = true, bool joliet = true,
                    const QString& tool = QStringLiteral("genisoimage")) {
  QStringList args = {"-quiet", "-V", label, "-o", iso, folder};
  if (joliet) args.prepend("-J");
  if (rockRidge) args.prepend("-R");
  // xorriso writes Rock Ridge unless told not to.
  if (tool == "xorriso") args = QStringList{"-as", "mkisofs"} + args + (rockRidge ? QStringList() : QStringList{"--norock"});
  QProcess p;
  p.start(tool, args);
  return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace testsupport

#define ONDRAK_REQUIRE_GENISOIMAGE()                                                  \
  do {                                                                                \
    if (!testsupport::HaveGenisoimage()) GTEST_SKIP() << "genisoimage not installed"; \
  } while (0)
