#pragma once
// ISO 9660 images made by genisoimage or xorriso from a folder (Joliet and Rock Ridge
// names), for the tests of disk images. Tests skip when the tool is not installed.
#include <QByteArray>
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

// Where the primary volume descriptor's record of the root folder keeps its extent size.
inline constexpr qint64 kPrimaryRootSizeAt = 16 * 2048 + 156 + 10;

// Writes `v` at `at` in both byte orders, as ISO 9660 keeps its numbers (little-endian, then
// big-endian): how the tests forge an image's claims.
inline void PutBoth(QByteArray& image, qint64 at, quint32 v) {
  for (int k = 0; k < 4; ++k) image[at + k] = image[at + 7 - k] = char(v >> (8 * k));
}

}  // namespace testsupport

#define ONDRAK_REQUIRE_GENISOIMAGE()                                                  \
  do {                                                                                \
    if (!testsupport::HaveGenisoimage()) GTEST_SKIP() << "genisoimage not installed"; \
  } while (0)
