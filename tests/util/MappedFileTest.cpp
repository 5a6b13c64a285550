#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "support/TestSupport.h"
#include "util/MappedFile.h"
#include "util/ReadAheadStream.h"

TEST(MappedFile, GivesOnlyBytesInsideTheFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("f");
  testsupport::writeFile(path, "0123456789");
  TReadAheadStream s(path, 16);
  const auto file = s.mapped();
  ASSERT_TRUE(file);
  EXPECT_EQ(s.mapped(), file) << "mapped once per stream";
  EXPECT_EQ(file->bytes(2, 3), QByteArrayView("234"));
  EXPECT_EQ(file->bytes(10, 0).size(), 0);
  EXPECT_FALSE(file->bytes(10, 0).isNull());
  EXPECT_TRUE(file->bytes(8, 3).isNull());
  EXPECT_TRUE(file->bytes(-1, 2).isNull());
  EXPECT_TRUE(file->bytes(3, -1).isNull());
  EXPECT_TRUE(file->Intact());

  testsupport::writeFile(dir.filePath("empty"), "");
  TReadAheadStream empty(dir.filePath("empty"), 16);
  EXPECT_FALSE(empty.mapped()) << "nothing to map: the file is read instead";
}

// Another program cuts the file while it is mapped: the missing pages read as zeros
// and the mapping says it is no longer whole, instead of the program dying of SIGBUS.
TEST(MappedFile, AFileCutAfterMappingReadsAsZerosAndSaysSo) {
  QTemporaryDir dir;
  const QString path = dir.filePath("f");
  const auto page = static_cast<int>(sysconf(_SC_PAGESIZE));
  testsupport::writeFile(path, QByteArray(3 * page, 'x'));
  std::shared_ptr<const TMappedFile> file;
  {
    TReadAheadStream s(path, 16);
    file = s.mapped();
  }
  ASSERT_TRUE(file) << "the mapping outlives its stream";
  ASSERT_TRUE(QFile::resize(path, page));
  const QByteArrayView all = file->bytes(0, 3 * page);
  EXPECT_EQ(all[page - 1], 'x');
  EXPECT_EQ(all[2 * page + 5], '\0');
  EXPECT_FALSE(file->Intact());
}
