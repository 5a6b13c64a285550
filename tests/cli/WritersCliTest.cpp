// Two programs changing one catalog at the same moment: each command waits for the other's
// lock, so every change that reports success is in the file afterwards, and a command
// that cannot have the lock in time fails and says which catalog it could not have.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "catalogfile/CatalogWriter.h"
#include "catalogio/CatalogLock.h"
#include "support/CatalogBuilder.h"
#include "support/TestSupport.h"

using testsupport::runCli;

namespace {

class WritersCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DBTree tree;
    testsupport::CatalogBuilder b(tree, "Shelf");
    DBNode* d = b.disk("CD", 10);
    b.file(d, "one.txt", 100);
    b.file(d, "two.txt", 200);
    b.disk("Spare", 11);
    TWriteStream out(catalog());
    WriteCatalog(b.catalog(), out);
    out.close();
  }
  QString catalog() const { return dir.filePath("shelf.ctf"); }

  std::unique_ptr<QProcess> Start(const QStringList& args) {
    return testsupport::startCli(args, home.path());
  }
  // The description column of `ls CATALOG DISK` for the file `name`; nothing when the disk
  // is not in the catalog.
  std::optional<QString> DescriptionOf(const QString& disk, const QString& name) {
    auto r = runCli({"ls", catalog(), disk}, home.path());
    if (r.exitCode != 0) return std::nullopt;
    for (const QString& line : QString::fromUtf8(r.out).split('\n')) {
      const QStringList cells = line.split('\t');
      if (cells.size() >= 5 && cells[0] == name) return cells[4];
    }
    return QString();
  }

  QTemporaryDir dir, home;
};

TEST_F(WritersCliTest, TwoDescriptionsAtOnceAreBothKept) {
  for (int pair = 0; pair < 50; ++pair) {
    const QString a = QString("first %1").arg(pair), b = QString("second %1").arg(pair);
    auto p = Start({"describe", catalog(), "CD", "one.txt", a});
    auto q = Start({"describe", catalog(), "CD", "two.txt", b});
    const auto rp = testsupport::finishCli(*p), rq = testsupport::finishCli(*q);
    ASSERT_EQ(rp.exitCode, 0) << rp.err.constData();
    ASSERT_EQ(rq.exitCode, 0) << rq.err.constData();
    ASSERT_EQ(DescriptionOf("CD", "one.txt"), a) << "pair " << pair;
    ASSERT_EQ(DescriptionOf("CD", "two.txt"), b) << "pair " << pair;
  }
}

TEST_F(WritersCliTest, ADeletedDiskStaysDeletedAndNoDescriptionIsLostSilently) {
  for (int pair = 0; pair < 30; ++pair) {
    SetUp();
    const QString text = QString("kept %1").arg(pair);
    auto del = Start({"delete-disk", catalog(), "Spare"});
    auto desc = Start({"describe", catalog(), "CD", "one.txt", text});
    const auto rd = testsupport::finishCli(*del), rs = testsupport::finishCli(*desc);
    ASSERT_EQ(rd.exitCode, 0) << rd.err.constData();
    ASSERT_EQ(rs.exitCode, 0) << rs.err.constData();
    EXPECT_FALSE(DescriptionOf("Spare", "x")) << "the deleted disk came back, pair " << pair;
    EXPECT_EQ(DescriptionOf("CD", "one.txt"), text) << "pair " << pair;
  }
}

TEST_F(WritersCliTest, AWriterWaitsForTheLockAndGivesUpAfterItsWait) {
  QString error;
  auto held = catalogio::TCatalogLock::Acquire(catalog(), 0, {}, {}, &error);
  ASSERT_TRUE(held) << error.toStdString();

  // --wait 0: at once, naming the catalog; nothing changed.
  auto r = runCli({"--wait", "0", "describe", catalog(), "CD", "one.txt", "no"}, home.path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains(catalog().toUtf8())) << r.err.constData();
  EXPECT_EQ(DescriptionOf("CD", "one.txt"), QString());

  // A wait longer than the other program's save: the notice after a second, then success.
  QElapsedTimer clock;
  clock.start();
  auto p = Start({"describe", catalog(), "CD", "one.txt", "after the wait", "--wait", "20"});
  QThread::msleep(1600);
  held.reset();
  const auto waited = testsupport::finishCli(*p);
  ASSERT_EQ(waited.exitCode, 0) << waited.err.constData();
  const QByteArray& err = waited.err;
  EXPECT_TRUE(err.contains(("Waiting for " + catalog() + ", which another program is saving...")
                               .toUtf8()))
      << err.constData();
  EXPECT_EQ(DescriptionOf("CD", "one.txt"), "after the wait");
  // No lock file stays beside the catalog.
  const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
  EXPECT_TRUE(left.filter(".lock").isEmpty()) << left.join(' ').toStdString();

  r = runCli({"--wait", "soon", "describe", catalog(), "CD", "one.txt", "no"}, home.path());
  EXPECT_EQ(r.exitCode, 2);
}

}  // namespace
