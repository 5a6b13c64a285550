// Names of volume sets: which file comes next, and which files only continue a set.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ArchiveTestSupport.h"
#include "archives/VolumeFiles.h"
#include "support/TestSupport.h"

using namespace archives;

namespace {

TEST(VolumeFiles, NextRarVolume) {
  const struct {
    const char* volume;
    const char* next;  // file name, empty for none
  } cases[] = {
      {"/d/a.rar", "a.r00"},         {"/d/a.r00", "a.r01"},
      {"/d/A.R41", "A.R42"},         {"/d/x.part1.rar", "x.part2.rar"},
      {"/d/x.part09.rar", "x.part10.rar"}, {"/d/x.PART0001.RAR", "x.PART0002.RAR"},
      {"/d/a.zip", ""},
  };
  for (const auto& c : cases) {
    const QString next = NextRarVolume(c.volume);
    EXPECT_EQ(next.isEmpty() ? QString() : QFileInfo(next).fileName(), QString(c.next)) << c.volume;
  }
}

// Old-style names such as .a01 count as later volumes only beside their base archive, so real
// files are needed here.
TEST(VolumeFiles, LaterVolumesOfASet) {
  QTemporaryDir dir;
  auto make = [&](const char* name, const QByteArray& bytes = "x") {
    return archivetest::WriteTemp(dir.path(), name, bytes);
  };
  // The base archives must exist before the loop asks about their continuations. The files in the
  // table are written while the table is being built.
  make("set.arj");
  make("old.RAR");
  const QString cabs = testsupport::dataDir() + "/archives/cabset/";
  const struct {
    QString path;
    bool later;
  } cases[] = {
      {make("set.a01"), true},         {make("set.arj.bak"), false},
      {make("lone.a01"), false},        // no base archive beside it
      {make("old.r00"), true},          // the base found in another case
      {make("x.part2.rar"), true},      {make("x.part1.rar"), false},
      {make("x.part10.rar"), true},     {dir.filePath("set.arj"), false},
      {cabs + "test_read_format_cab_multi.p1.cab", false},
      {cabs + "test_read_format_cab_multi.p2.cab", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsLaterVolume(c.path), c.later) << c.path.toStdString();
}

}  // namespace
