/*
 * Subscribes to two UDisks2 signals and turns them into one report per newly mounted removable
 * medium. Both signal handlers extract a file system object's mount point list and pass it to a
 * common comparison with the list remembered for that object. Each new mount point then starts an
 * asynchronous property query on the block device and, if that does not settle it, a second one on
 * its drive. MediumMounted is therefore emitted later, from a reply.
 */
#include "media/MediaWatcher.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>

namespace media {

namespace {

const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kManagerPath = QStringLiteral("/org/freedesktop/UDisks2");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");
const QString kMountPoints = QStringLiteral("MountPoints");

// UDisks2 gives mount points as NUL-terminated byte strings in the file system's encoding.
QStringList MountPointList(const QVariant& value) {
  QStringList list;
  for (QByteArray bytes : qdbus_cast<QByteArrayList>(value)) {
    // The terminating NUL would otherwise become part of the decoded path.
    if (bytes.endsWith('\0')) bytes.chop(1);
    if (!bytes.isEmpty()) list << QFile::decodeName(bytes);
  }
  return list;
}

}  // namespace

TMediaWatcher::TMediaWatcher(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(bus) {
  if (!bus_.isConnected()) return;
  // File systems that appear already mounted, and those mounted later.
  const bool added =
      bus_.connect(kService, kManagerPath, kObjectManager, QStringLiteral("InterfacesAdded"), this,
                   SLOT(OnInterfacesAdded(QDBusMessage)));
  // The empty path matches signals from every object, and the match on the first argument lets
  // through only changes of the Filesystem interface.
  const bool changed = bus_.connect(kService, QString(), kProperties,
                                    QStringLiteral("PropertiesChanged"), QStringList{kFilesystem},
                                    QString(), this, SLOT(OnPropertiesChanged(QDBusMessage)));
  listening_ = added && changed;
}

void TMediaWatcher::OnInterfacesAdded(const QDBusMessage& message) {
  const QVariantList args = message.arguments();
  if (args.size() < 2) return;
  const QString object = qdbus_cast<QDBusObjectPath>(args[0]).path();
  const auto interfaces = qdbus_cast<QMap<QString, QVariantMap>>(args[1]);
  const auto fs = interfaces.find(kFilesystem);
  if (fs != interfaces.end() && fs->contains(kMountPoints))
    MountPointsAre(object, fs->value(kMountPoints));
}

void TMediaWatcher::OnPropertiesChanged(const QDBusMessage& message) {
  const QVariantList args = message.arguments();
  if (args.size() < 2 || args[0].toString() != kFilesystem) return;
  const QVariantMap changed = qdbus_cast<QVariantMap>(args[1]);
  if (changed.contains(kMountPoints)) MountPointsAre(message.path(), changed.value(kMountPoints));
}

void TMediaWatcher::MountPointsAre(const QString& object, const QVariant& mountPoints) {
  const QStringList now = MountPointList(mountPoints);
  // An object not seen before gets an empty list here, so all its current mount points count as
  // new. With /a remembered and /a, /b reported, only /b is announced.
  QStringList& before = mounted_[object];
  for (const QString& mountPoint : now)
    if (!before.contains(mountPoint)) AnnounceIfRemovable(object, mountPoint);
  before = now;
  // Dropping the entry lets a later mount at the same place be announced again. It must come last,
  // since `before` refers into the erased entry.
  if (now.isEmpty()) mounted_.erase(object);
}

void TMediaWatcher::AnnounceIfRemovable(const QString& object, const QString& mountPoint) {
  GetAll(object, kBlock, [this, mountPoint](const QVariantMap& block) {
    // UDisks2 counts every device a user plugs in, and every loop device a user sets up,
    // as no system device.
    if (!block.value(QStringLiteral("HintSystem"), true).toBool()) {
      emit MediumMounted(mountPoint);
      return;
    }
    const QString drive = qdbus_cast<QDBusObjectPath>(block.value(QStringLiteral("Drive"))).path();
    // UDisks2 gives "/" as the drive of a block device that has none, leaving nothing to query.
    if (drive.isEmpty() || drive == QLatin1String("/")) return;
    GetAll(drive, kDrive, [this, mountPoint](const QVariantMap& props) {
      for (const char* flag : {"Removable", "MediaRemovable", "Optical"})
        if (props.value(QLatin1String(flag)).toBool()) {
          emit MediumMounted(mountPoint);
          return;
        }
    });
  });
}

// Does not block: `then` runs from the event loop once the reply arrives, and not at all on an
// error. With this object as parent and as connection context, no callback reaches it after its
// destruction.
void TMediaWatcher::GetAll(const QString& object, const QString& interface,
                           const std::function<void(const QVariantMap&)>& then) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, object, kProperties, QStringLiteral("GetAll"));
  call << interface;
  auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this,
          [then](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            const QDBusPendingReply<QVariantMap> reply = *finished;
            if (!reply.isError()) then(reply.value());
          });
}

}  // namespace media
