// Saves that fail at random points: the target path must always hold the old or the new
// complete catalog (or, when the old file had to make room first, the user is told where
// the complete new one is), and the catalog in memory must go on reading lazily.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <csignal>
#include <random>

#include "SessionFixture.h"
#include "catalogfile/CatalogReader.h"

using namespace catalogio;
using namespace catalogiotest;

namespace {

class ReliabilityTest : public SessionTest {
 protected:
  static std::string FileContent(const QString& file) {
    DBTree other;
    return Dump(ReadCatalogFile(other, file));
  }
  // Every write of this process beyond `bytes` into one file fails (EFBIG).
  static void LimitFileSize(rlim_t bytes) {
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  QTemporaryDir other{"/dev/shm/catalogio-XXXXXX"};
};

TEST_F(ReliabilityTest, FailuresAtRandomPointsNeverLeaveAPartialCatalog) {
  const QString target = path("shelf.ctf");
  MakeCatalogFile(target, "Shelf", 3, 40);
  const QByteArray oldBytes = testsupport::readFile(target);
  const std::string oldContent = FileContent(target);
  DBNode* probe = Open(target);
  Modify(probe);
  const std::string newContent = Dump(probe);
  DeleteItemNode(probe);
  const bool otherFileSystem =
      other.isValid() && FileIdOf(other.path())->dev != FileIdOf(catalogs())->dev;

  rlimit unlimited;
  getrlimit(RLIMIT_FSIZE, &unlimited);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  std::mt19937 random(20240611);
  const char* const steps[] = {"folder", "link", "copy", "rename", "remove"};
  const int errors[] = {EIO, ENOSPC, EACCES, EBUSY};
  int saves = 0, failures = 0, kept = 0;

  for (int round = 0; round < 120; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    testsupport::writeFile(target, oldBytes);
    QFile::remove(path("shelf.BAK"));
    settings.CreateBakCheck = random() % 2;
    const bool lowSpace = otherFileSystem && random() % 3 == 0;
    env.set("TMPDIR", lowSpace ? other.path() : tempFolder());
    // Little room: the temporary file goes to the other file system, and for some rounds
    // the old file must make room first.
    const int64_t free = random() % 2 ? oldBytes.size() / 2 : 100 * oldBytes.size();
    session.SetFreeSpaceProbe([&](const QString& folder) -> std::optional<int64_t> {
      return lowSpace ? free : FreeSpace(folder);
    });
    DBNode* cat = Open(target);
    Modify(cat);

    // One failing write somewhere in the file, and one failing file step.
    const bool limitWrites = random() % 2;
    const rlim_t limit = random() % (oldBytes.size() + 2048);
    const char* failingStep = steps[random() % std::size(steps)];
    const int failAt = 1 + random() % 3, error = errors[random() % std::size(errors)];
    int calls = 0;
    SetFileStepFault([&](const char* step) {
      return qstrcmp(step, failingStep) == 0 && ++calls == failAt ? error : 0;
    });
    ui.clear();
    ui.answer(ui::mbCancel);  // for a question after failing renames or removals
    if (limitWrites) LimitFileSize(limit);
    const bool saved = session.SaveCatalog(cat, false);
    setrlimit(RLIMIT_FSIZE, &unlimited);
    SetFileStepFault({});
    (saved ? saves : failures)++;

    QString keptFile;
    for (const testsupport::UiCall& m : ui.messages()) {
      const QString prefix = "The saved catalog was kept in the file ";
      if (m.text.contains(prefix)) keptFile = m.text.section(prefix, 1).section(".\r", 0, 0);
    }
    if (!keptFile.isEmpty()) {
      ++kept;
      EXPECT_TRUE(lowSpace);
      EXPECT_EQ(FileContent(keptFile), newContent);
      if (QFile::exists(target)) {
        EXPECT_EQ(FileContent(target), oldContent);
      }
    } else {
      const std::string atTarget = FileContent(target);
      EXPECT_TRUE(atTarget == (saved ? newContent : oldContent)) << "saved " << saved;
    }
    if (saved && settings.CreateBakCheck && QFile::exists(path("shelf.BAK"))) {
      EXPECT_EQ(FileContent(path("shelf.BAK")), oldContent);
    }
    EXPECT_EQ(AsCatalog(cat->Data)->Modified, !saved);
    EXPECT_EQ(Dump(cat), newContent);  // still read lazily, from whichever file it holds
    EXPECT_TRUE(QDir(catalogs()).entryList({"ctf*"}, QDir::AllEntries).isEmpty());
    DeleteItemNode(cat);
    if (HasFailure()) break;
  }
  setrlimit(RLIMIT_FSIZE, &unlimited);
  std::signal(SIGXFSZ, oldHandler);
  // The random points must have hit both outcomes.
  EXPECT_GT(saves, 10);
  EXPECT_GT(failures, 10);
  if (otherFileSystem) {
    EXPECT_GT(kept, 0);
  }
}

}  // namespace
