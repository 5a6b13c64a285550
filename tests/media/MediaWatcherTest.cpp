#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "media/MediaWatcher.h"
#include "support/PrivateBus.h"

using media::TMediaWatcher;
using testsupport::UDisksStandIn;

namespace {

class MediaWatcherTest : public ::testing::Test {
 protected:
  // The watcher's signals need a Qt application object, which is made once and only if there is
  // none yet. argc and argv are static because QCoreApplication keeps referring to them as long as
  // it lives.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "test_media";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) static QCoreApplication app(argc, argv);
  }
  void SetUp() override {
    // A machine without the daemon skips these tests instead of failing them; the pointers below
    // then stay null and the test body is not run.
    if (!bus.Running()) GTEST_SKIP() << "no dbus-daemon";
    standIn = std::make_unique<UDisksStandIn>(bus.Connect());
    ASSERT_TRUE(standIn->Registered());
    watcher = std::make_unique<TMediaWatcher>(bus.Connect());
    ASSERT_TRUE(watcher->Listening());
    // `reported` only grows while Qt events are processed, that is, during WaitUntil.
    QObject::connect(watcher.get(), &TMediaWatcher::MediumMounted,
                     [this](const QString& mountPoint) { reported << mountPoint; });
    standIn->AddDrive("stick", true, true, false);
    // The returned object path identifies the block in the later calls.
    stick = standIn->AddBlock("sdb1", "stick", false);
  }
  // Sends a mount that is reported, and waits until it is: everything sent before it has
  // been handled by then, reported or not.
  void Sentinel() {
    // Its drive is removable, so this mount is reported in spite of the system hint on the block.
    standIn->AddDrive("sentinel", true, false, false);
    const QString block = standIn->AddBlock("sentinel1", "sentinel", true);
    standIn->Mount(block, {"/media/sentinel"});
    ASSERT_TRUE(testsupport::WaitUntil([this] { return reported.contains("/media/sentinel"); }));
    reported.removeAll("/media/sentinel");
    // Unmounted again, so that the next call in the same test counts as a new mount and is
    // reported too.
    standIn->Mount(block, {});
  }

  testsupport::PrivateBus bus;
  std::unique_ptr<UDisksStandIn> standIn;
  std::unique_ptr<TMediaWatcher> watcher;
  QString stick;
  QStringList reported;
};

TEST_F(MediaWatcherTest, AMountedStickIsReportedOncePerMount) {
  standIn->Mount(stick, {"/media/u/STICK"});
  ASSERT_TRUE(testsupport::WaitUntil([this] { return !reported.isEmpty(); }));
  EXPECT_EQ(reported, QStringList{"/media/u/STICK"});
  // A second mount point of the same file system is a mount of its own; the first one
  // staying mounted is not.
  standIn->Mount(stick, {"/media/u/STICK", "/mnt/again"});
  // The same list sent twice: nothing is new in it, so nothing more may be reported.
  standIn->Mount(stick, {"/media/u/STICK", "/mnt/again"});
  // Unmounted and mounted again: reported again.
  standIn->Mount(stick, {});
  // The empty list before this made the watcher forget the mount point, which is why it is
  // reported a second time.
  standIn->Mount(stick, {"/media/u/STICK"});
  Sentinel();
  EXPECT_EQ(reported, (QStringList{"/media/u/STICK", "/mnt/again", "/media/u/STICK"}));
}

TEST_F(MediaWatcherTest, AFileSystemAppearingMountedIsReportedAndOneUnmountedIsNot) {
  const QString card = standIn->AddBlock("mmcblk0p1", "stick", false);
  // A file system that appears without mount points gives nothing to report, although its drive is
  // removable.
  standIn->Appear(card, {});
  // The name goes beyond ASCII, so it must survive the bytes of the bus message unchanged.
  standIn->Appear(stick, {QString::fromUtf8("/media/u/Fotky \xC3\xBA")});
  Sentinel();
  EXPECT_EQ(reported, QStringList{QString::fromUtf8("/media/u/Fotky \xC3\xBA")});
}

