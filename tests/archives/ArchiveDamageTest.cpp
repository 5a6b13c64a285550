// Damaged archives: every fixture cut short and with bytes changed must list to an end,
// with the reader's error or a listing, never a crash or a read outside the file.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <random>

#include "ArchiveTestSupport.h"
#include "support/TestSupport.h"

namespace {

void ExpectSane(const archivetest::Listing& l) {
  EXPECT_TRUE(l.ok || !l.errors.empty());
  for (const archives::TArcMember& m : l.members) {
    EXPECT_GE(m.packedSize, 0);
    EXPECT_GE(m.unpackedSize, 0);
  }
}

QStringList AllFixtures() {
  QStringList files;
  QDirIterator it(testsupport::dataDir() + "/archives", QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QString f = it.next();
    if (!f.contains("/codecs/")) files << f;
  }
  files.sort();
  return files;
}

}  // namespace

TEST(ArchiveDamage, TruncatedArchivesListOrFail) {
  QTemporaryDir dir;
  const QStringList files = AllFixtures();
  ASSERT_GT(files.size(), 20);
  for (const QString& file : files) {
    QByteArray bytes = testsupport::readFile(file);
    QString name = QFileInfo(file).fileName();
    for (int i = 1; i <= 48; ++i) {
      qsizetype cut = bytes.size() * i / 49;
      SCOPED_TRACE(QString("%1 cut at %2").arg(name).arg(cut).toStdString());
      ExpectSane(archivetest::ListFile(archivetest::WriteTemp(dir.path(), name, bytes.left(cut))));
    }
  }
}

TEST(ArchiveDamage, CorruptedBytesNeverCrash) {
  QTemporaryDir dir;
  std::mt19937 random(20240115);
  for (const QString& file : AllFixtures()) {
    const QByteArray bytes = testsupport::readFile(file);
    QString name = QFileInfo(file).fileName();
    // Headers sit mostly near the start and the end: change bytes there more often.
    std::uniform_int_distribution<qsizetype> anywhere(0, bytes.size() - 1);
    std::uniform_int_distribution<qsizetype> nearStart(0, qMin<qsizetype>(bytes.size(), 600) - 1);
    std::uniform_int_distribution<int> value(0, 255);
    for (int round = 0; round < 120; ++round) {
      QByteArray damaged = bytes;
      for (int k = 0; k < 1 + round % 4; ++k) {
        qsizetype at = round % 2 ? anywhere(random) : nearStart(random);
        if (round % 3 == 0) at = bytes.size() - 1 - nearStart(random) % bytes.size();
        damaged[at] = char(value(random));
      }
      SCOPED_TRACE(QString("%1 round %2").arg(name).arg(round).toStdString());
      ExpectSane(archivetest::ListFile(archivetest::WriteTemp(dir.path(), name, damaged)));
    }
  }
}
