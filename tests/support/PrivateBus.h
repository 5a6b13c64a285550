#pragma once
// A D-Bus bus of the test's own (a dbus-daemon on a socket in a temporary folder) and a
// stand-in for the UDisks2 service on it: objects with properties, and the signals UDisks2
// sends when a file system appears or gets mounted.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <map>

namespace testsupport {

// Runs the event loop until `done` holds, for at most `ms`; returns `done()`.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 5000) {
  QDeadlineTimer deadline(ms);
  while (!done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents();
    QThread::msleep(2);
  }
  return done();
}

class PrivateBus {
 public:
  PrivateBus() {
    const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
    if (daemon.isEmpty() || !dir_.isValid()) return;
    const QString config = dir_.filePath("bus.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QStringLiteral(
                   "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                   "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>unix:path=%1</listen>"
                   "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" "
                   "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                   "</policy></busconfig>\n")
                   .arg(dir_.filePath("socket"))
                   .toUtf8());
    file.close();
    daemon_.setStandardErrorFile(QProcess::nullDevice());
    daemon_.start(daemon,
                  {"--config-file=" + config, "--nofork", "--nopidfile", "--print-address"});
    if (!daemon_.waitForStarted()) return;
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead()) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  ~PrivateBus() {
    for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
    if (daemon_.state() != QProcess::NotRunning) {
      daemon_.terminate();
      daemon_.waitForFinished();
    }
  }
  bool Running() const { return !address_.isEmpty(); }
  // A new connection to the bus.
  QDBusConnection Connect() {
    names_ << QStringLiteral("testbus%1").arg(++count_);
    return QDBusConnection::connectToBus(address_, names_.back());
  }

 private:
  QTemporaryDir dir_;
  QProcess daemon_;
  QString address_;
  QStringList names_;
  static inline int count_ = 0;
};

// The UDisks2 service as far as the media watcher uses it.
class UDisksStandIn final : public QDBusVirtualObject {
 public:
  static constexpr const char* kRoot = "/org/freedesktop/UDisks2";

  explicit UDisksStandIn(QDBusConnection bus) : bus_(bus) {
    qDBusRegisterMetaType<QByteArrayList>();
    qDBusRegisterMetaType<QMap<QString, QVariantMap>>();
    registered_ = bus_.registerVirtualObject(kRoot, this, QDBusConnection::SubPath) &&
                  bus_.registerService("org.freedesktop.UDisks2");
  }
  ~UDisksStandIn() override {
    bus_.unregisterService("org.freedesktop.UDisks2");
    bus_.unregisterObject(kRoot, QDBusConnection::UnregisterTree);
  }
  bool Registered() const { return registered_; }

  // A partition `name` of the drive `drive` ("" for none, as for loop devices); returns its
  // object path. The drive's flags say whether its medium can be removed.
  QString AddBlock(const QString& name, const QString& drive, bool hintSystem) {
    const QString block = QStringLiteral("%1/block_devices/%2").arg(kRoot, name);
    const QString drivePath =
        drive.isEmpty() ? "/" : QStringLiteral("%1/drives/%2").arg(kRoot, drive);
    objects[block]["org.freedesktop.UDisks2.Block"] = {
        {"Drive", QVariant::fromValue(QDBusObjectPath(drivePath))}, {"HintSystem", hintSystem}};
    return block;
  }
  void AddDrive(const QString& drive, bool removable, bool mediaRemovable, bool optical) {
    objects[QStringLiteral("%1/drives/%2").arg(kRoot, drive)]["org.freedesktop.UDisks2.Drive"] = {
        {"Removable", removable}, {"MediaRemovable", mediaRemovable}, {"Optical", optical}};
  }

  // The file system of `block` is now mounted at `mountPoints` (none: unmounted).
  void Mount(const QString& block, const QStringList& mountPoints,
             const QString& interface = "org.freedesktop.UDisks2.Filesystem") {
    QDBusMessage signal =
        QDBusMessage::createSignal(block, "org.freedesktop.DBus.Properties", "PropertiesChanged");
    signal << interface << QVariantMap{{"MountPoints", MountPointsValue(mountPoints)}}
           << QStringList();
    bus_.send(signal);
  }
  // The object `block` appears with a file system mounted at `mountPoints`.
  void Appear(const QString& block, const QStringList& mountPoints) {
    QMap<QString, QVariantMap> interfaces = {
        {"org.freedesktop.UDisks2.Filesystem", {{"MountPoints", MountPointsValue(mountPoints)}}}};
    for (const auto& [name, props] : objects[block]) interfaces[name] = props;
    QDBusMessage signal =
        QDBusMessage::createSignal(kRoot, "org.freedesktop.DBus.ObjectManager", "InterfacesAdded");
    signal << QVariant::fromValue(QDBusObjectPath(block)) << QVariant::fromValue(interfaces);
    bus_.send(signal);
  }

  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() == "org.freedesktop.DBus.Properties" && message.member() == "GetAll" &&
        !message.arguments().isEmpty()) {
      auto object = objects.find(message.path());
      const QString interface = message.arguments()[0].toString();
      if (object != objects.end() && object->second.count(interface)) {
        connection.send(message.createReply(QVariant::fromValue(object->second[interface])));
        return true;
      }
    }
    connection.send(message.createErrorReply(QDBusError::UnknownObject, message.path()));
    return true;
  }

  // Properties by object path and interface.
  std::map<QString, std::map<QString, QVariantMap>> objects;

 private:
  static QVariant MountPointsValue(const QStringList& mountPoints) {
    QByteArrayList list;
    for (const QString& m : mountPoints) list << QFile::encodeName(m) + '\0';
    return QVariant::fromValue(list);
  }

  QDBusConnection bus_;
  bool registered_ = false;
};

}  // namespace testsupport