TEST_F(MediaWatcherTest, OnlyRemovableMediaAreReported) {
  // A removable drive or removable media outweighs the system hint. Without a drive the hint
  // decides: the loop device is reported when it is not set and the system device is ignored when
  // it is.
  const struct {
    const char* what;
    bool removable, mediaRemovable, optical, hintSystem, noDrive, reported;
  } cases[] = {
      {"USB stick", true, true, false, false, false, true},
      {"card reader counted as a system device", false, true, false, true, false, true},
      {"optical drive", false, true, true, true, false, true},
      {"hot-pluggable drive counted as a system device", true, false, false, true, false, true},
      {"internal disk", false, false, false, true, false, false},
      {"loop device a user set up", false, false, false, false, true, true},
      {"system device without a drive", false, false, false, true, true, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case has its own name and mount point, so `reported` can keep the earlier ones without
    // confusing the check.
    const QString name = QStringLiteral("case%1").arg(++n);
    if (!c.noDrive) standIn->AddDrive(name, c.removable, c.mediaRemovable, c.optical);
    const QString block =
        standIn->AddBlock(name + "p1", c.noDrive ? QString() : name, c.hintSystem);
    standIn->Mount(block, {"/media/" + name});
    // For the cases that must stay silent there is nothing else to wait for.
    Sentinel();
    EXPECT_EQ(reported.contains("/media/" + name), c.reported) << c.what;
  }
}

TEST_F(MediaWatcherTest, SignalsOfOtherSendersAndInterfacesAreIgnored) {
  // Another program on the bus sending UDisks2's signal under its own name.
  QDBusConnection other = bus.Connect();
  // Path, interface and member are those of a real mount; only the sender differs.
  QDBusMessage forged =
      QDBusMessage::createSignal(stick, "org.freedesktop.DBus.Properties", "PropertiesChanged");
  forged << QString("org.freedesktop.UDisks2.Filesystem")
         << QVariantMap{{"MountPoints", QVariant::fromValue(QByteArrayList{"/forged"})}}
         << QStringList();
  other.send(forged);
  // A property of that name on an interface other than the file system's.
  standIn->Mount(stick, {"/other"}, "org.freedesktop.UDisks2.Block");
  Sentinel();
  EXPECT_TRUE(reported.isEmpty());
}

TEST_F(MediaWatcherTest, AServiceStartedAfterTheProgramIsHeard) {
  // The service leaves the bus before the new watcher is made, so that watcher starts with nobody
  // to ask.
  standIn.reset();
  watcher = std::make_unique<TMediaWatcher>(bus.Connect());
  // The connection made in SetUp went with the old watcher, so it has to be made again.
  QObject::connect(watcher.get(), &TMediaWatcher::MediumMounted,
                   [this](const QString& mountPoint) { reported << mountPoint; });
  standIn = std::make_unique<UDisksStandIn>(bus.Connect());
  standIn->AddDrive("stick", true, true, false);
  stick = standIn->AddBlock("sdb1", "stick", false);
  // Sent by a service that took its name after the watcher began to listen.
  standIn->Mount(stick, {"/media/u/LATE"});
  ASSERT_TRUE(testsupport::WaitUntil([this] { return !reported.isEmpty(); }));
  EXPECT_EQ(reported, QStringList{"/media/u/LATE"});
}

}  // namespace

TEST(MediaWatcherWithoutBus, ListensToNothingAndReportsNothing) {
  // No bus at all: the watcher of a program started without a system bus.
  TMediaWatcher watcher(QDBusConnection(QStringLiteral("never-connected")));
  // A connection of a name that was never opened is not connected; the watcher can still be built
  // on it and says that it does not listen.
  EXPECT_FALSE(watcher.Listening());
}
