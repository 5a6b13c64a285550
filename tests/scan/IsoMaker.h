#pragma once
// ISO 9660 images made by genisoimage from a folder (Joliet and Rock Ridge names), for the
// tests of disk images. Tests skip when genisoimage is not installed.
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace testsupport {

inline bool HaveGenisoimage() { return !QStandardPaths::findExecutable("genisoimage").isEmpty(); }

// Makes the image `iso` of `folder` with the volume label `label`; without `rockRidge`
// only Joliet names are there, without `joliet` either only ISO 9660's own.
inline bool MakeIso(const QString& folder, const QString& iso, const QString& label,
                    bool rockRidge = true, bool joliet = true) {
  QStringList args = {"-quiet", "-V", label, "-o", iso, folder};
  if (joliet) args.prepend("-J");
  if (rockRidge) args.prepend("-R");
  QProcess p;
  p.start("genisoimage", args);
  return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace testsupport

#define ONDRAK_REQUIRE_GENISOIMAGE()                                                  \
  do {                                                                                \
    if (!testsupport::HaveGenisoimage()) GTEST_SKIP() << "genisoimage not installed"; \
  } while (0)
