// Writing a description file removes the temporary files that killed writers left in its
// folder, and only those: a live writer's (locked), a fresh one and other names stay.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "descfiles/DescFileIo.h"
#include "support/TestSupport.h"
#include "util/BelowFolder.h"

namespace {

class StaleTempTest : public ::testing::Test {
 protected:
  QString Make(const QString& name, int ageSeconds) {
    const QString path = dir.filePath(name);
    testsupport::writeFile(path, "left behind");
    const timespec then{::time(nullptr) - ageSeconds, 0};
    const timespec times[2] = {then, then};
    EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    return path;
  }
  QStringList Entries() const {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  }
  bool Replace(const QByteArray& contents) {
    const util::TFd folder = util::OpenFolder(dir.path(), false);
    return folder && descfiles::ReplaceFile(folder.get(), "descript.ion", contents);
  }
  QTemporaryDir dir;
};

TEST_F(StaleTempTest, OnlyTemporariesNoLiveWriterHoldsAreRemoved) {
  Make(".ondrak-dead01", 600);
  const QString live = Make(".ondrak-live01", 600);
  Make(".ondrak-new001", 0);
  Make(".other-hidden", 600);
  Make("DSC12345.TMP", 600);
  // A live writer: its lock is on another open file description than the cleanup's.
  const int held = ::open(QFile::encodeName(live).constData(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &lock), 0);

  // A write in progress through the shared new-file helper locks its temporary too.
  const util::TFd folder = util::OpenFolder(dir.path(), false);
  util::TNewFile inProgress(folder.get(), "other.txt", 0666);
  ASSERT_TRUE(inProgress.valid());
  const timespec old[2] = {{::time(nullptr) - 600, 0}, {::time(nullptr) - 600, 0}};
  ASSERT_EQ(::futimens(inProgress.fd(), old), 0);

  ASSERT_TRUE(Replace("a b\r\n"));
  EXPECT_EQ(Entries().size(), 6) << Entries().join(' ').toStdString();  // the one in progress kept
  ASSERT_TRUE(inProgress.Commit());
  EXPECT_EQ(Entries(), QStringList({".ondrak-live01", ".ondrak-new001", ".other-hidden",
                                    "DSC12345.TMP", "descript.ion", "other.txt"}));
  EXPECT_EQ(testsupport::readFile(dir.filePath("descript.ion")), "a b\r\n");
  ::close(held);
  // Its writer gone, the old one goes with the next write; the fresh one waits its time.
  ASSERT_TRUE(Replace("c d\r\n"));
  EXPECT_EQ(Entries(),
            QStringList({".ondrak-new001", ".other-hidden", "DSC12345.TMP", "descript.ion", "other.txt"}));
}

}  // namespace
